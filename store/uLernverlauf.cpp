// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uLernverlauf.h"

#include "store/uProtokoll.h"
#include "store/uSqlite.h"
#include "store/uText.h"
#include "store/uVokabeln.h"

#include <cmath>
#include <exception>
#include <optional>
#include <set>

namespace uLernverlauf {

namespace {

const std::string Verlauf = SqlBezeichner("Verlauf");

std::string Spalte(const char* name) {
    return SqlBezeichner(name);
}

bool VerlaufVorhanden(uSqlite::TVerbindung& verbindung) {
    uSqlite::TAnweisung abfrage(verbindung, "SELECT 1 FROM " + SqlBezeichner("sqlite_master") + " WHERE " +
                                                Spalte("type") + " = 'table' AND " + Spalte("name") +
                                                " = 'Verlauf' COLLATE NOCASE");
    const bool vorhanden = abfrage.Schritt();
    abfrage.Zuruecksetzen();
    return vorhanden;
}

// The boxes counted in one pass over the index; also the box values the due entries can have.
std::set<double> KarteienZaehlen(uSqlite::TVerbindung& verbindung, const std::string& tabelle,
                                 TLernverlauf& zahlen) {
    const std::string kartei = Spalte("Kartei");
    uSqlite::TAnweisung abfrage(verbindung, "SELECT " + kartei + ", typeof(" + kartei +
                                                ") IN ('integer', 'real'), COUNT(*) FROM " + tabelle +
                                                " GROUP BY " + kartei);
    std::set<double> werte;
    while (abfrage.Schritt()) {
        if (abfrage.IstNull(0) || abfrage.Ganzzahl(1) == 0)
            continue; // a text in the column equals no box, and is never due
        const double wert = abfrage.Zahl(0);
        werte.insert(wert);
        if (wert == std::floor(wert) && GueltigeKartei(static_cast<int>(wert)))
            zahlen.ProKartei[static_cast<std::size_t>(wert) - 1] += abfrage.Ganzzahl(2);
    }
    abfrage.Zuruecksetzen();
    return werte;
}

// The due rule's entries (below the last box, review date up to the day) by day, one range of the index
// per box value, so that entries due later are never read.
void FaelligeZaehlen(uSqlite::TVerbindung& verbindung, const std::string& tabelle,
                     const std::set<double>& karteien, TLernverlauf& zahlen) {
    const std::string datum = Spalte("Abfragedatum");
    uSqlite::TAnweisung abfrage(verbindung, "SELECT " + datum + ", COUNT(*) FROM " + tabelle + " WHERE " +
                                                Spalte("Kartei") + " = ? AND " + datum + " <= ? GROUP BY " +
                                                datum);
    const double letzterTag = zahlen.Heute + VorschauTage - 1;
    for (const double kartei : karteien) {
        if (kartei >= KarteiAnzahl)
            continue;
        abfrage.Binden(1, kartei);
        abfrage.Binden(2, letzterTag);
        while (abfrage.Schritt()) {
            // Due on day d is a review date up to d: the first day of a date is its ceiling.
            const double tage = std::ceil(abfrage.Zahl(0) - zahlen.Heute);
            const auto tag = static_cast<std::size_t>(tage < 0 ? 0 : tage);
            zahlen.Faellig[tag] += abfrage.Ganzzahl(1);
        }
        abfrage.Zuruecksetzen();
    }
}

// The rows of the 90 days in the order of the index, summed here: a GROUP BY over the day would sort them
// all.
void AntwortenZaehlen(uSqlite::TVerbindung& verbindung, int64_t benutzerID, TLernverlauf& zahlen) {
    const std::string zeitpunkt = Spalte("Zeitpunkt");
    uSqlite::TAnweisung abfrage(verbindung, "SELECT " + zeitpunkt + ", " + Spalte("KarteiVorher") + ", " +
                                                Spalte("Richtig") + " FROM " + Verlauf + " WHERE " +
                                                Spalte("Benutzer") + " = ? AND " + zeitpunkt + " >= ? AND " +
                                                zeitpunkt + " < ?");
    const double erster = zahlen.Heute - (RueckblickTage - 1);
    abfrage.Binden(1, benutzerID);
    abfrage.Binden(2, erster);
    abfrage.Binden(3, zahlen.Heute + 1);
    while (abfrage.Schritt()) {
        const bool richtig = abfrage.Ganzzahl(2) != 0;
        TAntworten& tag = zahlen.ProTag[static_cast<std::size_t>(std::floor(abfrage.Zahl(0)) - erster)];
        (richtig ? tag.Richtig : tag.Falsch) += 1;
        const int64_t kartei = abfrage.Ganzzahl(1);
        if (abfrage.IstNull(1) || !GueltigeKartei(static_cast<int>(kartei)))
            continue;
        TAntworten& box = zahlen.ProKarteiVorher[static_cast<std::size_t>(kartei) - 1];
        (richtig ? box.Richtig : box.Falsch) += 1;
    }
    abfrage.Zuruecksetzen();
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

} // namespace

void VerlaufAnlegen(uSqlite::TVerbindung& verbindung) {
    verbindung.Ausfuehren("CREATE TABLE IF NOT EXISTS " + Verlauf + " (" + Spalte("ID") +
                          " INTEGER PRIMARY KEY AUTOINCREMENT, " + Spalte("Benutzer") + " INTEGER, " +
                          Spalte("VokNr") + " INTEGER, " + Spalte("Zeitpunkt") + " DOUBLE, " +
                          Spalte("Richtig") + " INTEGER, " + Spalte("KarteiVorher") + " INTEGER, " +
                          Spalte("KarteiNachher") + " INTEGER, " + Spalte("Modus") + " INTEGER)");
    // The judged columns in the index too, so that the figures never read the table's rows.
    verbindung.Ausfuehren("CREATE INDEX IF NOT EXISTS " + SqlBezeichner("ix_Verlauf_Benutzer_Zeitpunkt") +
                          " ON " + Verlauf + " (" + Spalte("Benutzer") + ", " + Spalte("Zeitpunkt") + ", " +
                          Spalte("KarteiVorher") + ", " + Spalte("Richtig") + ")");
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
}

void BenutzerVerlaufLoeschen(uSqlite::TVerbindung& verbindung, const std::string& benutzer) {
    if (!VerlaufVorhanden(verbindung))
        return;
    const std::string registry = SqlBezeichner("Benutzer");
    uSqlite::TAnweisung loeschen(verbindung, "DELETE FROM " + Verlauf + " WHERE " + Spalte("Benutzer") +
                                                 " IN (SELECT " + Spalte("ID") + " FROM " + registry +
                                                 " WHERE " + registry + " = ?)");
    loeschen.Binden(1, benutzer);
    loeschen.Ausfuehren();
}

void KarteiIndexAnlegen(uSqlite::TVerbindung& verbindung, const std::string& tabelle) {
    // No user's table begins with "ix_", so the name never takes the table name of a later user.
    try {
        verbindung.Ausfuehren("CREATE INDEX IF NOT EXISTS " + SqlBezeichner("ix_Kartei_" + tabelle) + " ON " +
                              SqlBezeichner(tabelle) + " (" + Spalte("Kartei") + ", " +
                              Spalte("Abfragedatum") + ")");
    } catch (const std::exception& fehler) {
        uProtokoll::Schreiben(std::string("Index nicht angelegt: ") + fehler.what());
    }
}

TLernverlauf Lesen(uSqlite::TVerbindung& verbindung, const std::string& tabelle, int64_t benutzerID,
                   double heute) {
    TLernverlauf zahlen;
    zahlen.Heute = heute;
    // One snapshot: the figures agree with each other even while another program writes.
    uSqlite::TSicherungspunkt lesen(verbindung, "lernverlauf");
    const std::string name = SqlBezeichner(tabelle);
    FaelligeZaehlen(verbindung, name, KarteienZaehlen(verbindung, name, zahlen), zahlen);
    if (VerlaufVorhanden(verbindung)) {
        AntwortenZaehlen(verbindung, benutzerID, zahlen);
        zahlen.Serie = SerieZaehlen(verbindung, benutzerID, heute);
    }
    lesen.Festschreiben();
    return zahlen;
}

} // namespace uLernverlauf
