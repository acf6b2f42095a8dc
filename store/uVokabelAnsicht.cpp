// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uVokabelAnsicht.h"

#include "store/uBenutzer.h"
#include "store/uPaare.h"
#include "store/uSqlite.h"
#include "store/uTeilLesen.h"
#include "store/uVokabelDatenbank.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace {

// Pages kept at once: several screens of the largest window.
constexpr std::size_t SeitenImSpeicher = 32;

const std::string Schluesselspalte = SqlBezeichner("VokNr");

std::string Spalte(TFeld feld) {
    return SqlBezeichner(Feldnamen[feld]);
}

std::string Richtung(const TSortSchluessel& schluessel) {
    return schluessel.Absteigend ? " DESC" : " ASC";
}

// The column as an entry reads it, so that "differs" means what it meant for the entry: NULL reads as
// empty text or 0, a box as a whole number, a date as a number.
std::string Gelesen(TFeld feld, const TFeldWert& wert) {
    const std::string spalte = Spalte(feld);
    if (std::holds_alternative<std::string_view>(wert))
        return "IFNULL(CAST(" + spalte + " AS TEXT), '')";
    if (std::holds_alternative<int32_t>(wert))
        return "IFNULL(CAST(" + spalte + " AS INTEGER), 0)";
    return "IFNULL(CAST(" + spalte + " AS REAL), 0.0)";
}

// Each text once, in the order met.
void Merken(const std::string& text, TStringArray& liste, std::unordered_set<std::string>& gesehen) {
    if (gesehen.insert(text).second)
        liste.push_back(text);
}

} // namespace

int64_t TVokabelAnsicht::IndexNeuAb = TVokabelAnsicht::StandardIndexNeuAb;
std::chrono::milliseconds TVokabelAnsicht::Suchzeit = TVokabelAnsicht::StandardSuchzeit;

std::string TSortierung::Klausel() const {
    return "ORDER BY " + std::string(Feldnamen[Erster.Feld]) + Richtung(Erster) + ", " +
           Feldnamen[Zweiter.Feld] + Richtung(Zweiter);
}

TVokabelAnsicht::TVokabelAnsicht(TVokabelDatenbank& datenbank, std::string suchklausel,
                                 TSortierung sortierung)
    : Datenbank(&datenbank), Tabelle(datenbank.BenutzerEinsetzen("<benutzer>")),
      Suchklausel(std::move(suchklausel)), Sortierung(sortierung) {}

std::string TVokabelAnsicht::Bedingung() const {
    return Suchklausel.empty() ? "WHERE " : Suchklausel + " AND ";
}

std::string TVokabelAnsicht::Reihenfolge(bool umgekehrt) const {
    // Sorting a table scan keeps rows of equal keys in the order of their keys; the key as the last
    // tiebreak says so, whatever way the database finds. Reversed, every part turns, NULL's place too.
    auto richtung = [umgekehrt](const TSortSchluessel& schluessel) {
        return schluessel.Absteigend != umgekehrt ? " DESC" : " ASC";
    };
    return "ORDER BY " + Spalte(Sortierung.Erster.Feld) + richtung(Sortierung.Erster) + ", " +
           Spalte(Sortierung.Zweiter.Feld) + richtung(Sortierung.Zweiter) + ", " + Schluesselspalte +
           (umgekehrt ? " DESC" : " ASC");
}

// A LIKE with a percent sign in front can use no index, so a search must look at every row to count. Its
// first rows are found quickly along the index of the order where the search finds much; where it finds
// little, that walk would check the whole table row by row in the order of the index. So the walk may take
// a few milliseconds; past them one pass over the table without index, keeping the first rows in order,
// finds what the search shows, for most searches all of it, the count included.
void TVokabelAnsicht::AnfangLesen() {
    if (AnfangVersucht)
        return;
    AnfangVersucht = true;
    if (!Suchklausel.empty())
        Suchen();
    else if (Sortierung.Erster.Feld != feFach)
        AnfangInTeilen();
}

