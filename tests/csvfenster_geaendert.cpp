// SPDX-License-Identifier: GPL-3.0-or-later
// The import window reads the rows of a file from the file itself when it imports them: a file changed,
// replaced or removed after it was read is refused with a message, and none of its rows is stored, also
// when the change is found only after some of them were written.
#include "csvfenster_umgebung.h"

#include "toolkit/uMeldung.h"

#include <QPushButton>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

const std::string Geaendert = "Die Datei wurde seit dem Lesen geändert. Bitte wählen Sie sie neu.";

std::string Zeilen(int anzahl) {
    std::string text;
    for (int i = 0; i < anzahl; ++i)
        text += "Englisch;Tiere;Wort" + std::to_string(i) + ";word;1;01-01-2024;01-01-2024\r\n";
    return text;
}

// Writes new bytes and gives the file back its time of change: only the rows tell the change.
void InhaltTauschen(const fs::path& pfad, const std::string& inhalt) {
    struct stat info {};
    ASSERT_EQ(stat(pfad.c_str(), &info), 0);
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << inhalt;
    const timespec zeiten[2] = {info.st_atim, info.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, pfad.c_str(), zeiten, 0), 0);
}

class ImportGeaendert : public CsvFensterTest {
protected:
    void Importieren() {
        Skript->Antworten.push_back(TAntwort::Ja);
        frmImport->btnImportClick();
        SicherungenAbwarten();
    }
};

TEST_F(ImportGeaendert, AChangedOrRemovedFileIsRefusedAndNothingIsImported) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> aenderungen = {
        {"angehängt",
         [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::app) << Zeilen(1); }},
        {"entfernt", [](const fs::path& p) { fs::remove(p); }},
        {"ersetzt",
         [](const fs::path& p) {
             std::ofstream(p.string() + ".neu", std::ios::binary) << Zeilen(3);
             fs::rename(p.string() + ".neu", p);
         }},
    };
    for (const auto& [name, aendern] : aenderungen) {
        SCOPED_TRACE(name);
        Skript->Fehlerberichte.clear();
        const fs::path pfad = DateiWaehlen(Zeilen(3));
        ASSERT_EQ(frmImport->CSVDokument->Zeilenanzahl(), 3);
        aendern(pfad);

        frmImport->btnVorschau->click();
        SicherungenAbwarten();
        ASSERT_EQ(Skript->Fehlerberichte.size(), 1u) << "the preview is refused as well";
        EXPECT_EQ(Skript->Fehlerberichte[0], FehlerberichtText(Geaendert));

        Importieren();
        ASSERT_EQ(Skript->Fehlerberichte.size(), 2u);
        EXPECT_EQ(Skript->Fehlerberichte[1], FehlerberichtText(Geaendert));
        EXPECT_TRUE(DB->GibAlleVokabeln().empty());
        EXPECT_FALSE(frmImport->Dateiedt->text().isEmpty()) << "the window keeps the file to be chosen anew";
    }
}

TEST_F(ImportGeaendert, AChangeFoundAfterSomeRowsTakesBackTheRowsWritten) {
    // Blocks of a row or two, so that the import has written rows when it meets the changed one.
    *frmImport->CSVDokument = TCsvDokument(';', '"', 64);
    const std::string inhalt = Zeilen(40);
    const fs::path pfad = DateiWaehlen(inhalt);
    ASSERT_TRUE(frmImport->CSVDokument->AusDatei());
    std::string anders = inhalt;
    anders.replace(anders.find("Wort30;"), 7, "\r\n\r\n;;;");
    InhaltTauschen(pfad, anders);

    Importieren();
    ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
    EXPECT_EQ(Skript->Fehlerberichte[0], FehlerberichtText(Geaendert));
    EXPECT_TRUE(DB->GibAlleVokabeln().empty()) << "the rows before the changed block are not kept";

    // Chosen anew, the file as it is now is read and imported.
    InhaltTauschen(pfad, inhalt);
    frmImport->DateiWaehlen(QString::fromStdString(pfad.string()));
    SicherungenAbwarten();
    Importieren();
    EXPECT_EQ(Skript->Fehlerberichte.size(), 1u);
    EXPECT_EQ(DB->GibAlleVokabeln().size(), 40u);
}

} // namespace
