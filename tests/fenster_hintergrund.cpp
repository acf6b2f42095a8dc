// SPDX-License-Identifier: GPL-3.0-or-later
// The background reader: what it reads arrives on the windows' thread, as the user of the moment; a newer
// job interrupts an older one, whose result never arrives; an error reaches the error report; a reader that
// goes ends the statement it runs.
#include "store/uBenutzer.h"
#include "tests/support/uFensterTest.h"
#include "trainer/uHintergrund.h"

#include <QThread>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Counts without end until it is interrupted.
const std::string Endlos =
    "WITH RECURSIVE zahl(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM zahl) SELECT x FROM zahl";

class HintergrundTest : public FensterTest {
protected:
    void SetUp() override {
        FensterTest::SetUp();
        Hinzufuegen("Englisch", "Nomen", "Haus", "house");
        Hinzufuegen("Englisch", "Nomen", "Baum", "tree");
    }
};

TEST_F(HintergrundTest, ErgebnisKommtImFensterfadenAnUndLiestAlsDerBenutzerDesAuftrags) {
    THintergrundLeser leser(*DB);
    std::vector<int64_t> anzahlen;
    bool imFensterfaden = false;
    auto zaehlen = [](TVokabelDatenbank& db) { return db.GibAnzahl(AlleVorlage); };
    auto merken = [&](int64_t anzahl) {
        anzahlen.push_back(anzahl);
        imFensterfaden = QThread::currentThread() == qApp->thread();
    };
    leser.Lesen(zaehlen, merken);
    EXPECT_TRUE(leser.Beschaeftigt());
    leser.Abwarten();
    EXPECT_FALSE(leser.Beschaeftigt());

    // The next job reads as the user who is current when it is asked for.
    DB->Benutzerdatenbank().BenutzerAnlegen("Ben", "");
    DB->SetBenutzer("Ben");
    leser.Lesen(zaehlen, merken);
    leser.Abwarten();
    EXPECT_EQ(anzahlen, (std::vector<int64_t>{2, 0}));
    EXPECT_TRUE(imFensterfaden);
}

TEST_F(HintergrundTest, NeuererAuftragUnterbrichtDenAelterenDessenErgebnisNieAnkommt) {
    THintergrundLeser leser(*DB);
    std::vector<int64_t> geliefert;
    leser.Lesen([](TVokabelDatenbank& db) { return db.GibAnzahl(Endlos); },
                [&](int64_t anzahl) { geliefert.push_back(-anzahl); });
    QThread::msleep(50); // the endless count has begun
    leser.Lesen([](TVokabelDatenbank& db) { return db.GibAnzahl(AlleVorlage); },
                [&](int64_t anzahl) { geliefert.push_back(anzahl); });
    leser.Abwarten();
    EreignisseAbarbeiten();
    EXPECT_EQ(geliefert, std::vector<int64_t>{2});
    EXPECT_TRUE(Skript->Fehlerberichte.empty()) << "the interrupted job's error is dropped with it";
}

TEST_F(HintergrundTest, FehlerErreichtDenBerichtUndDasEndeBeendetDenLaufendenAuftrag) {
    THintergrundLeser leser(*DB);
    leser.Lesen([](TVokabelDatenbank& db) { return db.GibAnzahl("SELECT * FROM \"gibt_es_nicht\""); },
                [](int64_t) { ADD_FAILURE() << "no result of a failed read"; });
    leser.Abwarten();
    ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
    EXPECT_TRUE(Skript->Fehlerberichte[0].startsWith(QStringLiteral("no such table: gibt_es_nicht")));

    bool angekommen = false;
    auto laufend = std::make_unique<THintergrundLeser>(*DB);
    laufend->Lesen([](TVokabelDatenbank& db) { return db.GibAnzahl(Endlos); },
                   [&](int64_t) { angekommen = true; });
    QThread::msleep(50);
    laufend.reset(); // returns only once the endless count has ended
    EreignisseAbarbeiten();
    EXPECT_FALSE(angekommen);
}

} // namespace