bool TVokabelAnsicht::Vorher(const uSqlite::TWertSicht& erster, const uSqlite::TWertSicht& zweiter,
                             int64_t vokNr, const uSqlite::TWertSicht& bErster,
                             const uSqlite::TWertSicht& bZweiter, int64_t bVokNr) const {
    if (const int c = uSqlite::Vergleichen(erster, bErster))
        return Sortierung.Erster.Absteigend ? c > 0 : c < 0;
    if (const int c = uSqlite::Vergleichen(zweiter, bZweiter))
        return Sortierung.Zweiter.Absteigend ? c > 0 : c < 0;
    return vokNr < bVokNr;
}

// Each part keeps its first rows in the order shown (a heap whose top is the last of them) and counts its
// matches; the parts' rows, sorted together, begin with the first rows of the whole.
bool TVokabelAnsicht::AnfangInTeilen() {
    struct TRang {
        uSqlite::TWert Erster, Zweiter;
        int64_t VokNr = 0;
    };
    struct TErgebnis {
        std::vector<TRang> Erste;
        int64_t Anzahl = 0;
    };
    const auto behalten = static_cast<std::size_t>(uGrenzen::ZeilenJeTeil);
    const auto vorher = [this](const TRang& a, const TRang& b) {
        return Vorher(a.Erster, a.Zweiter, a.VokNr, b.Erster, b.Zweiter, b.VokNr);
    };
    // Without a search the database sorts each part itself, and the count comes from an index; the rows of
    // a search are sorted here as they come, so that one pass also counts them.
    const bool suche = !Suchklausel.empty();
    const std::string sql = "SELECT " + Schluesselspalte + ", " + Spalte(Sortierung.Erster.Feld) + ", " +
                            Spalte(Sortierung.Zweiter.Feld) + " FROM " + Tabelle + " NOT INDEXED " +
                            Bedingung() + Schluesselspalte + " BETWEEN ?1 AND ?2" +
                            (suche ? "" : " " + Reihenfolge() + " LIMIT " + std::to_string(behalten));
    std::vector<TErgebnis> ergebnisse(uTeilLesen::HoechstensTeile());
    const auto teilLesen = [&](uSqlite::TAnweisung& abfrage, std::size_t teil) {
        // Counted and kept here, in this thread's own memory, and handed over at the end: the parts' results
        // lie side by side, and writing to them for every row would make the cores wait for each other.
        TErgebnis ergebnis;
        std::vector<TRang>& erste = ergebnis.Erste;
        while (abfrage.Schritt()) {
            ++ergebnis.Anzahl;
            const uSqlite::TWertSicht erster = abfrage.WertSicht(1), zweiter = abfrage.WertSicht(2);
            const int64_t vokNr = abfrage.Ganzzahl(0);
            if (erste.size() == behalten) {
                const TRang& letzter = erste.front();
                if (!Vorher(erster, zweiter, vokNr, letzter.Erster, letzter.Zweiter, letzter.VokNr))
                    continue;
                std::pop_heap(erste.begin(), erste.end(), vorher);
                erste.pop_back();
            }
            erste.push_back({erster.Kopie(), zweiter.Kopie(), vokNr});
            std::push_heap(erste.begin(), erste.end(), vorher);
        }
        ergebnisse[teil] = std::move(ergebnis);
    };
    const std::size_t teile =
        uTeilLesen::InTeilenLesen(*Datenbank->Verbindung, Tabelle, Schluesselspalte, sql, teilLesen);
    if (teile == 0)
        return false;
    std::vector<TRang> alle;
    int64_t anzahl = 0;
    bool ganz = true; // every row was met: the parts' rows are the count
    for (TErgebnis& ergebnis : ergebnisse) {
        anzahl += ergebnis.Anzahl;
        ganz = ganz && (suche || ergebnis.Anzahl < static_cast<int64_t>(behalten));
        std::move(ergebnis.Erste.begin(), ergebnis.Erste.end(), std::back_inserter(alle));
    }
    std::sort(alle.begin(), alle.end(), vorher);
    alle.resize(std::min(alle.size(), static_cast<std::size_t>(uGrenzen::AnsichtTiefe)));
    std::vector<int32_t> schluessel;
    schluessel.reserve(alle.size());
    for (const TRang& rang : alle)
        schluessel.push_back(static_cast<int32_t>(rang.VokNr));
    if (ganz)
        Gezaehlt = anzahl;
    AlleGelesen = ganz && anzahl <= uGrenzen::AnsichtTiefe;
    (AlleGelesen ? AlleSchluessel : Anfang) = std::move(schluessel);
    return true;
}

