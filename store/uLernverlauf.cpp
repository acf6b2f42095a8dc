// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uLernverlauf.h"

#include "store/uProtokoll.h"
#include "store/uSqlite.h"
#include "store/uSystem.h"
#include "store/uTeilLesen.h"
#include "store/uText.h"
#include "store/uVokabeln.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace uLernverlauf {

namespace {

const std::string Verlauf = SqlBezeichner("Verlauf");

std::string Spalte(const char* name) {
    return SqlBezeichner(name);
}

// The columns of the program's own table with their types, in the order it makes them.
constexpr std::array<std::pair<const char*, const char*>, 8> Spalten = {{
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"Benutzer", "INTEGER"},
    {"VokNr", "INTEGER"},
    {"Zeitpunkt", "DOUBLE"},
    {"Richtig", "INTEGER"},
    {"KarteiVorher", "INTEGER"},
    {"KarteiNachher", "INTEGER"},
    {"Modus", "INTEGER"},
}};
const char* const IndexName = "ix_Verlauf_Benutzer_Zeitpunkt";
// The way a judgement was asked, where it was not the usual one, in a table of its own keyed by the
// judgement's ID: older copies of the program take a Verlauf with one column more for another program's and
// put it aside, so Verlauf keeps exactly its columns. A judgement without a row here was asked the usual way.
const std::string RichtungTabelle = SqlBezeichner("VerlaufRichtung");

void RichtungTabelleAnlegen(uSqlite::TVerbindung& verbindung) {
    verbindung.Ausfuehren("CREATE TABLE IF NOT EXISTS " + RichtungTabelle + " (" + Spalte("ID") +
                          " INTEGER PRIMARY KEY, " + Spalte("Richtung") + " INTEGER NOT NULL DEFAULT 0)");
}

// The kind of schema object of this name ("table", "index", ...); empty where there is none. SQLite tells
// names apart without regard to ASCII case, and so does NOCASE.
std::string Art(uSqlite::TVerbindung& verbindung, const std::string& name) {
    uSqlite::TAnweisung abfrage(verbindung, "SELECT " + Spalte("type") + " FROM " +
                                                SqlBezeichner("sqlite_master") + " WHERE " + Spalte("name") +
                                                " = ? COLLATE NOCASE");
    abfrage.Binden(1, name);
    std::string art = abfrage.Schritt() ? abfrage.Text(0) : std::string();
    abfrage.Zuruecksetzen();
    return art;
}

enum class TStand { Fehlt, Eigen, Fremd };

// A table of the name made elsewhere (an older file, another program) has other columns: its rows are no
// judgements of this program, and the program's statements would fail on it.
TStand VerlaufStand(uSqlite::TVerbindung& verbindung) {
    if (Art(verbindung, "Verlauf") != "table")
        return TStand::Fehlt;
    std::string liste;
    for (const auto& [name, typ] : Spalten)
        liste += (liste.empty() ? "'" : ", '") + std::string(name) + "'";
    // Names are unique in a table, without regard to case: all of the own and no other.
    uSqlite::TAnweisung spalten(verbindung, "SELECT COUNT(*), TOTAL(" + Spalte("name") +
                                                " COLLATE NOCASE IN (" + liste +
                                                ")) FROM pragma_table_info('Verlauf')");
    spalten.Schritt();
    const bool eigen = spalten.Ganzzahl(0) == static_cast<int64_t>(Spalten.size()) &&
                       spalten.Zahl(1) == static_cast<double>(Spalten.size());
    spalten.Zuruecksetzen();
    return eigen ? TStand::Eigen : TStand::Fremd;
}

// The foreign table keeps its rows under a name of its own with today's date, so nothing of it is lost.
void FremdenVerlaufUmbenennen(uSqlite::TVerbindung& verbindung) {
    int jahr = 0;
    unsigned monat = 0, tag = 0;
    uSystem::Kalenderdatum(uSystem::Heute(), jahr, monat, tag);
    char datum[16];
    std::snprintf(datum, sizeof datum, "%04d-%02u-%02u", jahr, monat, tag);
    std::string neu = std::string("Verlauf_alt_") + datum;
    for (int nummer = 2; !Art(verbindung, neu).empty(); ++nummer)
        neu = std::string("Verlauf_alt_") + datum + "_" + std::to_string(nummer);
    verbindung.Ausfuehren("ALTER TABLE " + Verlauf + " RENAME TO " + SqlBezeichner(neu));
    // Its indexes went with it; one that bears the name of the program's own would keep that from being
    // made on the new table.
    if (Art(verbindung, IndexName) == "index")
        verbindung.Ausfuehren("DROP INDEX " + SqlBezeichner(IndexName));
    uProtokoll::Schreiben("Fremde Tabelle Verlauf umbenannt in " + neu);
}

