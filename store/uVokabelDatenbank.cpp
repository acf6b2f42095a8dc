#include "store/uVokabelDatenbank.h"

#include "store/uBenutzer.h"
#include "store/uSqlite.h"

#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

namespace {

constexpr const char* KeinBenutzer = "Es ist kein Benutzer angegeben!";

// The eight columns of a user's table, found once per statement.
struct TSpalten {
    int VokNr, Fach, Kategorie, Bekannt, Fremd, Kartei, Erstellungsdatum, Abfragedatum;
    explicit TSpalten(const uSqlite::TAnweisung& a)
        : VokNr(a.Spalte("VokNr")), Fach(a.Spalte("Fach")), Kategorie(a.Spalte("Kategorie")),
          Bekannt(a.Spalte("Bekannt")), Fremd(a.Spalte("Fremd")), Kartei(a.Spalte("Kartei")),
          Erstellungsdatum(a.Spalte("Erstellungsdatum")), Abfragedatum(a.Spalte("Abfragedatum")) {}
};

std::string_view Gekuerzt(const std::string& text) {
    return std::string_view(text.data(), GekuerzteLaenge(text));
}

// Binds the seven written fields as parameters 1 to 7, texts cut to the column limit.
void FelderBinden(uSqlite::TAnweisung& anweisung, const TVokabel& vokabel) {
    anweisung.Binden(1, Gekuerzt(vokabel.Fach));
    anweisung.Binden(2, Gekuerzt(vokabel.Kategorie));
    anweisung.Binden(3, Gekuerzt(vokabel.Bekannt));
    anweisung.Binden(4, Gekuerzt(vokabel.Fremd));
    anweisung.Binden(5, static_cast<int64_t>(vokabel.Kartei));
    anweisung.Binden(6, vokabel.Erstellungsdatum);
    anweisung.Binden(7, vokabel.Abfragedatum);
}

// A template for the outer SELECT must not end in a semicolon.
std::string OhneSchluss(std::string sql) {
    while (!sql.empty() && (sql.back() == ';' || sql.back() == ' ' || sql.back() == '\t' ||
                            sql.back() == '\n' || sql.back() == '\r'))
        sql.pop_back();
    return sql;
}

} // namespace

std::size_t GekuerzteLaenge(const std::string& text) {
    if (text.size() <= MaxTextBytes)
        return text.size();
    std::size_t laenge = MaxTextBytes;
    // A continuation byte (10xxxxxx) at the cut means the character began before it.
    while (laenge > 0 && (static_cast<unsigned char>(text[laenge]) & 0xC0) == 0x80)
        --laenge;
    return laenge;
}

std::string TextKuerzen(const std::string& text) {
    return text.substr(0, GekuerzteLaenge(text));
}

struct TVokabelDatenbank::TSchreibAnweisungen {
    std::string Benutzer;
    uSqlite::TAnweisung Einfuegen;
    uSqlite::TAnweisung Speichern;
};

TVokabelDatenbank::TVokabelDatenbank(std::unique_ptr<TEinstellungen> einstellungen)
    : Einstellungen(std::move(einstellungen)) {
    if (!Einstellungen)
        throw std::invalid_argument("TVokabelDatenbank ohne Einstellungen");
    Datenbankpfad = Einstellungen->Speicherpfad + "vokabeln.db";
    // SQLite would make a missing file readable for everyone; in the per-user folder it is made beforehand
    // for its owner alone (an empty file is an empty database, and SQLite gives its journal the same
    // mode). A file that exists keeps its mode.
    if (Einstellungen->ImBenutzerOrdner()) {
        const int datei = open(Datenbankpfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               NurBesitzerRechte);
        if (datei >= 0)
            close(datei);
    }
    Verbindung = std::make_unique<uSqlite::TVerbindung>(Datenbankpfad);
    Registry = std::make_unique<TBenutzerDatenbank>(*Verbindung);
}

TVokabelDatenbank::~TVokabelDatenbank() {
    try {
        InSammelTransaktion = false;
        Festschreiben();
    } catch (const std::exception&) {
        // A destructor cannot report; SQLite keeps what was committed before.
    }
    Registry.reset();
    Einstellungen.reset();
    Schreiben.reset();
    Verbindung.reset();
}

void TVokabelDatenbank::SetBenutzer(const std::string& name) {
    AktuellerBenutzer = Registry->BenutzerExistiert(name) ? name : std::string();
}

std::string TVokabelDatenbank::BenutzerEinsetzen(const std::string& vorlage) const {
    if (AktuellerBenutzer.empty())
        throw std::runtime_error(KeinBenutzer);
    return PlatzhalterErsetzen(vorlage, "<benutzer>",
                               SqlBezeichner(TBenutzerDatenbank::TabellenName(AktuellerBenutzer)));
}