void TVokabelAnsicht::Suchen() {
    if (AnfangInTeilen())
        return;
    const std::string auswahl = "SELECT " + Schluesselspalte + " FROM " + Tabelle;
    const std::string rest = " " + Suchklausel + " " + Reihenfolge() + " LIMIT ?";
    try {
        uSqlite::TZeitgrenze grenze(*Datenbank->Verbindung, Suchzeit);
        uSqlite::TAnweisung abfrage(*Datenbank->Verbindung, auswahl + rest);
        abfrage.Binden(1, Seitenlaenge + 1);
        while (abfrage.Schritt())
            Anfang.push_back(static_cast<int32_t>(abfrage.Ganzzahl(0)));
        abfrage.Zuruecksetzen();
        if (static_cast<int64_t>(Anfang.size()) > Seitenlaenge) {
            Anfang.pop_back(); // the count follows in Anzahl
            return;
        }
        // Less than a page: that is all of it.
        AlleGelesen = true;
    } catch (const uSqlite::TUnterbrochen&) {
    }
    if (!AlleGelesen) {
        Anfang.clear();
        uSqlite::TAnweisung abfrage(*Datenbank->Verbindung, auswahl + " NOT INDEXED" + rest);
        abfrage.Binden(1, uGrenzen::AnsichtTiefe + 1);
        while (abfrage.Schritt())
            Anfang.push_back(static_cast<int32_t>(abfrage.Ganzzahl(0)));
        abfrage.Zuruecksetzen();
        AlleGelesen = static_cast<int64_t>(Anfang.size()) <= uGrenzen::AnsichtTiefe;
    }
    if (AlleGelesen) {
        AlleSchluessel = std::move(Anfang);
        Anfang.clear();
        Gezaehlt = static_cast<int64_t>(AlleSchluessel.size());
    } else {
        Anfang.pop_back();
    }
}

bool TVokabelAnsicht::ErsteSeiteLesen() {
    // Only the index of the first order gives the first matches without sorting them all.
    if (Suchklausel.empty() || AnfangVersucht || Sortierung.Erster.Feld != feFach ||
        Sortierung.Zweiter.Feld != feKategorie)
        return false;
    std::vector<int32_t> erste;
    uSqlite::TLeseGruppe gruppe(*Datenbank->Verbindung);
    try {
        uSqlite::TZeitgrenze grenze(*Datenbank->Verbindung, Suchzeit);
        uSqlite::TAnweisung abfrage(*Datenbank->Verbindung, "SELECT " + Schluesselspalte + " FROM " +
                                                                Tabelle + " " + Suchklausel + " " +
                                                                Reihenfolge() + " LIMIT ?");
        abfrage.Binden(1, Seitenlaenge + 1);
        while (abfrage.Schritt())
            erste.push_back(static_cast<int32_t>(abfrage.Ganzzahl(0)));
        abfrage.Zuruecksetzen();
    } catch (const uSqlite::TUnterbrochen&) {
        return false;
    }
    AnfangVersucht = true;
    if (static_cast<int64_t>(erste.size()) <= Seitenlaenge) {
        // Less than a page and one more: that is all of it.
        Gezaehlt = static_cast<int64_t>(erste.size());
        AlleSchluessel = std::move(erste);
        AlleGelesen = true;
        return false;
    }
    erste.pop_back();
    Anfang = std::move(erste);
    Unvollstaendig = true;
    return true;
}

int64_t TVokabelAnsicht::Bekannt() {
    return Unvollstaendig ? static_cast<int64_t>(Anfang.size()) : Anzahl();
}