// The entries the due rule can ever select (below box 6), from the box counts: those in boxes 1 to 5 and
// the few numbers in between or below, each a seek of the box index. "Kartei = <box>" holds for 2.0 as for
// 2, so every number below 6 falls into exactly one of these; a text or NULL never does.
int64_t NichtGelernte(uSqlite::TVerbindung& verbindung, const std::string& tabelle,
                      const std::array<int64_t, KarteiAnzahl>& proKartei) {
    const std::string kartei = Spalte("Kartei");
    std::string summe = "(SELECT COUNT(*) FROM " + tabelle + " WHERE " + kartei + " < 1)";
    for (int box = 1; box < KarteiAnzahl; ++box)
        summe += " + (SELECT COUNT(*) FROM " + tabelle + " WHERE " + kartei + " > " + std::to_string(box) +
                 " AND " + kartei + " < " + std::to_string(box + 1) + ")";
    uSqlite::TAnweisung abfrage(verbindung, "SELECT " + summe);
    int64_t anzahl = abfrage.Schritt() ? abfrage.Ganzzahl(0) : 0;
    abfrage.Zuruecksetzen();
    for (int box = 1; box < KarteiAnzahl; ++box)
        anzahl += proKartei[static_cast<std::size_t>(box - 1)];
    return anzahl;
}

// The due rule's entries by day up to the last day shown, along the due index (whose condition is the
// rule's own), so that entries due later are never read.
void FaelligeZaehlen(uSqlite::TVerbindung& verbindung, const std::string& tabelle, TLernverlauf& zahlen) {
    const std::string datum = Spalte("Abfragedatum");
    // Today's with the overdue ones are counted, not grouped, and from the smaller side: every entry below
    // box 6 is due, or due later, or has no date. So in a collection mostly due nearly nothing is read.
    const std::string heute = uSystem::ZahlAlsText(zahlen.Heute, 10);
    zahlen.Faellig[0] += KleinereSeiteZaehlen(
        verbindung, tabelle, datum + " <= " + heute + " AND " + NichtGelernt,
        {datum + " > " + heute + " AND " + NichtGelernt, datum + " IS NULL AND " + NichtGelernt},
        [&] { return NichtGelernte(verbindung, tabelle, zahlen.ProKartei); });
    uSqlite::TAnweisung abfrage(verbindung, "SELECT " + datum + ", COUNT(*) FROM " + tabelle + " WHERE " +
                                                datum + " > ? AND " + datum + " <= ? AND " + NichtGelernt +
                                                " GROUP BY " + datum);
    abfrage.Binden(1, zahlen.Heute);
    abfrage.Binden(2, zahlen.Heute + VorschauTage - 1);
    while (abfrage.Schritt()) {
        // Due on day d is a review date up to d: the first day of a date is its ceiling.
        const double tage = std::ceil(abfrage.Zahl(0) - zahlen.Heute);
        zahlen.Faellig[static_cast<std::size_t>(tage < 0 ? 0 : tage)] += abfrage.Ganzzahl(1);
    }
    abfrage.Zuruecksetzen();
}

// The registry row's ID, read in the figures' own snapshot; 0 where the user is gone.
int64_t BenutzerNummer(uSqlite::TVerbindung& verbindung, const std::string& benutzer) {
    const std::string registry = SqlBezeichner("Benutzer");
    uSqlite::TAnweisung abfrage(verbindung, "SELECT " + Spalte("ID") + " FROM " + registry + " WHERE " +
                                                registry + " = ?");
    abfrage.Binden(1, benutzer);
    const int64_t id = abfrage.Schritt() ? abfrage.Ganzzahl(0) : 0;
    abfrage.Zuruecksetzen();
    return id;
}