TVokabelListe TVokabelDatenbank::VokabelnLesen(const std::string& vorlage) {
    uSqlite::TAnweisung abfrage(*Verbindung, BenutzerEinsetzen(vorlage));
    const TSpalten spalten(abfrage);
    TVokabelListe liste;
    liste.reserve(LetzteAnzahl);
    TEinstellungen* einstellungen = Einstellungen.get();
    while (abfrage.Schritt())
        liste.push_back(std::make_unique<TVokabel>(
            static_cast<int32_t>(abfrage.Ganzzahl(spalten.VokNr)), abfrage.Text(spalten.Fach),
            abfrage.Text(spalten.Kategorie), abfrage.Text(spalten.Bekannt), abfrage.Text(spalten.Fremd),
            static_cast<int32_t>(abfrage.Ganzzahl(spalten.Kartei)), abfrage.Zahl(spalten.Erstellungsdatum),
            abfrage.Zahl(spalten.Abfragedatum), einstellungen));
    abfrage.Zuruecksetzen();
    LetzteAnzahl = liste.size();
    if (liste.capacity() > 2 * liste.size() + 16)
        liste.shrink_to_fit();
    return liste;
}

TVokabelListe TVokabelDatenbank::GibVokabeln(const std::string& vorlage) {
    return VokabelnLesen(DatumEinsetzen(vorlage));
}

TVokabelListe TVokabelDatenbank::GibAlleVokabeln() {
    return VokabelnLesen("SELECT * FROM <benutzer>");
}

int64_t TVokabelDatenbank::GibAnzahl(const std::string& vorlage) {
    const std::string sql = OhneSchluss(BenutzerEinsetzen(DatumEinsetzen(vorlage)));
    uSqlite::TAnweisung abfrage(*Verbindung, "SELECT COUNT(*) FROM (" + sql + ")");
    const int64_t anzahl = abfrage.Schritt() ? abfrage.Ganzzahl(0) : 0;
    abfrage.Zuruecksetzen();
    return anzahl;
}

TVokabelDatenbank::TSchreibAnweisungen& TVokabelDatenbank::SchreibAnweisungen() {
    if (AktuellerBenutzer.empty())
        throw std::runtime_error(KeinBenutzer);
    if (!Schreiben || Schreiben->Benutzer != AktuellerBenutzer) {
        Schreiben.reset();
        const std::string tabelle = SqlBezeichner(TBenutzerDatenbank::TabellenName(AktuellerBenutzer));
        const std::string felder[] = {"Fach",   "Kategorie",        "Bekannt",     "Fremd",
                                      "Kartei", "Erstellungsdatum", "Abfragedatum"};
        std::string namen, setzen;
        for (const std::string& feld : felder) {
            namen += (namen.empty() ? "" : ", ") + SqlBezeichner(feld);
            setzen += (setzen.empty() ? "" : ", ") + SqlBezeichner(feld) + " = ?";
        }
        uSqlite::TAnweisung einfuegen(*Verbindung, "INSERT INTO " + tabelle + " (" + namen +
                                                       ") VALUES (?, ?, ?, ?, ?, ?, ?)");
        uSqlite::TAnweisung speichern(*Verbindung, "UPDATE " + tabelle + " SET " + setzen + " WHERE " +
                                                       SqlBezeichner("VokNr") + " = ?");
        Schreiben.reset(
            new TSchreibAnweisungen{AktuellerBenutzer, std::move(einfuegen), std::move(speichern)});
    }
    return *Schreiben;
}

void TVokabelDatenbank::VokabelHinzufuegen(const TVokabel& vokabel) {
    uSqlite::TAnweisung& einfuegen = SchreibAnweisungen().Einfuegen;
    FelderBinden(einfuegen, vokabel);
    einfuegen.Ausfuehren();
    Festschreiben();
}

void TVokabelDatenbank::VokabelSpeichern(const TVokabel& vokabel) {
    uSqlite::TAnweisung& speichern = SchreibAnweisungen().Speichern;
    FelderBinden(speichern, vokabel);
    speichern.Binden(8, static_cast<int64_t>(vokabel.VokNr));
    speichern.Ausfuehren();
    Festschreiben();
}

TBenutzerDatenbank& TVokabelDatenbank::Benutzerdatenbank() {
    return *Registry;
}

void TVokabelDatenbank::TransaktionBeginnen() {
    if (InSammelTransaktion)
        return;
    if (!Verbindung->InTransaktion())
        Verbindung->Ausfuehren("BEGIN");
    InSammelTransaktion = true;
}

void TVokabelDatenbank::TransaktionBeenden() {
    InSammelTransaktion = false;
    try {
        Festschreiben();
    } catch (...) {
        // A commit that fails (still locked after the busy timeout, disk full) must not leave the writes
        // pending: the next write would commit them unasked, and a second try would store them twice.
        // They are taken back, and the error says that nothing of the group was stored.
        if (Verbindung->InTransaktion())
            Verbindung->Ausfuehren("ROLLBACK");
        throw;
    }
}

void TVokabelDatenbank::Festschreiben() {
    // Outside a grouped import each statement already committed itself (autocommit).
    if (!InSammelTransaktion && Verbindung && Verbindung->InTransaktion())
        Verbindung->Ausfuehren("COMMIT");
}