void TVokabelAnsicht::Ergaenzen(TVokabelAnsicht& ganz) {
    if (!Unvollstaendig)
        return;
    const std::vector<int32_t>& erste = ganz.AlleGelesen ? ganz.AlleSchluessel : ganz.Anfang;
    const bool gleich =
        erste.size() >= Anfang.size() && std::equal(Anfang.begin(), Anfang.end(), erste.begin());
    if (!gleich)
        Seiten.clear();
    Gezaehlt = ganz.Gezaehlt;
    Anfang = std::move(ganz.Anfang);
    AlleSchluessel = std::move(ganz.AlleSchluessel);
    AlleGelesen = ganz.AlleGelesen;
    Unvollstaendig = false;
}

int64_t TVokabelAnsicht::Anzahl() {
    if (Gezaehlt)
        return *Gezaehlt;
    uSqlite::TLeseGruppe gruppe(*Datenbank->Verbindung);
    AnfangLesen();
    if (!Gezaehlt) {
        // Without a search the database counts the entries of its smallest index.
        uSqlite::TAnweisung abfrage(*Datenbank->Verbindung,
                                    "SELECT COUNT(*) FROM " + Tabelle + " " + Suchklausel);
        Gezaehlt = abfrage.Schritt() ? abfrage.Ganzzahl(0) : 0;
        abfrage.Zuruecksetzen();
    }
    return *Gezaehlt;
}

std::vector<int32_t> TVokabelAnsicht::Schluessel(int64_t von, int64_t anzahl) {
    if (!AlleGelesen && von + anzahl <= static_cast<int64_t>(Anfang.size()))
        return {Anfang.begin() + von, Anfang.begin() + von + anzahl};
    // All keys once where the index of subject and category gives them in order without a search; any
    // other order would sort every row for it.
    if (!AlleGelesen && von + anzahl > uGrenzen::AnsichtTiefe && Suchklausel.empty() &&
        Sortierung.Erster.Feld == feFach) {
        uSqlite::TAnweisung abfrage(*Datenbank->Verbindung,
                                    "SELECT " + Schluesselspalte + " FROM " + Tabelle + " " + Reihenfolge());
        AlleSchluessel.reserve(static_cast<std::size_t>(Anzahl()));
        while (abfrage.Schritt())
            AlleSchluessel.push_back(static_cast<int32_t>(abfrage.Ganzzahl(0)));
        abfrage.Zuruecksetzen();
        AlleGelesen = true;
    }
    if (AlleGelesen) {
        const auto anfang = std::min(static_cast<std::size_t>(von), AlleSchluessel.size());
        const auto ende = std::min(anfang + static_cast<std::size_t>(anzahl), AlleSchluessel.size());
        return {AlleSchluessel.begin() + static_cast<std::ptrdiff_t>(anfang),
                AlleSchluessel.begin() + static_cast<std::ptrdiff_t>(ende)};
    }
    // A page in the second half is counted from the end, in the reversed order: the database then keeps
    // the rows after it instead of all before it.
    const int64_t alle = Anzahl();
    const bool vonHinten = von > alle / 2;
    const int64_t ende = std::min(von + anzahl, alle);
    uSqlite::TAnweisung abfrage(*Datenbank->Verbindung, "SELECT " + Schluesselspalte + " FROM " + Tabelle +
                                                            " " + Suchklausel + " " + Reihenfolge(vonHinten) +
                                                            " LIMIT ? OFFSET ?");
    abfrage.Binden(1, std::max<int64_t>(ende - von, 0));
    abfrage.Binden(2, vonHinten ? alle - ende : von);
    std::vector<int32_t> schluessel;
    while (abfrage.Schritt())
        schluessel.push_back(static_cast<int32_t>(abfrage.Ganzzahl(0)));
    abfrage.Zuruecksetzen();
    if (vonHinten)
        std::reverse(schluessel.begin(), schluessel.end());
    return schluessel;
}