// One seek of the index per day of the run: the latest judgement before the day already counted.
int64_t SerieZaehlen(uSqlite::TVerbindung& verbindung, int64_t benutzerID, double heute) {
    const std::string zeitpunkt = Spalte("Zeitpunkt");
    uSqlite::TAnweisung abfrage(verbindung, "SELECT MAX(" + zeitpunkt + ") FROM " + Verlauf + " WHERE " +
                                                Spalte("Benutzer") + " = ? AND " + zeitpunkt + " < ?");
    int64_t serie = 0;
    double grenze = heute + 1;
    for (;;) {
        abfrage.Binden(1, benutzerID);
        abfrage.Binden(2, grenze);
        std::optional<double> letzter;
        if (abfrage.Schritt() && !abfrage.IstNull(0))
            letzter = std::floor(abfrage.Zahl(0));
        abfrage.Zuruecksetzen();
        // The run may begin yesterday: today's reviews can still come.
        const double fruehester = serie == 0 ? heute - 1 : grenze - 1;
        if (!letzter || *letzter < fruehester)
            return serie;
        ++serie;
        grenze = *letzter;
    }
}

// The rows from day von up to day bis in the order of the index, summed here by their day from the first
// of the 90 (erster): a GROUP BY over the day would sort them all. The entry of each row goes to the hard
// words; the history's second index holds it with the rest.
void AntwortenZaehlen(uSqlite::TVerbindung& verbindung, int64_t benutzerID, double von, double bis,
                      double erster, TLernverlauf& zahlen, uVerlaufAbfragen::TSchwierigeZaehler& schwierige) {
    const std::string zeitpunkt = Spalte("Zeitpunkt");
    uSqlite::TAnweisung abfrage(verbindung, "SELECT " + zeitpunkt + ", " + Spalte("KarteiVorher") + ", " +
                                                Spalte("Richtig") + ", " + Spalte("VokNr") + " FROM " +
                                                Verlauf + " WHERE " + Spalte("Benutzer") + " = ? AND " +
                                                zeitpunkt + " >= ? AND " + zeitpunkt + " < ?");
    abfrage.Binden(1, benutzerID);
    abfrage.Binden(2, von);
    abfrage.Binden(3, bis);
    while (abfrage.Schritt()) {
        const bool richtig = abfrage.Ganzzahl(2) != 0;
        TAntworten& tag = zahlen.ProTag[static_cast<std::size_t>(std::floor(abfrage.Zahl(0)) - erster)];
        (richtig ? tag.Richtig : tag.Falsch) += 1;
        schwierige.Antwort(abfrage.Ganzzahl(3), richtig);
        const int64_t kartei = abfrage.Ganzzahl(1);
        if (abfrage.IstNull(1) || !GueltigeKartei(static_cast<int>(kartei)))
            continue;
        TAntworten& box = zahlen.ProKarteiVorher[static_cast<std::size_t>(kartei) - 1];
        (richtig ? box.Richtig : box.Falsch) += 1;
    }
    abfrage.Zuruecksetzen();
}

void Dazuzaehlen(TAntworten& zu, const TAntworten& teil) {
    zu.Richtig += teil.Richtig;
    zu.Falsch += teil.Falsch;
}

// A large history from several threads at once, each over its own days; a small one, and where that cannot
// be, on the caller's connection. The run of days is counted meanwhile.
void AntwortenUndSerieZaehlen(uSqlite::TVerbindung& verbindung, int64_t benutzerID, TLernverlauf& zahlen,
                              uVerlaufAbfragen::TSchwierigeZaehler& schwierige) {
    const double erster = zahlen.Heute - (RueckblickTage - 1);
    const double ende = zahlen.Heute + 1;
    // The span of the keys bounds the rows of every user.
    const auto grenzen = uTeilLesen::Schluesselgrenzen(verbindung, Verlauf, Spalte("ID"));
    const int64_t zeilen = grenzen ? grenzen->second - grenzen->first + 1 : 0;
    const std::size_t teile = zeilen < uTeilLesen::AbSchluesseln ? 0 : uTeilLesen::HoechstensTeile();
    auto grenze = [&](std::size_t teil) {
        return teil == teile ? ende
                             : erster + std::floor(static_cast<double>(RueckblickTage * teil) /
                                                   static_cast<double>(teile));
    };
    std::vector<TLernverlauf> teilZahlen(teile);
    std::vector<uVerlaufAbfragen::TSchwierigeZaehler> teilSchwierige(teile);
    const bool geteilt = uTeilLesen::Nebeneinander(
        verbindung, teile,
        [&](uSqlite::TVerbindung& eigene, std::size_t teil) {
            AntwortenZaehlen(eigene, benutzerID, grenze(teil), grenze(teil + 1), erster, teilZahlen[teil],
                             teilSchwierige[teil]);
        },
        [&] { zahlen.Serie = SerieZaehlen(verbindung, benutzerID, zahlen.Heute); });
    if (!geteilt) {
        AntwortenZaehlen(verbindung, benutzerID, erster, ende, erster, zahlen, schwierige);
        return;
    }
    for (std::size_t teil = 0; teil < teile; ++teil) {
        for (std::size_t tag = 0; tag < zahlen.ProTag.size(); ++tag)
            Dazuzaehlen(zahlen.ProTag[tag], teilZahlen[teil].ProTag[tag]);
        for (std::size_t box = 0; box < zahlen.ProKarteiVorher.size(); ++box)
            Dazuzaehlen(zahlen.ProKarteiVorher[box], teilZahlen[teil].ProKarteiVorher[box]);
        schwierige.Dazu(teilSchwierige[teil]);
    }
}

} // namespace

