// SPDX-License-Identifier: GPL-3.0-or-later
// A store call that fails behind a button, clicked with the mouse as a user would: the error report shows
// SQLite's message, OK returns to the window, and the error never travels through Qt's event delivery
// (which the sanitizer run would see as leaked event copies, with no suppression for them).
#include "tests/support/uFensterTest.h"
#include "trainer/uBenutzerWahl.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

namespace {

class FehlerberichtTest : public FensterTest {
protected:
    // The registry is gone behind the program's back, as another program or a damaged file may do.
    void RegistryEntfernen() {
        sqlite3* verbindung = nullptr;
        ASSERT_EQ(sqlite3_open(DB->Datenbankpfad.c_str(), &verbindung), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(verbindung, "DROP TABLE \"Benutzer\"", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(verbindung);
    }
};

TEST_F(FehlerberichtTest, StoreFehlerHinterKnopfErreichtDenBerichtUndDasFensterLebtWeiter) {
    Programm->Erzeugen();
    TfrmBenutzerWahl& anmeldung = *Fenster().frmBenutzerWahl;
    anmeldung.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anmeldung));
    EreignisseAbarbeiten();
    ASSERT_TRUE(Skript->Fehlerberichte.empty());

    anmeldung.cbbBenutzer->setEditText(QStringLiteral("Neu"));
    RegistryEntfernen();
    // "Benutzer anlegen", answered "Ja", writes into the registry in the handler of the click.
    Skript->Antworten.push_back(TAntwort::Ja);
    QTest::mouseClick(anmeldung.btnNeu, Qt::LeftButton);
    ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
    EXPECT_TRUE(Skript->Fehlerberichte.back().startsWith(QStringLiteral("no such table: Benutzer.\n\n")))
        << Skript->Fehlerberichte.back().toStdString();

    // The window goes on: the next click is handled, and reports again.
    Skript->Antworten.push_back(TAntwort::Ja);
    QTest::mouseClick(anmeldung.btnNeu, Qt::LeftButton);
    EXPECT_EQ(Skript->Fehlerberichte.size(), 2u);
    EXPECT_TRUE(anmeldung.isVisible());
}

} // namespace