TVokabelListe& TVokabelAnsicht::Seite(int64_t nummer) {
    const auto gefunden = Seiten.find(nummer);
    if (gefunden != Seiten.end())
        return gefunden->second;
    uSqlite::TLeseGruppe gruppe(*Datenbank->Verbindung);
    const std::vector<int32_t> schluessel = Schluessel(nummer * Seitenlaenge, Seitenlaenge);
    TVokabelListe gelesen = Datenbank->GibVokabeln(schluessel);
    // A row gone since it was counted leaves an empty entry in its place, so that no row moves.
    TVokabelListe seite;
    seite.reserve(schluessel.size());
    std::size_t naechste = 0;
    for (int32_t vokNr : schluessel) {
        if (naechste < gelesen.size() && gelesen[naechste]->VokNr == vokNr)
            seite.push_back(std::move(gelesen[naechste++]));
        else
            seite.push_back(std::make_unique<TVokabel>(vokNr, "", "", "", "", 0, 0, 0, nullptr));
    }
    if (Seiten.size() >= SeitenImSpeicher) {
        // The page farthest from this one goes: the others are what is shown around it.
        auto fern = std::max_element(Seiten.begin(), Seiten.end(), [nummer](const auto& a, const auto& b) {
            return std::llabs(a.first - nummer) < std::llabs(b.first - nummer);
        });
        Seiten.erase(fern);
    }
    return Seiten.emplace(nummer, std::move(seite)).first->second;
}

const TVokabel& TVokabelAnsicht::Zeile(int64_t zeile) {
    static const TVokabel keine(0, "", "", "", "", 0, 0, 0, nullptr);
    if (zeile < 0 || zeile >= Bekannt())
        return keine;
    const TVokabelListe& seite = Seite(zeile / Seitenlaenge);
    const auto stelle = static_cast<std::size_t>(zeile % Seitenlaenge);
    return stelle < seite.size() ? *seite[stelle] : keine;
}

TVokabelListe TVokabelAnsicht::Zeilen(int64_t von, int64_t bis) {
    TVokabelListe zeilen;
    for (int64_t zeile = std::max<int64_t>(von, 0); zeile <= bis && zeile < Bekannt(); ++zeile)
        zeilen.push_back(std::make_unique<TVokabel>(Zeile(zeile)));
    return zeilen;
}

std::pair<TStringArray, TStringArray> TVokabelAnsicht::FaecherUndKategorien() {
    uSqlite::TLeseGruppe gruppe(*Datenbank->Verbindung);
    std::pair<TStringArray, TStringArray> listen;
    if (ListenUeberPaare(listen))
        return listen;
    if (Anzahl() <= uGrenzen::AnsichtTiefe)
        return ListenUeberZeilen();
    return ListenInEinemDurchgang();
}

// Sorted by subject and category with no search, the first row of each value lies in the first pair that
// holds it: the pairs along the index, in the directions of the order, give both lists.
bool TVokabelAnsicht::ListenUeberPaare(std::pair<TStringArray, TStringArray>& listen) {
    if (!Suchklausel.empty() || Sortierung.Erster.Feld != feFach || Sortierung.Zweiter.Feld != feKategorie)
        return false;
    const auto paare =
        Datenbank->GibPaare(Sortierung.Erster.Absteigend, Sortierung.Zweiter.Absteigend, false);
    if (!paare)
        return false;
    std::unordered_set<std::string> faecher, kategorien;
    for (const TPaar& paar : *paare) {
        Merken(AlsText(paar.Fach), listen.first, faecher);
        Merken(AlsText(paar.Kategorie), listen.second, kategorien);
    }
    return true;
}

// Few rows: they themselves, in the order shown.
std::pair<TStringArray, TStringArray> TVokabelAnsicht::ListenUeberZeilen() {
    std::pair<TStringArray, TStringArray> listen;
    std::unordered_set<std::string> faecher, kategorien;
    for (int64_t zeile = 0; zeile < Anzahl(); ++zeile) {
        const TVokabel& vokabel = Zeile(zeile);
        Merken(vokabel.Fach, listen.first, faecher);
        Merken(vokabel.Kategorie, listen.second, kategorien);
    }
    return listen;
}

