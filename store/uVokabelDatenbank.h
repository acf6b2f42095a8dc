// SPDX-License-Identifier: GPL-3.0-or-later
// The one database object of a program run: opens vokabeln.db, keeps the current user, runs query
// templates, turns rows into entries, adds entries and writes them back.
#pragma once

#include "store/uLernverlauf.h"
#include "store/uSqlite.h"
#include "store/uText.h"
#include "store/uVokabeln.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TBenutzerDatenbank;
struct TPaar;

// The sink through which the importer feeds the database or the preview. Never owns what it is given.
class IVokabelHinzufuegen {
public:
    virtual ~IVokabelHinzufuegen() = default;
    virtual void VokabelHinzufuegen(const TVokabel& vokabel) = 0;
};

// Receives the entries of a query one by one; each is valid only during the call.
using TVokabelEmpfaenger = std::function<void(const TVokabel& vokabel)>;

// Binds the value of a field as the store writes it: a text (cut to the column limit unless `gekuerzt` is
// false), the box as a whole number, a date as a number.
void FeldWertBinden(uSqlite::TAnweisung& anweisung, int index, const TFeldWert& wert, bool gekuerzt = true);

inline const std::string FaelligVorlage =
    "SELECT * FROM <benutzer> WHERE Abfragedatum <= <datumStr> AND " + NichtGelernt;
inline constexpr const char* AlleVorlage = "SELECT * FROM <benutzer>";

class TVokabelDatenbank : public IVokabelHinzufuegen {
public:
    // Opens or creates Speicherpfad + "vokabeln.db" and the table Benutzer; owns the settings from now on.
    // A statement that meets the other program's lock waits up to wartezeitMs for it before it fails.
    explicit TVokabelDatenbank(std::unique_ptr<TEinstellungen> einstellungen,
                               int wartezeitMs = uSqlite::StandardWartezeitMs);
    // A database object for work off the windows' thread: a connection of its own to the same file that
    // only reads, a copy of the settings, the same current user (set it anew before each job), and no
    // registry. Made on any thread, then used by one thread at a time.
    struct TNurLesen {};
    TVokabelDatenbank(const TVokabelDatenbank& vorbild, TNurLesen);
    ~TVokabelDatenbank() override;
    TVokabelDatenbank(const TVokabelDatenbank&) = delete;
    TVokabelDatenbank& operator=(const TVokabelDatenbank&) = delete;

    std::unique_ptr<TEinstellungen> Einstellungen;
    std::string Datenbankpfad;
    std::string AktuellerBenutzer;

