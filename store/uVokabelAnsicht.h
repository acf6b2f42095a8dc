// SPDX-License-Identifier: GPL-3.0-or-later
// The management grid's window onto the collection: the entries a search selects, in the order of two sort
// keys, read a page at a time as they are shown; their number; the subjects and categories in the order
// shown; and a bulk change of one field over a block of rows as one statement. Everything equals what
// "SELECT * FROM <benutzer> <search> ORDER BY <key 1>, <key 2>" returns, ties in the order of their keys,
// without reading more than is shown.
#pragma once

#include "store/uGrenzen.h"
#include "store/uSqlite.h"
#include "store/uVokabeln.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TVokabelDatenbank;

struct TSortSchluessel {
    TFeld Feld = feFach;
    bool Absteigend = false;
};

struct TSortierung {
    TSortSchluessel Erster{feFach, false};
    TSortSchluessel Zweiter{feKategorie, false};
    // "ORDER BY Fach ASC, Kategorie ASC"
    std::string Klausel() const;
};

class TVokabelAnsicht {
public:
    // The rows of the current user's table that suchklausel ("" or "WHERE <condition>") selects. What is
    // read stays until the view is replaced: a view is made anew after every change.
    TVokabelAnsicht(TVokabelDatenbank& datenbank, std::string suchklausel, TSortierung sortierung);
    // Reads from now on through another database object of the same file and user: a view made and read
    // off the windows' thread on a reader's object goes on with the windows' own. What it has read stays.
    void Umziehen(TVokabelDatenbank& datenbank) { Datenbank = &datenbank; }

    int64_t Anzahl();
    // A search in the order of subject and category reads its first page alone along that order's index,
    // for at most Suchzeit: true where a whole page was found so. The view is then provisional: it shows
    // that page, and its count and further rows wait for Ergaenzen. False where the search has to see every
    // row for its first page (the view is as before) or has found all of its few rows.
    bool ErsteSeiteLesen();
    bool Vorlaeufig() const { return Unvollstaendig; }
    // The rows that may be shown now: the count, or the first page of a provisional view.
    int64_t Bekannt();
    // Takes what a view of the same search and order has read whole, off the windows' thread: the count
    // and the first keys. The pages read stay where the first keys are the same (no other program wrote in
    // between).
    void Ergaenzen(TVokabelAnsicht& ganz);
    // The entry shown in row zeile (from 0); the reference holds until the next call of the view.
    const TVokabel& Zeile(int64_t zeile);
    // Copies of the entries of rows von to bis.
    TVokabelListe Zeilen(int64_t von, int64_t bis);
    // The distinct subjects and categories of the rows, each in the order of its first row shown; values
    // that read as the same text (NULL as the empty one) are one value.
    std::pair<TStringArray, TStringArray> FaecherUndKategorien();
    // Gives the field the value in the rows of the blocks (first and last row each), where it reads
    // differently (texts compared as shown, the box as a whole number, dates as numbers), in one statement
    // that writes this field alone.
    using TBloecke = std::vector<std::pair<int64_t, int64_t>>;
    void Setzen(TFeld feld, const TFeldWert& wert, const TBloecke& bloecke);

    static constexpr int64_t Seitenlaenge = uGrenzen::AnsichtSeitenlaenge;
    // How long a search may walk the index of the order for its first page before it reads the table
    // once instead (tests set 0 to take that way always).
    static constexpr std::chrono::milliseconds StandardSuchzeit = uGrenzen::IndexSuchzeit;
    static std::chrono::milliseconds Suchzeit;
    // A bulk change of at least so many rows, a quarter of the table or more, makes the indexes of its
    // column anew instead of keeping them up row by row (tests set it low).
    static constexpr int64_t StandardIndexNeuAb = uGrenzen::IndexNeuAbZeilen;
    static int64_t IndexNeuAb;

private:
    TVokabelDatenbank* Datenbank;
    std::string Tabelle; // quoted
    std::string Suchklausel;
    TSortierung Sortierung;
    std::optional<int64_t> Gezaehlt;
    std::map<int64_t, TVokabelListe> Seiten; // the pages read, by number
    std::vector<int32_t> Anfang;             // the keys of the first rows, where a search read them
    std::vector<int32_t> AlleSchluessel;     // every key in the order shown, once known
    bool AlleGelesen = false;
    bool AnfangVersucht = false;
    bool Unvollstaendig = false; // the first page known, the count not

    // Once per view, before the count: where every row must be read anyway (a search, or a first key no
    // index serves), the first rows and the count in one read.
    void AnfangLesen();
    void Suchen();
    bool AnfangInTeilen();
    // True where the row of a comes before the row of b in the order shown.
    bool Vorher(const uSqlite::TWertSicht& erster, const uSqlite::TWertSicht& zweiter, int64_t vokNr,
                const uSqlite::TWertSicht& bErster, const uSqlite::TWertSicht& bZweiter,
                int64_t bVokNr) const;
    bool ListenUeberPaare(std::pair<TStringArray, TStringArray>& listen);
    std::pair<TStringArray, TStringArray> ListenUeberZeilen();
    std::pair<TStringArray, TStringArray> ListenInEinemDurchgang();

    // The condition of a statement that adds its own: "WHERE " or the search and " AND ".
    std::string Bedingung() const;
    // The sort clause with the key as the last tiebreak, each column as its statement names it.
    std::string Reihenfolge(bool umgekehrt = false) const;
    std::vector<int32_t> Schluessel(int64_t von, int64_t anzahl);
    // The indexes of the table that hold the column (in their columns or their condition), each with the
    // statement that makes it, where a change of this many rows is better served by making them anew.
    std::vector<std::pair<std::string, std::string>> NeuZuMachendeIndizes(TFeld feld, int64_t zeilen);
    TVokabelListe& Seite(int64_t nummer);
};