std::pair<TStringArray, TStringArray> TVokabelAnsicht::ListenInEinemDurchgang() {
    struct TErste {
        uSqlite::TWert Erster, Zweiter;
        int64_t VokNr = 0;
    };
    auto vorher = [this](const uSqlite::TWertSicht& erster, const uSqlite::TWertSicht& zweiter, int64_t vokNr,
                         const TErste& b) {
        return Vorher(erster, zweiter, vokNr, b.Erster, b.Zweiter, b.VokNr);
    };
    // Looked up by the text of the row as it lies in the database: a copy only for a new value or a new
    // first row.
    struct TTextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using TErsteJeText = std::unordered_map<std::string, TErste, TTextHash, std::equal_to<>>;
    struct TListen {
        TErsteJeText Faecher, Kategorien;
    };
    auto merken = [&](TErsteJeText& erste, std::string_view text, const uSqlite::TWertSicht& erster,
                      const uSqlite::TWertSicht& zweiter, int64_t vokNr) {
        const auto stelle = erste.find(text);
        if (stelle == erste.end())
            erste.emplace(std::string(text), TErste{erster.Kopie(), zweiter.Kopie(), vokNr});
        else if (vorher(erster, zweiter, vokNr, stelle->second))
            stelle->second = TErste{erster.Kopie(), zweiter.Kopie(), vokNr};
    };
    auto lesen = [&](uSqlite::TAnweisung& abfrage, TListen& listen) {
        while (abfrage.Schritt()) {
            const uSqlite::TWertSicht erster = abfrage.WertSicht(2), zweiter = abfrage.WertSicht(3);
            const int64_t vokNr = abfrage.Ganzzahl(4);
            merken(listen.Faecher, abfrage.TextSicht(0), erster, zweiter, vokNr);
            merken(listen.Kategorien, abfrage.TextSicht(1), erster, zweiter, vokNr);
        }
        abfrage.Zuruecksetzen();
    };
    const std::string auswahl = "SELECT " + Spalte(feFach) + ", " + Spalte(feKategorie) + ", " +
                                Spalte(Sortierung.Erster.Feld) + ", " + Spalte(Sortierung.Zweiter.Feld) +
                                ", " + Schluesselspalte + " FROM " + Tabelle + " ";
    // In parts each part finds its own first rows; the earliest of them is the first of the whole.
    const std::string teilSql =
        auswahl + "NOT INDEXED " + Bedingung() + Schluesselspalte + " BETWEEN ?1 AND ?2";
    std::vector<TListen> teile(uTeilLesen::HoechstensTeile());
    TListen listen;
    if (uTeilLesen::InTeilenLesen(*Datenbank->Verbindung, Tabelle, Schluesselspalte, teilSql,
                                  [&](uSqlite::TAnweisung& abfrage, std::size_t teil) {
                                      TListen eigene; // this thread's own memory, as in AnfangInTeilen
                                      lesen(abfrage, eigene);
                                      teile[teil] = std::move(eigene);
                                  })) {
        for (const TListen& teil : teile) {
            for (const auto& [text, erste] : teil.Faecher)
                merken(listen.Faecher, text, erste.Erster, erste.Zweiter, erste.VokNr);
            for (const auto& [text, erste] : teil.Kategorien)
                merken(listen.Kategorien, text, erste.Erster, erste.Zweiter, erste.VokNr);
        }
    } else {
        uSqlite::TAnweisung abfrage(*Datenbank->Verbindung, auswahl + Suchklausel);
        lesen(abfrage, listen);
    }
    auto liste = [&](const TErsteJeText& erste) {
        std::vector<const TErsteJeText::value_type*> folge;
        for (const auto& eintrag : erste)
            folge.push_back(&eintrag);
        std::sort(folge.begin(), folge.end(), [&](auto* a, auto* b) {
            return vorher(a->second.Erster, a->second.Zweiter, a->second.VokNr, b->second);
        });
        TStringArray texte;
        for (const auto* eintrag : folge)
            texte.push_back(eintrag->first);
        return texte;
    };
    return {liste(listen.Faecher), liste(listen.Kategorien)};
}

