// SPDX-License-Identifier: GPL-3.0-or-later
// The entry with its card-box and due-date rules, the list helpers, templates and quoting.
#include "store/uUtils.h"
#include "store/uVokabeln.h"
#include "tests/support/uTestUmgebung.h"

#include <set>

namespace {

// Checks the rules by which an entry changes its box and gets its due date, then the list helpers,
// the placeholder templates and SQL quoting. The due date is today plus the interval of the box,
// where box k uses element k-1 of KarteiAbstaende; TTestUmgebung holds today at TestHeute. Entries
// from Neu point to the fixture's settings without owning them, so they must not outlive the
// fixture. The list tests do without settings and pass a null pointer.
struct VokabelTest : ::testing::Test {
    TTestUmgebung Umgebung;
    TEinstellungen Einstellungen{"/x/Lernquirl"};
    VokabelTest() { Einstellungen.KarteiAbstaende = {0, 3, 10, 30, 90, 0}; }
    TVokabel Neu() { return TVokabel(5, "Englisch", "Tiere", "Hund", "dog", &Einstellungen); }
};

// Only subject and category vary. Null settings are enough here because none of the list tests
// computes a due date.
TVokabelListe Liste(std::initializer_list<std::pair<const char*, const char*>> faecher) {
    TVokabelListe liste;
    for (const auto& [fach, kategorie] : faecher)
        liste.push_back(std::make_unique<TVokabel>(0, fach, kategorie, "b", "f", 1, 0, 0, nullptr));
    return liste;
}

} // namespace

// The short constructor starts in box 1, created and due today. The full one takes its values
// unchecked: box 9 stays, although SetKartei accepts only 1 to 6.
TEST_F(VokabelTest, store_Konstruktoren) {
    const TVokabel neu = Neu();
    EXPECT_EQ(neu.VokNr, 5);
    EXPECT_EQ(neu.Kartei, 1);
    EXPECT_EQ(neu.Erstellungsdatum, TestHeute);
    EXPECT_EQ(neu.Abfragedatum, TestHeute);
    EXPECT_EQ(neu.Einstellungen, &Einstellungen);
    const TVokabel voll(0, "F", "K", "B", "Fr", 9, 100.5, 200, nullptr);
    EXPECT_EQ(voll.Kartei, 9);
    EXPECT_EQ(voll.Erstellungsdatum, 100.5);
    EXPECT_EQ(voll.Abfragedatum, 200);
    EXPECT_EQ(voll.Einstellungen, nullptr);
}

TEST_F(VokabelTest, store_SetKarteiMitBerechnung) {
    const struct {
        int Kartei;
        double Abfragedatum;
    } faelle[] = {{1, TestHeute},      {2, TestHeute + 3},  {3, TestHeute + 10},
                  {4, TestHeute + 30}, {5, TestHeute + 90}, {6, TestHeute}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Kartei);
        TVokabel v = Neu();
        // A new entry is already due today, which is also the result for boxes 1 and 6. Starting
        // from another date shows that it was really computed.
        v.Abfragedatum = 1;
        v.SetKartei(fall.Kartei);
        EXPECT_EQ(v.Kartei, fall.Kartei);
        EXPECT_EQ(v.Abfragedatum, fall.Abfragedatum);
    }
}

TEST_F(VokabelTest, store_SetKarteiAusserhalbAendertNichts) {
    for (int kartei : {0, 7, -1}) {
        SCOPED_TRACE(kartei);
        TVokabel v = Neu();
        // Values that differ from a new entry's, so that a partial change before the throw would
        // show.
        v.Kartei = 4;
        v.Abfragedatum = 123;
        try {
            v.SetKartei(kartei);
            FAIL() << "no error";
        } catch (const std::runtime_error& fehler) {
            EXPECT_STREQ(fehler.what(), "Falscher Wertebereich");
        }
        EXPECT_EQ(v.Kartei, 4);
        EXPECT_EQ(v.Abfragedatum, 123);
    }
}

TEST_F(VokabelTest, store_SetKarteiOhneBerechnung) {
    TVokabel v = Neu();
    v.Abfragedatum = 123;
    // With false the box changes and the due date stays as it was.
    v.SetKartei(3, false);
    EXPECT_EQ(v.Kartei, 3);
    EXPECT_EQ(v.Abfragedatum, 123);
    // Without settings only the box can change.
    TVokabel ohne(0, "F", "K", "B", "Fr", 2, 1, 1, nullptr);
    ohne.SetKartei(4, false);
    EXPECT_EQ(ohne.Kartei, 4);
    // Box 5 is valid, but there are no settings to take an interval from. The error comes before
    // any change, so the box is still 4 afterwards.
    EXPECT_THROW(ohne.SetKartei(5), std::runtime_error);
    EXPECT_EQ(ohne.Kartei, 4);
    EXPECT_EQ(ohne.Abfragedatum, 1);
}

TEST_F(VokabelTest, store_AbfragedatumMitEigenenAbstaenden) {
    TEinstellungen andere("/x/Lernquirl");
    andere.KarteiAbstaende = {1, 2, 4, 8, 16, 32};
    TVokabel v = Neu();
    v.Kartei = 5;
    // The settings passed in count, not the entry's own: box 5 gives 16 days here, where the
    // fixture's settings would give 90.
    v.AbfragedatumBerechnen(andere);
    EXPECT_EQ(v.Abfragedatum, TestHeute + 16);
    v.Kartei = 9; // as stored by an import; no interval
    // Box 9 lies beyond the six intervals, so nothing is added to today.
    v.AbfragedatumBerechnen(andere);
    EXPECT_EQ(v.Abfragedatum, TestHeute);
}

