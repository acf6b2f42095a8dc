// SPDX-License-Identifier: GPL-3.0-or-later
// What the store counts and lists without reading the entries, against the full queries of the windows run
// on the same collection without indexes: the due count, the six boxes, the distinct subjects and
// categories in the order of their first entry, and the keys a review holds with the entries it reads.
#include "store_sammlung.h"

#include "store/uTeilLesen.h"
#include "store/uUtils.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The templates the windows build: all entries, due ones, due ones of a subject, and vocabulary tests.
const std::vector<std::string> Vorlagen = {
    AlleVorlage,
    FaelligVorlage,
    "SELECT * FROM <benutzer> WHERE Abfragedatum <= <datumStr> AND Fach LIKE 'Englisch' AND Kartei < 6",
    "SELECT * FROM <benutzer> WHERE Abfragedatum <= <datumStr> AND Fach LIKE 'a_b' AND Kartei < 6",
    "SELECT * FROM <benutzer> WHERE Abfragedatum <= <datumStr> AND Fach LIKE 'Fach''s' AND Kartei < 6",
    "SELECT * FROM <benutzer> WHERE Abfragedatum <= <datumStr> AND Fach LIKE '' AND Kartei < 6",
    "SELECT * FROM <benutzer> WHERE Fach LIKE 'ökonomie'",
    "SELECT * FROM <benutzer> WHERE Kategorie LIKE 'Mac''s'",
    "SELECT * FROM <benutzer> WHERE Kategorie LIKE '%x'",
    "SELECT * FROM <benutzer> WHERE Fach LIKE 'englisch' AND Kategorie LIKE 'nomen'",
    "SELECT * FROM <benutzer> WHERE Erstellungsdatum >= 45282 AND Erstellungsdatum <= 45287",
    "SELECT * FROM <benutzer> WHERE Erstellungsdatum >= 45290 AND Erstellungsdatum <= 45280",
};

class AuswahlTest : public SammlungTest {};

TEST_F(AuswahlTest, ZahlenUndListenWieDieVolleAbfrage) {
    for (const std::string& vorlage : Vorlagen) {
        SCOPED_TRACE(vorlage);
        EXPECT_EQ(DB->GibAnzahl(vorlage), static_cast<int64_t>(Referenz().GibVokabeln(vorlage).size()));
        for (TFeld feld : {feFach, feKategorie}) {
            const auto erwartet = Verschiedene(ReferenzFeld(vorlage, feld));
            EXPECT_EQ(DB->GibVerschiedene(feld, vorlage), erwartet) << Feldnamen[feld];
            // Without indexes (a file that could not take them) the same, by a pass over the table.
            EXPECT_EQ(Referenz().GibVerschiedene(feld, vorlage), erwartet) << Feldnamen[feld];
        }
        // A review's keys in the order the entries came (in one piece and in parts at once), and each entry
        // read alone as it was read there.
        uTeilLesen::AbSchluesseln = 1;
        EXPECT_EQ(DB->GibSchluessel(vorlage), ReferenzNummern(vorlage));
        uTeilLesen::AbSchluesseln = uTeilLesen::StandardAbSchluesseln;
        const std::vector<int32_t> schluessel = DB->GibSchluessel(vorlage);
        EXPECT_EQ(schluessel, ReferenzNummern(vorlage));
        const TVokabelListe referenz = Referenz().GibVokabeln(vorlage);
        for (std::size_t i = 0; i < std::min(schluessel.size(), referenz.size()); ++i)
            EXPECT_EQ(ZeilenText(*DB->GibVokabel(schluessel[i])), ZeilenText(*referenz[i]));
    }
    EXPECT_EQ(DB->GibVokabel(999), nullptr);
    EXPECT_EQ(DB->GibFaecherUndKategorien(),
              std::make_pair(Verschiedene(ReferenzFeld(AlleVorlage, feFach)),
                             Verschiedene(ReferenzFeld(AlleVorlage, feKategorie))));
    // The lists of all entries keep ties, case, NULL read as empty and umlauts after the letter z apart.
    EXPECT_EQ(DB->GibVerschiedene(feFach), (TStringArray{"Englisch", "Latein", "englisch", "Ökonomie", "",
                                                         "Fach's", "a_b", "ÄÖÜ", "aXb"}));
    EXPECT_EQ(DB->GibVerschiedene(feKategorie),
              (TStringArray{"Nomen", "Verben", "Begriffe", "", "Mac's", "%x", "Adjektive", "nomen"}));
}