void TVokabelAnsicht::Setzen(TFeld feld, const TFeldWert& wert, const TBloecke& bloecke) {
    if (feld == feKartei)
        KarteiPruefen(std::get<int32_t>(wert));
    // A provisional view has only its first page to mark: those rows are all it may change.
    const int64_t anzahl = Bekannt();
    TBloecke gueltig;
    for (auto [von, bis] : bloecke)
        if (std::max<int64_t>(von, 0) <= std::min(bis, anzahl - 1))
            gueltig.emplace_back(std::max<int64_t>(von, 0), std::min(bis, anzahl - 1));
    if (gueltig.empty())
        return;
    std::string sql = "UPDATE " + Tabelle + " SET " + Spalte(feld) + " = ?1 ";
    const bool alle =
        !Unvollstaendig && gueltig.size() == 1 && gueltig[0].first == 0 && gueltig[0].second == anzahl - 1;
    const bool einBlock = gueltig.size() == 1;
    if (alle) {
        sql += Bedingung();
    } else if (einBlock) {
        sql += "WHERE " + Schluesselspalte + " IN (SELECT " + Schluesselspalte + " FROM " + Tabelle + " " +
               Suchklausel + " " + Reihenfolge() + " LIMIT ?3 OFFSET ?4) AND ";
    } else {
        // Several blocks are taken by their keys before anything is written, since a write may move rows.
        std::string liste;
        for (auto [von, bis] : gueltig)
            for (int32_t vokNr : Schluessel(von, bis - von + 1))
                liste += (liste.empty() ? "" : ",") + std::to_string(vokNr);
        sql += "WHERE " + Schluesselspalte + " IN (" + liste + ") AND ";
    }
    sql += Gelesen(feld, wert) + " IS NOT ?2";
    int64_t zeilen = 0;
    for (auto [von, bis] : gueltig)
        zeilen += bis - von + 1;
    const auto indizes = NeuZuMachendeIndizes(feld, zeilen);
    // Dropped, written and made anew together, or not at all.
    uSqlite::TSicherungspunkt punkt(*Datenbank->Verbindung, "setzen");
    for (const auto& [name, erstellen] : indizes)
        Datenbank->Verbindung->Ausfuehren("DROP INDEX " + SqlBezeichner(name));
    {
        uSqlite::TAnweisung anweisung(*Datenbank->Verbindung, sql);
        FeldWertBinden(anweisung, 1, wert);
        FeldWertBinden(anweisung, 2, wert, false);
        if (einBlock && !alle) {
            anweisung.Binden(3, gueltig[0].second - gueltig[0].first + 1);
            anweisung.Binden(4, gueltig[0].first);
        }
        anweisung.Ausfuehren();
    }
    for (const auto& [name, erstellen] : indizes)
        Datenbank->Verbindung->Ausfuehren(erstellen);
    punkt.Festschreiben();
}

std::vector<std::pair<std::string, std::string>> TVokabelAnsicht::NeuZuMachendeIndizes(TFeld feld,
                                                                                       int64_t zeilen) {
    std::vector<std::pair<std::string, std::string>> indizes;
    if (zeilen < IndexNeuAb)
        return indizes;
    // The keys' range bounds the table's rows.
    const auto grenzen = uTeilLesen::Schluesselgrenzen(*Datenbank->Verbindung, Tabelle, Schluesselspalte);
    const int64_t hoechstens = grenzen ? grenzen->second - grenzen->first + 1 : 0;
    if (4 * zeilen < hoechstens)
        return indizes;
    uSqlite::TAnweisung liste(
        *Datenbank->Verbindung,
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND "
        "sql IS NOT NULL");
    // Bound as it stands, not copied: the name must outlive the statement.
    const std::string name = TBenutzerDatenbank::TabellenName(Datenbank->AktuellerBenutzer);
    liste.Binden(1, name);
    const std::string spalte = Feldnamen[feld];
    while (liste.Schritt()) {
        const std::string erstellen = liste.Text(1);
        // What follows the table's name: the columns and the condition.
        const std::size_t an = erstellen.find(" ON " + Tabelle);
        if (an != std::string::npos && erstellen.find(spalte, an + 4 + Tabelle.size()) != std::string::npos)
            indizes.emplace_back(liste.Text(0), erstellen);
    }
    liste.Zuruecksetzen();
    return indizes;
}