TEST(store_listen, FaecherUndKategorienInReihenfolgeDesAuftretens) {
    // Names are compared exactly, so "englisch" is a second subject, and the empty name counts as
    // a value of its own.
    const TVokabelListe liste = Liste({{"Englisch", "A"}, {"englisch", ""}, {"Englisch", "A"}, {"", "B"}});
    EXPECT_EQ(FaecherErmitteln(liste), (TStringArray{"Englisch", "englisch", ""}));
    EXPECT_EQ(KategorienErmitteln(liste), (TStringArray{"A", "", "B"}));
    EXPECT_TRUE(FaecherErmitteln({}).empty());
}

TEST(store_listen, IstInListeExakt) {
    const TStringArray liste{"Englisch", "", "Äpfel"};
    EXPECT_TRUE(IstInListe("Englisch", liste));
    EXPECT_TRUE(IstInListe("", liste));
    EXPECT_TRUE(IstInListe("Äpfel", liste));
    EXPECT_FALSE(IstInListe("englisch", liste));
    EXPECT_FALSE(IstInListe("Englisch ", liste));
    EXPECT_FALSE(IstInListe("x", {}));
}

TEST(store_listen, MischenUndFreigeben) {
    TVokabelListe leer;
    VokabelnMischen(leer);
    EXPECT_TRUE(leer.empty());

    TVokabelListe eine = Liste({{"A", "a"}});
    // The list holds owning pointers, so shuffling moves the pointers while each entry keeps its
    // address.
    TVokabel* einzige = eine[0].get();
    VokabelnMischen(eine);
    ASSERT_EQ(eine.size(), 1u);
    EXPECT_EQ(eine[0].get(), einzige);

    // A fixed seed makes the run repeatable, so the count of orders below cannot fail by chance.
    ZufallInitialisieren(7);
    TVokabelListe viele = Liste({{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}});
    // Comparing addresses before and after reveals an entry that was lost or replaced.
    std::set<TVokabel*> vorher, nachher;
    for (auto& v : viele)
        vorher.insert(v.get());
    std::set<std::string> reihenfolgen;
    for (int i = 0; i < 50; ++i) {
        VokabelnMischen(viele);
        std::string folge;
        for (auto& v : viele)
            folge += v->Fach;
        // The one-digit subjects spell out the order, such as "352146". Six entries have 720
        // orders, so 50 good shuffles rarely repeat one.
        reihenfolgen.insert(folge);
    }
    for (auto& v : viele)
        nachher.insert(v.get());
    EXPECT_EQ(vorher, nachher); // the same entries
    EXPECT_GT(reihenfolgen.size(), 20u);

    VokabelListeFreigeben(viele);
    EXPECT_TRUE(viele.empty());
}

TEST(store_vorlagen, NurDasErsteVorkommen) {
    TTestUmgebung umgebung;
    EXPECT_EQ(DatumEinsetzen("a <= <datumStr> AND b = <datumStr>"), "a <= 45292 AND b = <datumStr>");
    EXPECT_EQ(DatumEinsetzen("ohne Platzhalter <DATUMSTR>"), "ohne Platzhalter <DATUMSTR>");
    // Placeholders inside single or double quotes are passed over, so the first one outside them
    // is replaced, here the third.
    EXPECT_EQ(DatumEinsetzen("Fach = '<datumStr>' AND \"<datumStr>\" < <datumStr>"),
              "Fach = '<datumStr>' AND \"<datumStr>\" < 45292");
    // A doubled quote does not end the literal, so the first <x> is still inside it.
    EXPECT_EQ(PlatzhalterErsetzen("'O''<x>' <x> <x>", "<x>", "1"), "'O''<x>' 1 <x>");
    // An unclosed quote reaches to the end of the text, and nothing is replaced.
    EXPECT_EQ(PlatzhalterErsetzen("'offen <x>", "<x>", "1"), "'offen <x>");
    EXPECT_EQ(ErstesErsetzen("<x><x>", "<x>", "1"), "1<x>");
    // Unlike PlatzhalterErsetzen, this one pays no heed to quotes.
    EXPECT_EQ(ErstesErsetzen("'<x>' <x>", "<x>", "1"), "'1' <x>");
    EXPECT_EQ(ErstesErsetzen("abc", "", "1"), "abc");
    // The inserted text is not searched again, so a replacement may contain the search text.
    EXPECT_EQ(ErstesErsetzen("<x>", "<x>", "<x><x>"), "<x><x>");
}

TEST(store_vorlagen, Quotierung) {
    EXPECT_EQ(SqlText("O'Brien"), "'O''Brien'");
    EXPECT_EQ(SqlText(""), "''");
    // Each of the two quotes is doubled, and the enclosing pair makes six.
    EXPECT_EQ(SqlText("''"), "''''''");
    EXPECT_EQ(SqlBezeichner("vok_Zoe"), "\"vok_Zoe\"");
    EXPECT_EQ(SqlBezeichner("vok_a\"b"), "\"vok_a\"\"b\"");
}
