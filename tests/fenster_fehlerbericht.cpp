// SPDX-License-Identifier: GPL-3.0-or-later
// A store call that fails behind a button, clicked with the mouse as a user would: the error report shows
// SQLite's message, OK returns to the window, and the error never travels through Qt's event delivery
// (which the sanitizer run would see as leaked event copies, with no suppression for them).
#include "tests/support/uFensterTest.h"
#include "trainer/uMain.h"

#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

namespace {

class FehlerberichtTest : public FensterTest {
protected:
    // The user's table is gone behind the program's back, as another program or a damaged file may do.
    void TabelleEntfernen() {
        sqlite3* verbindung = nullptr;
        ASSERT_EQ(sqlite3_open(DB->Datenbankpfad.c_str(), &verbindung), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(verbindung, "DROP TABLE \"vok_Anna\"", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(verbindung);
    }
};

TEST_F(FehlerberichtTest, StoreFehlerHinterKnopfErreichtDenBerichtUndDasFensterLebtWeiter) {
    Programm->Erzeugen();
    Sitzung().Angemeldet = true;
    TfrmMain& haupt = *Fenster().frmMain;
    haupt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&haupt));
    EreignisseAbarbeiten();
    ASSERT_TRUE(Skript->Fehlerberichte.empty());

    TabelleEntfernen();
    // "Eingabe" opens the entry window (scripted: closed at once) and then counts what is due.
    QTest::mouseClick(haupt.btnEingabe, Qt::LeftButton);
    ASSERT_FALSE(Skript->Fehlerberichte.empty());
    EXPECT_TRUE(Skript->Fehlerberichte.back().startsWith(QStringLiteral("no such table: vok_Anna.\n\n")))
        << Skript->Fehlerberichte.back().toStdString();

    // The window goes on: the next click is handled, and reports again.
    const std::size_t berichte = Skript->Fehlerberichte.size();
    QTest::mouseClick(haupt.btnEingabe, Qt::LeftButton);
    EXPECT_GT(Skript->Fehlerberichte.size(), berichte);
    EXPECT_TRUE(haupt.isVisible());
}

} // namespace
