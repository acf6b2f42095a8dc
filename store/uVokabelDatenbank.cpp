// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uVokabelDatenbank.h"

#include "store/uBenutzer.h"
#include "store/uProtokoll.h"
#include "store/uSqlite.h"
#include "store/uSystem.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr const char* KeinBenutzer = "Es ist kein Benutzer angegeben!";

// The key and the seven fields of a user's table, found once per statement.
struct TSpalten {
    int VokNr;
    std::array<int, FeldAnzahl> Feld{};
    explicit TSpalten(const uSqlite::TAnweisung& a) : VokNr(a.Spalte("VokNr")) {
        for (int feld = 0; feld < FeldAnzahl; ++feld)
            Feld[feld] = a.Spalte(Feldnamen[feld]);
    }
};

// The entry of the current row.
TVokabel VokabelLesen(const uSqlite::TAnweisung& abfrage, const TSpalten& spalten,
                      TEinstellungen* einstellungen) {
    const auto& s = spalten.Feld;
    return TVokabel(static_cast<int32_t>(abfrage.Ganzzahl(spalten.VokNr)), abfrage.Text(s[feFach]),
                    abfrage.Text(s[feKategorie]), abfrage.Text(s[feBekannt]), abfrage.Text(s[feFremd]),
                    static_cast<int32_t>(abfrage.Ganzzahl(s[feKartei])), abfrage.Zahl(s[feErstellungsdatum]),
                    abfrage.Zahl(s[feAbfragedatum]), einstellungen);
}

// Binds the seven written fields as parameters 1 to 7, texts cut to the column limit.
void FelderBinden(uSqlite::TAnweisung& anweisung, const TVokabel& vokabel) {
    for (int feld = 0; feld < FeldAnzahl; ++feld) {
        const TFeldWert wert = FeldWert(vokabel, feld);
        if (const auto* text = std::get_if<std::string_view>(&wert))
            anweisung.Binden(feld + 1, text->substr(0, GekuerzteLaenge(*text)));
        else if (const auto* kartei = std::get_if<int32_t>(&wert))
            anweisung.Binden(feld + 1, static_cast<int64_t>(*kartei));
        else
            anweisung.Binden(feld + 1, std::get<double>(wert));
    }
}

// A template for the outer SELECT must not end in a semicolon.
std::string OhneSchluss(std::string sql) {
    while (!sql.empty() && (sql.back() == ';' || sql.back() == ' ' || sql.back() == '\t' ||
                            sql.back() == '\n' || sql.back() == '\r'))
        sql.pop_back();
    return sql;
}

// The texts in the order of the keys of their first rows.
TStringArray NachErsterZeile(const std::unordered_map<std::string, int64_t>& erste) {
    std::vector<std::pair<int64_t, const std::string*>> folge;
    folge.reserve(erste.size());
    for (const auto& [text, nummer] : erste)
        folge.emplace_back(nummer, &text);
    std::sort(folge.begin(), folge.end());
    TStringArray ergebnis;
    ergebnis.reserve(folge.size());
    for (const auto& [nummer, text] : folge)
        ergebnis.push_back(*text);
    return ergebnis;
}

} // namespace

struct TVokabelDatenbank::TSchreibAnweisungen {
    std::string Benutzer;
    uSqlite::TAnweisung Einfuegen;
    uSqlite::TAnweisung Speichern;
};

TVokabelDatenbank::TVokabelDatenbank(std::unique_ptr<TEinstellungen> einstellungen, int wartezeitMs)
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
    Verbindung = std::make_unique<uSqlite::TVerbindung>(Datenbankpfad, wartezeitMs);
    Registry = std::make_unique<TBenutzerDatenbank>(*Verbindung);
}

// Nothing is pending here: every single write commits itself, and a group commits when its guard ends. The
// members go in reverse order, the statements before the connection they run on.
TVokabelDatenbank::~TVokabelDatenbank() = default;

void TVokabelDatenbank::SetBenutzer(const std::string& name) {
    AktuellerBenutzer = Registry->BenutzerExistiert(name) ? name : std::string();
}

std::string TVokabelDatenbank::BenutzerEinsetzen(const std::string& vorlage) const {
    if (AktuellerBenutzer.empty())
        throw std::runtime_error(KeinBenutzer);
    return PlatzhalterErsetzen(vorlage, "<benutzer>",
                               SqlBezeichner(TBenutzerDatenbank::TabellenName(AktuellerBenutzer)));
}

void TVokabelDatenbank::ZeilenLesen(const std::string& vorlage,
                                    const std::function<void(TVokabel& vokabel)>& jede) {
    uSqlite::TAnweisung abfrage(*Verbindung, BenutzerEinsetzen(vorlage));
    const TSpalten spalten(abfrage);
    while (abfrage.Schritt()) {
        TVokabel vokabel = VokabelLesen(abfrage, spalten, Einstellungen.get());
        jede(vokabel);
    }
    abfrage.Zuruecksetzen();
}

