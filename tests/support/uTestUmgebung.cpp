// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/uTestUmgebung.h"

#include "store/uBenutzer.h"
#include "store/uSystem.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

// Builds and removes the surroundings of a test: a temporary folder tree, the environment variable
// that points to it, and a fixed date and formats. DatenbankTest puts a database with a current
// user on top of it. Environment first, database second, and the reverse at the end, because the
// database is built from settings at a path inside the tree.
TTestUmgebung::TTestUmgebung() {
    std::string muster = (fs::temp_directory_path() / "lernquirl-test-XXXXXX").string();
    // mkdtemp replaces the six X in the string itself, so muster holds the path of the new folder
    // afterwards.
    if (!mkdtemp(muster.data()))
        throw std::runtime_error("mkdtemp failed");
    Wurzel = muster;
    Programmordner = Wurzel / "programm";
    DatenHeim = Wurzel / "daten";
    fs::create_directories(Programmordner);
    fs::create_directories(DatenHeim);
    Programmpfad = (Programmordner / "Lernquirl").string();
    setenv("XDG_DATA_HOME", DatenHeim.c_str(), 1);
    uSystem::SetHeute(TestHeute);
    uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster("%d.%m.%Y"));
    uSystem::SetLangesZeitformat("%H:%M:%S");
}

TTestUmgebung::~TTestUmgebung() {
    // The calls below report into this code instead of throwing, since an exception leaving a
    // destructor would end the test program.
    std::error_code fehler;
    // A test may have made folders read-only; give them back before removing.
    for (auto it = fs::recursive_directory_iterator(Wurzel, fehler); !fehler && it != fs::end(it);
         it.increment(fehler))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, fehler);
    fs::remove_all(Wurzel, fehler);
    uSystem::SetHeute(std::nullopt);
    // The constructor does not set this value, but a test may have; clearing it keeps it out of
    // the next test.
    uSystem::SetJetzt(std::nullopt);
}

std::unique_ptr<TEinstellungen> TTestUmgebung::NeueEinstellungen() const {
    auto einstellungen = std::make_unique<TEinstellungen>(Programmpfad);
    einstellungen->Laden();
    return einstellungen;
}

// Each call loads settings of its own and hands them over to the database, so two databases from
// one environment have the same program path but separate settings objects.
std::unique_ptr<TVokabelDatenbank> TTestUmgebung::NeueDatenbank(int wartezeitMs) const {
    return std::make_unique<TVokabelDatenbank>(NeueEinstellungen(), wartezeitMs);
}

void DatenbankTest::SetUp() {
    Umgebung = std::make_unique<TTestUmgebung>();
    DB = Umgebung->NeueDatenbank();
    DB->Benutzerdatenbank().BenutzerAnlegen("Anna", "d41d8cd98f00b204e9800998ecf8427e");
    DB->SetBenutzer("Anna");
}

void DatenbankTest::TearDown() {
    // The database goes before the environment, whose destructor deletes the folders.
    DB.reset();
    Umgebung.reset();
}

void DatenbankTest::Hinzufuegen(const std::string& fach, const std::string& kategorie,
                                const std::string& bekannt, const std::string& fremd, int kartei,
                                double abfragedatum, double erstellungsdatum) {
    // The constructor takes the creation date before the review date, the other way round from
    // this method's parameters.
    TVokabel vokabel(0, fach, kategorie, bekannt, fremd, kartei, erstellungsdatum, abfragedatum,
                     DB->Einstellungen.get());
    DB->VokabelHinzufuegen(vokabel);
}

std::string DateiLesen(const fs::path& pfad) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
    std::ifstream datei(pfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    return inhalt.str();
}

void DateiSchreiben(const fs::path& pfad, const std::string& inhalt) {
    // Opening this way empties an existing file, so the content replaces what was there.
    std::ofstream datei(pfad, std::ios::binary);
    datei << inhalt;
}

// A failed open is not checked on its own: preparing the statement then fails too, and the preset
// text is returned. The column's text belongs to the statement, so it is copied into the string
// before the statement is finalized.
std::string PruefungsErgebnis(const std::string& pfad, const char* pragma, int oeffnen) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(pfad.c_str(), &db, oeffnen, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string ergebnis = "kein Ergebnis";
    if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        ergebnis = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ergebnis;
}