    void SetBenutzer(const std::string& name);
    // Adds the indexes the current user's table lacks (see TBenutzerDatenbank); false, logged, where the
    // file cannot take them: everything works without, only slower.
    bool IndizesAnlegen();
    // The same for the user's table of the file at datenbankpfad, on a connection of its own, for a thread
    // off the windows': on an older file of a million entries that takes seconds.
    static bool IndizesAnlegen(const std::string& datenbankpfad, const std::string& benutzer);
    TVokabelListe GibVokabeln(const std::string& vorlage);
    TVokabelListe GibAlleVokabeln();
    // Runs a template as GibVokabeln does and hands each entry to `jede` as it is read, in the order the
    // store returns them, without building a list (an export of many entries streams through it).
    void VokabelnDurchlaufen(const std::string& vorlage, const TVokabelEmpfaenger& jede);
    // The keys of the rows a template without ORDER BY selects, in the order a table scan returns them
    // (by key), and one entry by its key (empty where no row has it): what a review holds and shows.
    std::vector<int32_t> GibSchluessel(const std::string& vorlage);
    std::unique_ptr<TVokabel> GibVokabel(int32_t vokNr);
    // The entries of these keys in the order given; a key without a row is left out.
    TVokabelListe GibVokabeln(const std::vector<int32_t>& schluessel);
    // The number of rows a template selects, counted by the database (same placeholders as GibVokabeln).
    int64_t GibAnzahl(const std::string& vorlage);
    // The number of due entries, the rows FaelligVorlage selects: counted on the side that has fewer, the
    // due ones or the others, so that it costs little also when nearly everything is due.
    int64_t GibFaelligeAnzahl();
    // The distinct values of a text field among the rows a template without ORDER BY selects, in the order
    // of their first row, found by the database: what FaecherErmitteln and KategorienErmitteln give for
    // GibVokabeln. Values that read as the same text (NULL as the empty one) are one value.
    TStringArray GibVerschiedene(TFeld feld, const std::string& vorlage = AlleVorlage);
    // Both lists of all entries at once, for the windows that show both.
    std::pair<TStringArray, TStringArray> GibFaecherUndKategorien();
    // The distinct pairs of subject and category of the current user's table along its index, in the
    // directions given (see PaareLesen); nothing where the index cannot serve or there are too many pairs.
    std::optional<std::vector<TPaar>> GibPaare(bool fachAbsteigend, bool kategorieAbsteigend,
                                               bool mitErsterZeile);
    // How many entries lie in each box, box 1 first: the rows that
    // "SELECT * FROM <benutzer> WHERE Kartei = <box>" selects. `nebenbei` runs once on this thread with this
    // connection meanwhile, while other threads count (uTeilLesen::InTeilenLesen).
    std::array<int64_t, KarteiAnzahl> GibKarteiAnzahlen(const std::function<void()>& nebenbei = {});
    void VokabelHinzufuegen(const TVokabel& vokabel) override;
    void VokabelSpeichern(const TVokabel& vokabel);
    // A judgement of the review: the entry's new state and the history's row in one transaction, so that
    // both are stored or neither.
    void UrteilSpeichern(const TVokabel& vokabel, const TUrteil& urteil);
    // The figures of the progress window for the current user.
    TLernverlauf GibLernverlauf();
    // The current user's review answers by box, for the intervals window's curves.
    TKarteiAntworten GibIntervallAntworten();
    TBenutzerDatenbank& Benutzerdatenbank();
    // Ends the statement that runs on this object's connection as soon as it can, and every later one, with
    // the error "interrupted", until Fortsetzen; Unterbrechen is safe from any thread while the object lives,
    // Fortsetzen belongs to the thread that uses the object. Fortsetzen also ends a read that a stop left
    // open, so that its lock never keeps the windows' writes waiting.
    void Unterbrechen();
    void Fortsetzen();

    // zusatz follows the table name: "NOT INDEXED" or "INDEXED BY ..." where the store steers the search.
    std::string BenutzerEinsetzen(const std::string& vorlage, const std::string& zusatz = {}) const;

private:
    friend class TSchreibGruppe;
    friend class TVokabelAnsicht;
    struct TSchreibAnweisungen;

    std::unique_ptr<uSqlite::TVerbindung> Verbindung;
    std::unique_ptr<TBenutzerDatenbank> Registry;
    // The prepared INSERT and UPDATE of the current user's table, made anew when the user changes.
    std::unique_ptr<TSchreibAnweisungen> Schreiben;
    std::size_t LetzteAnzahl = 0; // size of the last result, to reserve the next list
    bool InSchreibGruppe = false;
    TSchreibAnweisungen& SchreibAnweisungen();
    TVokabelListe VokabelnLesen(const std::string& vorlage);
    void ZeilenLesen(const std::string& vorlage, const std::function<void(TVokabel& vokabel)>& jede);
    // The template with today and the table put in, in parentheses, for the FROM of an outer SELECT.
    std::string Unterabfrage(const std::string& vorlage, const std::string& zusatz = {}) const;
    // The subjects and the categories of the whole table, each with the key of its first row, along the
    // index; nothing where the index cannot serve.
    using TErsteZeilen =
        std::pair<std::unordered_map<std::string, int64_t>, std::unordered_map<std::string, int64_t>>;
    std::optional<TErsteZeilen> ErsteZeilen();
};

// Groups the writes made while it lives into one transaction, so that they reach the file together. An error
// that leaves the group does not take back what was written before it: the destructor commits that. Only a
// commit that fails takes the whole group back, so that nothing stays pending and a second try does not
// store it twice. A group opened while another is open joins the outer one.
class TSchreibGruppe {
public:
    explicit TSchreibGruppe(TVokabelDatenbank& datenbank);
    // Commits what was written unless Abschliessen did; a failing commit is taken back and only logged.
    ~TSchreibGruppe();
    TSchreibGruppe(const TSchreibGruppe&) = delete;
    TSchreibGruppe& operator=(const TSchreibGruppe&) = delete;

    // The end of a group that went through: commits; a failing commit is taken back and its error raised.
    void Abschliessen();
    // The end of a group that is not to be kept (the user cancelled it): takes back everything written in it.
    void Verwerfen();

private:
    TVokabelDatenbank* Datenbank; // null once closed, and for a group that joined an outer one
};
