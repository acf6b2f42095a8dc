// SPDX-License-Identifier: GPL-3.0-or-later
#include "store_sammlung.h"

#include "store/uBenutzer.h"
#include "store/uText.h"
#include "store/uUtils.h"

namespace fs = std::filesystem;

namespace {
// Fills a database with a fixed set of awkward rows and keeps a second copy without indexes to
// compare results with. SetUp inserts the rows of Zeilen over a connection of its own. Referenz
// builds the copy when first asked and returns the same object until Ausfuehren changes the data
// and discards it; ReferenzFeld and ReferenzNummern query through it. A reference returned by
// Referenz is therefore invalid after a call of Ausfuehren.
constexpr const char* Tabelle = "\"vok_Anna\"";
}

std::string ZeilenText(const TVokabel& vokabel) {
    std::string text = std::to_string(vokabel.VokNr);
    for (int feld = 0; feld < FeldAnzahl; ++feld)
        text += "|" + FeldAlsText(vokabel, feld);
    return text;
}

// Searches the result for each text, so the effort grows with the square of the different texts,
// which is fine for a small collection. IstInListe decides what counts as equal.
std::vector<std::string> Verschiedene(const std::vector<std::string>& texte) {
    std::vector<std::string> ergebnis;
    for (const std::string& text : texte)
        if (!IstInListe(text, ergebnis))
            ergebnis.push_back(text);
    return ergebnis;
}

// Each line goes into the INSERT unchanged, so texts carry their own quotes and double any
// apostrophe inside. Add new lines at the end, since one in the middle would shift the VokNr of
// those after it.
const std::vector<std::string>& SammlungTest::Zeilen() {
    // T is today (45292). VokNr follow the order of the lines.
    static const std::vector<std::string> zeilen = {
        "'Englisch', 'Nomen', 'Haus', 'house', 1, 45282, 45292",           // 1
        "'Latein', 'Nomen', 'Baum', 'arbor', 2, 45282, 45291",             // 2
        "'englisch', 'Verben', 'gehen', 'to go', 3, 45287, 45293",         // 3: due tomorrow
        "'Englisch', 'Nomen', 'it''s', 'es ist', 2, 45287, 45292",         // 4: ties 1
        "'Ökonomie', 'Begriffe', 'Bär', 'bear', 6, 45289, 45289",          // 5: learned
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL",                        // 6
        "'', '', 'leer', 'empty', 1, 45292, 45292",                        // 7: reads as 6 does
        "'Fach''s', 'Mac''s', '100% sicher', 'sure', 4, 45290, 45292",     // 8
        "'a_b', '%x', 'Unter_strich', 'under', 5, 45290, 45295",           // 9
        "'Latein', 'Adjektive', 'groß', 'magnus', 6, 45291, 45291",        // 10: learned
        "'Englisch', 'Verben', 'laufen', 'to run', 1, 45291, 45292.5",     // 11: noon today, not due
        "'Latein', 'Nomen', 'Baum', 'arbor', 2, 45282, 45291",             // 12: the same as 2
        "'ÄÖÜ', 'Nomen', 'Ähre', 'ear', 3, 45288, 45288",                  // 13
        "'Englisch', NULL, 'x', 'y', 1, 45292, 45292",                     // 14
        "NULL, 'Nomen', 'z', 'zz', 2, 45292, 45302",                       // 15
        "'aXb', 'Verben', 'ab', 'ab', 1, 45280, 45280",                    // 16: matches 'a_b'
        "'Englisch', 'Nomen', 'Hausboot', 'houseboat', 2.5, 45282, 45290", // 17: reads as box 2, is none
        "'Latein', 'nomen', 'Weg', 'via', 7, 45283, 45283",                // 18: a box no one counts
    };
    return zeilen;
}

void SammlungTest::SetUp() {
    DatenbankTest::SetUp();
    uSqlite::TVerbindung verbindung(DB->Datenbankpfad);
    // One transaction for all rows saves a commit per row, and if one of them fails, none is
    // stored.
    verbindung.Ausfuehren("BEGIN");
    for (const std::string& werte : Zeilen())
        verbindung.Ausfuehren(std::string("INSERT INTO ") + Tabelle +
                              " (Fach, Kategorie, Bekannt, Fremd, Kartei, Erstellungsdatum, Abfragedatum) "
                              "VALUES (" +
                              werte + ")");
    verbindung.Ausfuehren("COMMIT");
    ReferenzOrdner = Umgebung->Wurzel / "referenz";
    fs::create_directories(ReferenzOrdner);
}

void SammlungTest::TearDown() {
    // The copy lies in the folder of the test environment, so its database object is closed before
    // the base class tears down.
    ReferenzDB.reset();
    DatenbankTest::TearDown();
}

void SammlungTest::Ausfuehren(const std::string& sql) {
    uSqlite::TVerbindung verbindung(DB->Datenbankpfad);
    verbindung.Ausfuehren(sql);
    // The copy is now out of date; the next call of Referenz makes a new one.
    ReferenzVerwerfen();
}

TVokabelDatenbank& SammlungTest::Referenz() {
    if (ReferenzDB)
        return *ReferenzDB;
    const fs::path kopie = ReferenzOrdner / "vokabeln.db";
    // VACUUM INTO refuses a target file that already has content, as it would after an earlier
    // copy.
    fs::remove(kopie);
    {
        uSqlite::TVerbindung verbindung(DB->Datenbankpfad);
        verbindung.Ausfuehren("VACUUM INTO " + SqlText(kopie.string()));
    }
    {
        uSqlite::TVerbindung verbindung(kopie.string());
        std::vector<std::string> indizes;
        // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no SQL text and cannot
        // be dropped, so they are left out.
        uSqlite::TAnweisung abfrage(verbindung, "SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                "sql IS NOT NULL");
        while (abfrage.Schritt())
            indizes.push_back(abfrage.Text(0));
        // Ends the reading of the schema. SQLite refuses to drop an index while a SELECT is still
        // active on the connection, which is also why the names are collected first.
        abfrage.Zuruecksetzen();
        for (const std::string& index : indizes)
            verbindung.Ausfuehren("DROP INDEX " + SqlBezeichner(index));
    }
    auto einstellungen = std::make_unique<TEinstellungen>(Umgebung->Programmpfad);
    einstellungen->Speicherpfad = ReferenzOrdner.string() + "/";
    // The box intervals are taken over so that both database objects work with the same settings.
    einstellungen->KarteiAbstaende = DB->Einstellungen->KarteiAbstaende;
    ReferenzDB = std::make_unique<TVokabelDatenbank>(std::move(einstellungen));
    ReferenzDB->SetBenutzer("Anna");
    return *ReferenzDB;
}

// Repeated texts stay in the result; Verschiedene can reduce them to their first appearances.
std::vector<std::string> SammlungTest::ReferenzFeld(const std::string& vorlage, TFeld feld) {
    std::vector<std::string> texte;
    for (const auto& vokabel : Referenz().GibVokabeln(vorlage))
        texte.push_back(FeldAlsText(*vokabel, feld));
    return texte;
}

std::vector<int32_t> SammlungTest::ReferenzNummern(const std::string& vorlage) {
    std::vector<int32_t> nummern;
    for (const auto& vokabel : Referenz().GibVokabeln(vorlage))
        nummern.push_back(vokabel->VokNr);
    return nummern;
}