int64_t KleinereSeiteZaehlen(uSqlite::TVerbindung& verbindung, const std::string& tabelle,
                             const std::string& gesucht, const std::vector<std::string>& andere,
                             const std::function<int64_t()>& alle) {
    // At most grenze rows of a condition, each along its index.
    auto zaehlen = [&](const std::string& bedingung, int64_t grenze) {
        uSqlite::TAnweisung abfrage(verbindung, "SELECT COUNT(*) FROM (SELECT 1 FROM " + tabelle + " WHERE " +
                                                    bedingung + " LIMIT ?)");
        abfrage.Binden(1, grenze);
        const int64_t anzahl = abfrage.Schritt() ? abfrage.Ganzzahl(0) : 0;
        abfrage.Zuruecksetzen();
        return anzahl;
    };
    // Both sides with a growing limit: the smaller one ends first, and neither costs more than about four
    // times its own size.
    for (int64_t grenze = 4096;; grenze *= 8) {
        const int64_t anzahl = zaehlen(gesucht, grenze);
        if (anzahl < grenze)
            return anzahl;
        int64_t sonst = 0;
        for (const std::string& bedingung : andere)
            sonst += zaehlen(bedingung, grenze);
        if (sonst < grenze)
            return alle() - sonst;
    }
}

void VerlaufAnlegen(uSqlite::TVerbindung& verbindung) {
    std::string spalten;
    for (const auto& [name, typ] : Spalten)
        spalten += (spalten.empty() ? "" : ", ") + SqlBezeichner(name) + " " + typ;
    verbindung.Ausfuehren("CREATE TABLE IF NOT EXISTS " + Verlauf + " (" + spalten + ")");
    // The judged columns in the index too, so that the figures never read the table's rows.
    verbindung.Ausfuehren("CREATE INDEX IF NOT EXISTS " + SqlBezeichner(IndexName) + " ON " + Verlauf + " (" +
                          Spalte("Benutzer") + ", " + Spalte("Zeitpunkt") + ", " + Spalte("KarteiVorher") +
                          ", " + Spalte("Richtig") + ")");
    uVerlaufAbfragen::IndexAnlegen(verbindung);
    RichtungTabelleAnlegen(verbindung);
}

void VerlaufPruefen(uSqlite::TVerbindung& verbindung, const std::string& tabelle) {
    if (VerlaufStand(verbindung) == TStand::Fremd)
        FremdenVerlaufUmbenennen(verbindung);
    // Older copies made this index of the user's table for the progress window; the due index serves it
    // now, and every change of a box paid for it.
    verbindung.Ausfuehren("DROP INDEX IF EXISTS " + SqlBezeichner("ix_Kartei_" + tabelle));
}