TEST_F(AuswahlTest, FaelligeGezaehltAufDerKleinerenSeite) {
    // Values no window writes: a box and a date that are texts, a date that is NULL.
    Ausfuehren("INSERT INTO \"vok_Anna\" (Fach, Kartei, Abfragedatum) VALUES ('t', 'x', 45000)");
    Ausfuehren("INSERT INTO \"vok_Anna\" (Fach, Kartei, Abfragedatum) VALUES ('t', 2, 'morgen')");
    Ausfuehren("INSERT INTO \"vok_Anna\" (Fach, Kartei, Abfragedatum) VALUES ('t', 3, NULL)");
    EXPECT_EQ(DB->GibFaelligeAnzahl(), Referenz().GibAnzahl(FaelligVorlage));
    // Thousands more of one kind each time: nearly all due, then nearly all due later, then learned.
    for (const char* werte : {"1, 45000", "2, 45999", "6, 45000", "NULL, 45000"}) {
        SCOPED_TRACE(werte);
        uSqlite::TVerbindung verbindung(DB->Datenbankpfad);
        verbindung.Ausfuehren("BEGIN");
        for (int i = 0; i < 6000; ++i)
            verbindung.Ausfuehren(std::string("INSERT INTO \"vok_Anna\" (Kartei, Abfragedatum) VALUES (") +
                                  werte + ")");
        verbindung.Ausfuehren("COMMIT");
        ReferenzVerwerfen();
        EXPECT_EQ(DB->GibFaelligeAnzahl(), Referenz().GibAnzahl(FaelligVorlage));
        EXPECT_EQ(DB->GibFaelligeAnzahl(), DB->GibAnzahl(FaelligVorlage));
        EXPECT_EQ(Referenz().GibFaelligeAnzahl(), Referenz().GibAnzahl(FaelligVorlage));
    }
}

TEST_F(AuswahlTest, KarteienWieSechsAbfragen) {
    std::array<int64_t, KarteiAnzahl> erwartet{};
    for (int kartei = 1; kartei <= KarteiAnzahl; ++kartei)
        erwartet[kartei - 1] = static_cast<int64_t>(
            Referenz()
                .GibVokabeln("SELECT * FROM <benutzer> WHERE Kartei = " + std::to_string(kartei))
                .size());
    // In one piece and in parts at once.
    for (const int64_t ab : {int64_t{1} << 30, int64_t{1}}) {
        uTeilLesen::AbSchluesseln = ab;
        EXPECT_EQ(DB->GibKarteiAnzahlen(), erwartet);
        // Box 7, the box 2.5 and the empty box are in none of the six.
        EXPECT_EQ(DB->GibKarteiAnzahlen(), (std::array<int64_t, KarteiAnzahl>{5, 4, 2, 1, 1, 2}));
    }
    uTeilLesen::AbSchluesseln = uTeilLesen::StandardAbSchluesseln;
}

TEST_F(AuswahlTest, OhneZeilenLeer) {
    Ausfuehren("DELETE FROM \"vok_Anna\"");
    EXPECT_EQ(DB->GibAnzahl(FaelligVorlage), 0);
    EXPECT_TRUE(DB->GibVerschiedene(feFach).empty());
    EXPECT_TRUE(DB->GibVerschiedene(feKategorie, FaelligVorlage).empty());
    EXPECT_EQ(DB->GibKarteiAnzahlen(), (std::array<int64_t, KarteiAnzahl>{}));
}

} // namespace