TVokabelListe TVokabelDatenbank::VokabelnLesen(const std::string& vorlage) {
    TVokabelListe liste;
    liste.reserve(LetzteAnzahl);
    ZeilenLesen(vorlage,
                [&](TVokabel& vokabel) { liste.push_back(std::make_unique<TVokabel>(std::move(vokabel))); });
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

void TVokabelDatenbank::VokabelnDurchlaufen(const std::string& vorlage, const TVokabelEmpfaenger& jede) {
    ZeilenLesen(DatumEinsetzen(vorlage), [&](TVokabel& vokabel) { jede(vokabel); });
}

std::vector<int32_t> TVokabelDatenbank::GibSchluessel(const std::string& vorlage) {
    const std::string schluessel = SqlBezeichner("VokNr");
    uSqlite::TAnweisung abfrage(*Verbindung, "SELECT " + schluessel + " FROM " + Unterabfrage(vorlage) +
                                                 " ORDER BY " + schluessel);
    std::vector<int32_t> nummern;
    nummern.reserve(LetzteAnzahl);
    while (abfrage.Schritt())
        nummern.push_back(static_cast<int32_t>(abfrage.Ganzzahl(0)));
    abfrage.Zuruecksetzen();
    LetzteAnzahl = nummern.size();
    return nummern;
}

TVokabelListe TVokabelDatenbank::GibVokabeln(const std::vector<int32_t>& schluessel) {
    constexpr std::size_t JeAnweisung = 500;
    std::unordered_map<int32_t, std::unique_ptr<TVokabel>> gelesen;
    for (std::size_t anfang = 0; anfang < schluessel.size(); anfang += JeAnweisung) {
        std::string liste;
        for (std::size_t i = anfang; i < std::min(anfang + JeAnweisung, schluessel.size()); ++i)
            liste += (i > anfang ? "," : "") + std::to_string(schluessel[i]);
        uSqlite::TAnweisung abfrage(*Verbindung, "SELECT * FROM " + BenutzerEinsetzen("<benutzer>") +
                                                     " WHERE " + SqlBezeichner("VokNr") + " IN (" + liste +
                                                     ")");
        const TSpalten spalten(abfrage);
        while (abfrage.Schritt()) {
            auto vokabel = std::make_unique<TVokabel>(VokabelLesen(abfrage, spalten, Einstellungen.get()));
            const int32_t nummer = vokabel->VokNr;
            gelesen[nummer] = std::move(vokabel);
        }
        abfrage.Zuruecksetzen();
    }
    TVokabelListe liste;
    liste.reserve(gelesen.size());
    for (int32_t nummer : schluessel) {
        const auto stelle = gelesen.find(nummer);
        if (stelle != gelesen.end() && stelle->second)
            liste.push_back(std::move(stelle->second));
    }
    return liste;
}

std::unique_ptr<TVokabel> TVokabelDatenbank::GibVokabel(int32_t vokNr) {
    uSqlite::TAnweisung abfrage(*Verbindung, "SELECT * FROM " + BenutzerEinsetzen("<benutzer>") + " WHERE " +
                                                 SqlBezeichner("VokNr") + " = ?");
    abfrage.Binden(1, static_cast<int64_t>(vokNr));
    const TSpalten spalten(abfrage);
    std::unique_ptr<TVokabel> vokabel;
    if (abfrage.Schritt())
        vokabel = std::make_unique<TVokabel>(VokabelLesen(abfrage, spalten, Einstellungen.get()));
    abfrage.Zuruecksetzen();
    return vokabel;
}

std::string TVokabelDatenbank::Unterabfrage(const std::string& vorlage) const {
    return "(" + OhneSchluss(BenutzerEinsetzen(DatumEinsetzen(vorlage))) + ")";
}

int64_t TVokabelDatenbank::GibAnzahl(const std::string& vorlage) {
    uSqlite::TAnweisung abfrage(*Verbindung, "SELECT COUNT(*) FROM " + Unterabfrage(vorlage));
    const int64_t anzahl = abfrage.Schritt() ? abfrage.Ganzzahl(0) : 0;
    abfrage.Zuruecksetzen();
    return anzahl;
}

TStringArray TVokabelDatenbank::GibVerschiedene(TFeld feld, const std::string& vorlage) {
    const std::string spalte = SqlBezeichner(Feldnamen[feld]);
    uSqlite::TAnweisung abfrage(*Verbindung, "SELECT " + spalte + ", MIN(" + SqlBezeichner("VokNr") +
                                                 ") FROM " + Unterabfrage(vorlage) + " GROUP BY " + spalte);
    std::unordered_map<std::string, int64_t> erste; // each text with the key of its first row
    while (abfrage.Schritt()) {
        const int64_t nummer = abfrage.Ganzzahl(1);
        auto [stelle, neu] = erste.try_emplace(abfrage.Text(0), nummer);
        if (!neu)
            stelle->second = std::min(stelle->second, nummer);
    }
    abfrage.Zuruecksetzen();
    return NachErsterZeile(erste);
}

std::array<int64_t, KarteiAnzahl> TVokabelDatenbank::GibKarteiAnzahlen() {
    std::string karteien;
    for (int kartei = 1; kartei <= KarteiAnzahl; ++kartei)
        karteien += (kartei > 1 ? ", " : "") + std::to_string(kartei);
    // IN compares as "Kartei = <box>" does, so a box stored as 2.0 counts as box 2, a text never.
    const std::string spalte = SqlBezeichner("Kartei");
    uSqlite::TAnweisung abfrage(*Verbindung, "SELECT " + spalte + ", COUNT(*) FROM " +
                                                 BenutzerEinsetzen("<benutzer>") + " WHERE " + spalte +
                                                 " IN (" + karteien + ") GROUP BY " + spalte);
    std::array<int64_t, KarteiAnzahl> anzahlen{};
    while (abfrage.Schritt()) {
        const int64_t kartei = abfrage.Ganzzahl(0);
        if (kartei >= 1 && kartei <= KarteiAnzahl)
            anzahlen[static_cast<std::size_t>(kartei - 1)] += abfrage.Ganzzahl(1);
    }
    abfrage.Zuruecksetzen();
    return anzahlen;
}

TVokabelDatenbank::TSchreibAnweisungen& TVokabelDatenbank::SchreibAnweisungen() {
    if (AktuellerBenutzer.empty())
        throw std::runtime_error(KeinBenutzer);
    if (!Schreiben || Schreiben->Benutzer != AktuellerBenutzer) {
        Schreiben.reset();
        const std::string tabelle = SqlBezeichner(TBenutzerDatenbank::TabellenName(AktuellerBenutzer));
        std::string namen, werte, setzen;
        for (const char* feld : Feldnamen) {
            const char* komma = namen.empty() ? "" : ", ";
            namen += komma + SqlBezeichner(feld);
            werte += komma + std::string("?");
            setzen += komma + SqlBezeichner(feld) + " = ?";
        }
        uSqlite::TAnweisung einfuegen(*Verbindung,
                                      "INSERT INTO " + tabelle + " (" + namen + ") VALUES (" + werte + ")");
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
}

void TVokabelDatenbank::VokabelSpeichern(const TVokabel& vokabel) {
    uSqlite::TAnweisung& speichern = SchreibAnweisungen().Speichern;
    FelderBinden(speichern, vokabel);
    speichern.Binden(FeldAnzahl + 1, static_cast<int64_t>(vokabel.VokNr)); // WHERE VokNr = ?
    speichern.Ausfuehren();
}

void TVokabelDatenbank::UrteilSpeichern(const TVokabel& vokabel, const TUrteil& urteil) {
    const int64_t benutzerID = Registry->BenutzerID(AktuellerBenutzer);
    uSqlite::TSicherungspunkt urteilen(*Verbindung, "urteil");
    uLernverlauf::VerlaufAnlegen(*Verbindung);
    VokabelSpeichern(vokabel);
    uLernverlauf::UrteilEintragen(*Verbindung, benutzerID, vokabel, urteil, uSystem::Jetzt());
    urteilen.Festschreiben();
}

TLernverlauf TVokabelDatenbank::GibLernverlauf() {
    const std::string tabelle = TBenutzerDatenbank::TabellenName(AktuellerBenutzer);
    if (AktuellerBenutzer.empty())
        throw std::runtime_error(KeinBenutzer);
    uLernverlauf::KarteiIndexAnlegen(*Verbindung, tabelle);
    return uLernverlauf::Lesen(*Verbindung, tabelle, Registry->BenutzerID(AktuellerBenutzer),
                               uSystem::Heute());
}

TBenutzerDatenbank& TVokabelDatenbank::Benutzerdatenbank() {
    return *Registry;
}

TSchreibGruppe::TSchreibGruppe(TVokabelDatenbank& datenbank) : Datenbank(nullptr) {
    if (datenbank.InSchreibGruppe)
        return;
    datenbank.Verbindung->Ausfuehren("BEGIN");
    datenbank.InSchreibGruppe = true;
    Datenbank = &datenbank;
}

TSchreibGruppe::~TSchreibGruppe() {
    try {
        Abschliessen();
    } catch (const std::exception& fehler) {
        // A destructor cannot report, and the error that ended the group early is on its way already.
        uProtokoll::Schreiben(std::string("Schreibgruppe zurückgenommen: ") + fehler.what());
    }
}

void TSchreibGruppe::Abschliessen() {
    if (!Datenbank)
        return;
    TVokabelDatenbank& datenbank = *std::exchange(Datenbank, nullptr);
    datenbank.InSchreibGruppe = false;
    uSqlite::TVerbindung& verbindung = *datenbank.Verbindung;
    // A failed write may have made SQLite take the transaction back already (disk full, I/O error); the
    // writes after it then committed themselves.
    if (!verbindung.InTransaktion())
        return;
    try {
        verbindung.Ausfuehren("COMMIT");
    } catch (...) {
        // A commit that fails (still locked after the busy timeout, disk full) must not leave the writes
        // pending: the next write would commit them unasked, and a second try would store them twice.
        // They are taken back, and the error says that nothing of the group was stored.
        if (verbindung.InTransaktion())
            verbindung.Ausfuehren("ROLLBACK");
        throw;
    }
}
