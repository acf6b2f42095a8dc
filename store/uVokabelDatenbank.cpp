// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uVokabelDatenbank.h"

#include "store/uBenutzer.h"
#include "store/uGrenzen.h"
#include "store/uPaare.h"
#include "store/uProtokoll.h"
#include "store/uSqlite.h"
#include "store/uSystem.h"
#include "store/uTeilLesen.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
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
    for (int feld = 0; feld < FeldAnzahl; ++feld)
        FeldWertBinden(anweisung, feld + 1, FeldWert(vokabel, feld));
}

// A template for the outer SELECT must not end in a semicolon.
std::string OhneSchluss(std::string sql) {
    while (!sql.empty() && (sql.back() == ';' || sql.back() == ' ' || sql.back() == '\t' ||
                            sql.back() == '\n' || sql.back() == '\r'))
        sql.pop_back();
    return sql;
}

// Keys in ascending order. Keys of a table lie close together, so marking them in a row of bits and reading
// the row is quicker than sorting them; where they lie far apart, they are sorted.
void SchluesselOrdnen(std::vector<int32_t>& schluessel) {
    if (std::is_sorted(schluessel.begin(), schluessel.end()))
        return;
    const auto [kleinster, groesster] = std::minmax_element(schluessel.begin(), schluessel.end());
    const int64_t anfang = *kleinster;
    const auto weite = static_cast<std::size_t>(static_cast<int64_t>(*groesster) - anfang + 1);
    if (weite > 16 * schluessel.size()) {
        std::sort(schluessel.begin(), schluessel.end());
        return;
    }
    std::vector<bool> da(weite);
    for (int32_t nummer : schluessel)
        da[static_cast<std::size_t>(nummer - anfang)] = true;
    std::size_t stelle = 0;
    for (std::size_t i = 0; i < weite; ++i)
        if (da[i])
            schluessel[stelle++] = static_cast<int32_t>(anfang + static_cast<int64_t>(i));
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

void FeldWertBinden(uSqlite::TAnweisung& anweisung, int index, const TFeldWert& wert, bool gekuerzt) {
    if (const auto* text = std::get_if<std::string_view>(&wert))
        anweisung.Binden(index, gekuerzt ? text->substr(0, GekuerzteLaenge(*text)) : *text);
    else if (const auto* kartei = std::get_if<int32_t>(&wert))
        anweisung.Binden(index, static_cast<int64_t>(*kartei));
    else
        anweisung.Binden(index, std::get<double>(wert));
}

struct TVokabelDatenbank::TSchreibAnweisungen {
    std::string Benutzer;
    uSqlite::TAnweisung Einfuegen;
    uSqlite::TAnweisung Speichern;
    bool VerlaufGeprueft = false; // the history table, since the login (uLernverlauf::VerlaufPruefen)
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

TVokabelDatenbank::TVokabelDatenbank(const TVokabelDatenbank& vorbild, TNurLesen)
    : Einstellungen(std::make_unique<TEinstellungen>(*vorbild.Einstellungen)),
      Datenbankpfad(vorbild.Datenbankpfad), AktuellerBenutzer(vorbild.AktuellerBenutzer),
      Verbindung(std::make_unique<uSqlite::TVerbindung>(Datenbankpfad, uSqlite::StandardWartezeitMs,
                                                        uSqlite::TVerbindung::TLeser{})) {}

void TVokabelDatenbank::Unterbrechen() {
    Verbindung->Abbrechen();
}

void TVokabelDatenbank::Fortsetzen() {
    Verbindung->Weiter();
    if (Verbindung->InTransaktion())
        sqlite3_exec(Verbindung->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// Nothing is pending here: every single write commits itself, and a group commits when its guard ends. The
// members go in reverse order, the statements before the connection they run on.
TVokabelDatenbank::~TVokabelDatenbank() = default;

void TVokabelDatenbank::SetBenutzer(const std::string& name) {
    AktuellerBenutzer = Registry->BenutzerExistiert(name) ? name : std::string();
    if (Schreiben)
        Schreiben->VerlaufGeprueft = false;
}

namespace {

bool IndizesAnlegenMit(TBenutzerDatenbank& registry, const std::string& benutzer) {
    try {
        registry.IndizesAnlegen(benutzer);
        return true;
    } catch (const std::exception& fehler) {
        uProtokoll::Schreiben(std::string("Indizes nicht angelegt: ") + fehler.what());
        return false;
    }
}

} // namespace

bool TVokabelDatenbank::IndizesAnlegen() {
    if (AktuellerBenutzer.empty())
        throw std::runtime_error(KeinBenutzer);
    return IndizesAnlegenMit(*Registry, AktuellerBenutzer);
}

bool TVokabelDatenbank::IndizesAnlegen(const std::string& datenbankpfad, const std::string& benutzer) {
    try {
        uSqlite::TVerbindung verbindung(datenbankpfad);
        // Each index is sorted once and written once: the windows' large cache would only grow the memory
        // while the sorter keeps its own (32 MiB: 70 MB at a million entries, 4 MiB: 12 MB, and faster).
        verbindung.Ausfuehren("PRAGMA cache_size = -4096");
        TBenutzerDatenbank registry(verbindung);
        uLernverlauf::VerlaufIndexNachholen(verbindung);
        return IndizesAnlegenMit(registry, benutzer);
    } catch (const std::exception& fehler) {
        uProtokoll::Schreiben(std::string("Indizes nicht angelegt: ") + fehler.what());
        return false;
    }
}

std::string TVokabelDatenbank::BenutzerEinsetzen(const std::string& vorlage,
                                                 const std::string& zusatz) const {
    if (AktuellerBenutzer.empty())
        throw std::runtime_error(KeinBenutzer);
    const std::string tabelle = SqlBezeichner(TBenutzerDatenbank::TabellenName(AktuellerBenutzer));
    return PlatzhalterErsetzen(vorlage, "<benutzer>", zusatz.empty() ? tabelle : tabelle + " " + zusatz);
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
    // A large table is read in parts at once, each over its range of keys; the parts follow each other.
    // Otherwise the keys come in whatever order the quickest way gives them (for the due entries their
    // index). Either way they are then put in the order of a table scan.
    const std::string schluessel = SqlBezeichner("VokNr");
    const std::string teilSql = "SELECT " + schluessel + " FROM " + Unterabfrage(vorlage, "NOT INDEXED") +
                                " WHERE " + schluessel + " BETWEEN ?1 AND ?2";
    std::vector<std::vector<int32_t>> teile(uTeilLesen::HoechstensTeile());
    std::vector<int32_t> nummern;
    if (uTeilLesen::InTeilenLesen(*Verbindung, BenutzerEinsetzen("<benutzer>"), schluessel, teilSql,
                                  [&](uSqlite::TAnweisung& abfrage, std::size_t teil) {
                                      std::vector<int32_t> eigene;
                                      while (abfrage.Schritt())
                                          eigene.push_back(static_cast<int32_t>(abfrage.Ganzzahl(0)));
                                      teile[teil] = std::move(eigene);
                                  })) {
        for (const auto& teil : teile)
            nummern.insert(nummern.end(), teil.begin(), teil.end());
    } else {
        uSqlite::TAnweisung abfrage(*Verbindung, "SELECT " + schluessel + " FROM " + Unterabfrage(vorlage));
        nummern.reserve(LetzteAnzahl);
        while (abfrage.Schritt())
            nummern.push_back(static_cast<int32_t>(abfrage.Ganzzahl(0)));
        abfrage.Zuruecksetzen();
    }
    LetzteAnzahl = nummern.size();
    SchluesselOrdnen(nummern);
    return nummern;
}

TVokabelListe TVokabelDatenbank::GibVokabeln(const std::vector<int32_t>& schluessel) {
    constexpr std::size_t JeAnweisung = 500;
    uSqlite::TLeseGruppe gruppe(*Verbindung);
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

std::string TVokabelDatenbank::Unterabfrage(const std::string& vorlage, const std::string& zusatz) const {
    return "(" + OhneSchluss(BenutzerEinsetzen(DatumEinsetzen(vorlage), zusatz)) + ")";
}

int64_t TVokabelDatenbank::GibAnzahl(const std::string& vorlage) {
    uSqlite::TAnweisung abfrage(*Verbindung, "SELECT COUNT(*) FROM " + Unterabfrage(vorlage));
    const int64_t anzahl = abfrage.Schritt() ? abfrage.Ganzzahl(0) : 0;
    abfrage.Zuruecksetzen();
    return anzahl;
}

std::optional<std::vector<TPaar>> TVokabelDatenbank::GibPaare(bool fachAbsteigend, bool kategorieAbsteigend,
                                                              bool mitErsterZeile) {
    return PaareLesen(
        *Verbindung, BenutzerEinsetzen("<benutzer>"),
        SqlBezeichner(TBenutzerDatenbank::IndexName(AktuellerBenutzer, TBenutzerDatenbank::IndexFach)),
        fachAbsteigend, kategorieAbsteigend, uGrenzen::HoechstensPaare, mitErsterZeile);
}

std::optional<TVokabelDatenbank::TErsteZeilen> TVokabelDatenbank::ErsteZeilen() {
    const auto paare = GibPaare(false, false, true);
    if (!paare)
        return std::nullopt;
    TErsteZeilen erste;
    auto merken = [](std::unordered_map<std::string, int64_t>& zu, std::string text, int64_t zeile) {
        auto [stelle, neu] = zu.try_emplace(std::move(text), zeile);
        if (!neu)
            stelle->second = std::min(stelle->second, zeile);
    };
    for (const TPaar& paar : *paare) {
        merken(erste.first, AlsText(paar.Fach), paar.ErsteZeile);
        merken(erste.second, AlsText(paar.Kategorie), paar.ErsteZeile);
    }
    return erste;
}

int64_t TVokabelDatenbank::GibFaelligeAnzahl() {
    const std::string tabelle = BenutzerEinsetzen("<benutzer>");
    uSqlite::TLeseGruppe gruppe(*Verbindung);
    const std::string heute = DatumEinsetzen("<datumStr>");
    const std::string datum = SqlBezeichner("Abfragedatum");
    const std::string kartei = SqlBezeichner("Kartei");
    // Every row is due, or not due yet (a later date, or none), or learned (box 6 or above, or none):
    // exactly one of them, since every value that is not NULL lies on one side of a bound.
    return uLernverlauf::KleinereSeiteZaehlen(
        *Verbindung, tabelle, datum + " <= " + heute + " AND " + NichtGelernt,
        {datum + " > " + heute + " AND " + NichtGelernt, datum + " IS NULL AND " + NichtGelernt,
         kartei + " >= " + std::to_string(KarteiAnzahl), kartei + " IS NULL"},
        [&] {
            uSqlite::TAnweisung abfrage(*Verbindung, "SELECT COUNT(*) FROM " + tabelle);
            const int64_t alle = abfrage.Schritt() ? abfrage.Ganzzahl(0) : 0;
            abfrage.Zuruecksetzen();
            return alle;
        });
}

TStringArray TVokabelDatenbank::GibVerschiedene(TFeld feld, const std::string& vorlage) {
    uSqlite::TLeseGruppe gruppe(*Verbindung);
    const auto alle = ErsteZeilen();
    const auto* werteDerTabelle = !alle ? nullptr : feld == feFach ? &alle->first : &alle->second;
    if (werteDerTabelle && vorlage == AlleVorlage)
        return NachErsterZeile(*werteDerTabelle);
    // The rows in the order of their keys, as a table scan gives them, until every value of the table has
    // been met: with many of its entries selected that is soon, and never more than one pass.
    const std::string spalte = SqlBezeichner(Feldnamen[feld]);
    uSqlite::TAnweisung abfrage(*Verbindung, "SELECT " + spalte + " FROM " +
                                                 Unterabfrage(vorlage, "NOT INDEXED") + " ORDER BY " +
                                                 SqlBezeichner("VokNr"));
    TStringArray werte;
    std::unordered_set<std::string> gesehen;
    while ((!werteDerTabelle || gesehen.size() < werteDerTabelle->size()) && abfrage.Schritt()) {
        std::string wert = abfrage.Text(0);
        if (gesehen.insert(wert).second)
            werte.push_back(std::move(wert));
    }
    abfrage.Zuruecksetzen();
    return werte;
}

std::pair<TStringArray, TStringArray> TVokabelDatenbank::GibFaecherUndKategorien() {
    uSqlite::TLeseGruppe gruppe(*Verbindung);
    if (const auto alle = ErsteZeilen())
        return {NachErsterZeile(alle->first), NachErsterZeile(alle->second)};
    return {GibVerschiedene(feFach), GibVerschiedene(feKategorie)};
}

std::array<int64_t, KarteiAnzahl>
TVokabelDatenbank::GibKarteiAnzahlen(const std::function<void()>& nebenbei) {
    const std::string spalte = SqlBezeichner("Kartei");
    const std::string tabelle = BenutzerEinsetzen("<benutzer>");
    // Each box counted along the box index on its own: a bare count steps through the index without reading
    // its values, twice as fast as grouping them. "Kartei = <box>" holds for a box stored as 2.0 as for 2,
    // never for a text.
    auto sql = [&](const std::string& bereich) {
        std::string boxen;
        for (int kartei = 1; kartei <= KarteiAnzahl; ++kartei)
            boxen += std::string(kartei > 1 ? ", " : "") + "(SELECT COUNT(*) FROM " + tabelle + " WHERE " +
                     spalte + " = " + std::to_string(kartei) + bereich + ")";
        return "SELECT " + boxen;
    };
    using TAnzahlen = std::array<int64_t, KarteiAnzahl>;
    auto zaehlen = [&](uSqlite::TAnweisung& abfrage, TAnzahlen& anzahlen) {
        if (abfrage.Schritt())
            for (std::size_t k = 0; k < KarteiAnzahl; ++k)
                anzahlen[k] += abfrage.Ganzzahl(static_cast<int>(k));
        abfrage.Zuruecksetzen();
    };
    // A large table is counted in parts at once, each over its range of keys.
    const std::string schluessel = SqlBezeichner("VokNr");
    std::vector<TAnzahlen> teile(uTeilLesen::HoechstensTeile());
    TAnzahlen anzahlen{};
    if (uTeilLesen::InTeilenLesen(
            *Verbindung, tabelle, schluessel, sql(" AND " + schluessel + " BETWEEN ?1 AND ?2"),
            [&](uSqlite::TAnweisung& abfrage, std::size_t teil) {
                TAnzahlen eigene{};
                zaehlen(abfrage, eigene);
                teile[teil] = eigene;
            },
            nebenbei)) {
        for (const TAnzahlen& teil : teile)
            for (std::size_t k = 0; k < KarteiAnzahl; ++k)
                anzahlen[k] += teil[k];
        return anzahlen;
    }
    uSqlite::TAnweisung abfrage(*Verbindung, sql({}));
    zaehlen(abfrage, anzahlen);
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
    const bool geprueft = SchreibAnweisungen().VerlaufGeprueft;
    uSqlite::TSicherungspunkt urteilen(*Verbindung, "urteil");
    if (!geprueft)
        uLernverlauf::VerlaufPruefen(*Verbindung, TBenutzerDatenbank::TabellenName(AktuellerBenutzer));
    // At every judgement, since it costs next to nothing where the table is: none ever fails for want of it.
    uLernverlauf::VerlaufAnlegen(*Verbindung);
    VokabelSpeichern(vokabel);
    uLernverlauf::UrteilEintragen(*Verbindung, benutzerID, vokabel, urteil, uSystem::Jetzt());
    urteilen.Festschreiben();
    // Only now: a judgement that failed took its check back with it.
    SchreibAnweisungen().VerlaufGeprueft = true;
}

TLernverlauf TVokabelDatenbank::GibLernverlauf() {
    const std::string tabelle = TBenutzerDatenbank::TabellenName(AktuellerBenutzer);
    if (AktuellerBenutzer.empty())
        throw std::runtime_error(KeinBenutzer);
    // One snapshot for the boxes and the rest. Reads only, so that a reader off the windows' thread can run
    // it on a connection that cannot write.
    uSqlite::TLeseGruppe lesen(*Verbindung);
    return uLernverlauf::Lesen(
        *Verbindung, tabelle, AktuellerBenutzer, uSystem::Heute(),
        [this](const std::function<void()>& nebenbei) { return GibKarteiAnzahlen(nebenbei); });
}

TKarteiAntworten TVokabelDatenbank::GibIntervallAntworten() {
    if (AktuellerBenutzer.empty())
        throw std::runtime_error(KeinBenutzer);
    return uLernverlauf::IntervallAntwortenLesen(*Verbindung, AktuellerBenutzer);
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

void TSchreibGruppe::Verwerfen() {
    if (!Datenbank)
        return;
    TVokabelDatenbank& datenbank = *std::exchange(Datenbank, nullptr);
    datenbank.InSchreibGruppe = false;
    if (datenbank.Verbindung->InTransaktion())
        datenbank.Verbindung->Ausfuehren("ROLLBACK");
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