void UrteilEintragen(uSqlite::TVerbindung& verbindung, int64_t benutzerID, const TVokabel& vokabel,
                     const TUrteil& urteil, double zeitpunkt) {
    uSqlite::TAnweisung einfuegen(verbindung, "INSERT INTO " + Verlauf + " (" + Spalte("Benutzer") + ", " +
                                                  Spalte("VokNr") + ", " + Spalte("Zeitpunkt") + ", " +
                                                  Spalte("Richtig") + ", " + Spalte("KarteiVorher") + ", " +
                                                  Spalte("KarteiNachher") + ", " + Spalte("Modus") +
                                                  ") VALUES (?, ?, ?, ?, ?, ?, ?)");
    einfuegen.Binden(1, benutzerID);
    einfuegen.Binden(2, static_cast<int64_t>(vokabel.VokNr));
    einfuegen.Binden(3, zeitpunkt);
    einfuegen.Binden(4, static_cast<int64_t>(urteil.Richtig ? 1 : 0));
    einfuegen.Binden(5, static_cast<int64_t>(urteil.KarteiVorher));
    einfuegen.Binden(6, static_cast<int64_t>(vokabel.Kartei));
    einfuegen.Binden(7, static_cast<int64_t>(urteil.Modus));
    einfuegen.Ausfuehren();
    if (urteil.Richtung == TRichtung::BekanntFremd)
        return;
    uSqlite::TAnweisung nummer(verbindung, "SELECT last_insert_rowid()");
    nummer.Schritt();
    const int64_t id = nummer.Ganzzahl(0);
    nummer.Zuruecksetzen();
    // A restore of a backup without the table drops it.
    RichtungTabelleAnlegen(verbindung);
    uSqlite::TAnweisung richtung(verbindung, "INSERT OR REPLACE INTO " + RichtungTabelle + " (" +
                                                 Spalte("ID") + ", " + Spalte("Richtung") +
                                                 ") VALUES (?, ?)");
    richtung.Binden(1, id);
    richtung.Binden(2, static_cast<int64_t>(urteil.Richtung));
    richtung.Ausfuehren();
}

void BenutzerVerlaufLoeschen(uSqlite::TVerbindung& verbindung, const std::string& benutzer) {
    // A foreign table holds no rows of the program's users.
    if (VerlaufStand(verbindung) != TStand::Eigen)
        return;
    const std::string registry = SqlBezeichner("Benutzer");
    const std::string seine =
        " IN (SELECT " + Spalte("ID") + " FROM " + registry + " WHERE " + registry + " = ?)";
    if (Art(verbindung, "VerlaufRichtung") == "table") {
        uSqlite::TAnweisung richtungen(
            verbindung, "DELETE FROM " + RichtungTabelle + " WHERE " + Spalte("ID") + " IN (SELECT " +
                            Spalte("ID") + " FROM " + Verlauf + " WHERE " + Spalte("Benutzer") + seine + ")");
        richtungen.Binden(1, benutzer);
        richtungen.Ausfuehren();
    }
    uSqlite::TAnweisung loeschen(verbindung,
                                 "DELETE FROM " + Verlauf + " WHERE " + Spalte("Benutzer") + seine);
    loeschen.Binden(1, benutzer);
    loeschen.Ausfuehren();
}

TLernverlauf Lesen(uSqlite::TVerbindung& verbindung, const std::string& tabelle, const std::string& benutzer,
                   double heute, const TKarteienZaehlen& karteien) {
    TLernverlauf zahlen;
    zahlen.Heute = heute;
    // One snapshot: the figures agree with each other even while another program writes.
    uSqlite::TLeseGruppe lesen(verbindung);
    // The history is read while the boxes are counted: neither needs the other.
    zahlen.ProKartei = karteien([&] {
        if (VerlaufStand(verbindung) != TStand::Eigen)
            return;
        const int64_t benutzerID = BenutzerNummer(verbindung, benutzer);
        uVerlaufAbfragen::TSchwierigeZaehler schwierige;
        AntwortenUndSerieZaehlen(verbindung, benutzerID, zahlen, schwierige);
        zahlen.Schwierige = schwierige.Ergebnis(verbindung, SqlBezeichner(tabelle));
    });
    FaelligeZaehlen(verbindung, SqlBezeichner(tabelle), zahlen);
    return zahlen;
}

void VerlaufIndexNachholen(uSqlite::TVerbindung& verbindung) {
    if (VerlaufStand(verbindung) == TStand::Eigen)
        uVerlaufAbfragen::IndexAnlegen(verbindung);
}

TKarteiAntworten IntervallAntwortenLesen(uSqlite::TVerbindung& verbindung, const std::string& benutzer) {
    uSqlite::TLeseGruppe lesen(verbindung);
    if (VerlaufStand(verbindung) != TStand::Eigen)
        return {};
    return uVerlaufAbfragen::IntervallAntworten(verbindung, BenutzerNummer(verbindung, benutzer));
}

} // namespace uLernverlauf
