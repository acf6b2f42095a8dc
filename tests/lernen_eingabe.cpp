// SPDX-License-Identifier: GPL-3.0-or-later
// The entry window: its locked and open states, the keyboard flow and what a save stores.
#include "lernen_umgebung.h"

#include "trainer/uLernHilfen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <vector>

namespace {

// Drives the entry window by focus, keys and clicks, and checks what a save stores. The window
// opens locked except for the subject box; a subject unlocks the rest, a save adds an entry,
// raises the counter, empties both texts and returns the focus to the known text, so that the next
// word can follow at once. Tippen and Taste act on whatever has the focus, so these tests depend
// on each step leaving the focus where the next one expects it. Hiding and showing the window
// again starts a new round with a fresh counter and fresh lists.
class EingabeTest : public LernFensterTest {
protected:
    // The subject box must be usable in both states, since it is the way out of the locked one;
    // the other four controls follow the flag together.
    void ErwarteOffen(bool offen) {
        EXPECT_TRUE(frmEingabe->cbbFach->isEnabled());
        EXPECT_EQ(frmEingabe->cbbKategorie->isEnabled(), offen);
        EXPECT_EQ(frmEingabe->mmoBekannt->isEnabled(), offen);
        EXPECT_EQ(frmEingabe->mmoFremd->isEnabled(), offen);
        EXPECT_EQ(frmEingabe->btnSpeichern->isEnabled(), offen);
    }

    // Returns only the items of the box. A prompt or typed text in the edit field is not among
    // them.
    static QStringList Liste(const QComboBox& box) {
        QStringList texte;
        for (int i = 0; i < box.count(); ++i)
            texte << box.itemText(i);
        return texte;
    }
};

TEST_F(EingabeTest, OeffnenSperrtAllesAusserDemFach) {
    Hinzufuegen("Englisch", "Nomen", "Haus", "house");
    Hinzufuegen("Latein", "Verben", "gehen", "ire");
    // This entry repeats a subject and a category already present, so the lists below show that
    // each value is offered once.
    Hinzufuegen("Englisch", "Verben", "sehen", "see");
    Zeigen(*frmEingabe);
    EXPECT_EQ(frmEingabe->cbbFach->currentText(), QStringLiteral("Bitte Fach wählen"));
    EXPECT_EQ(frmEingabe->cbbKategorie->currentText(), QStringLiteral("Bitte Kategorie wählen"));
    EXPECT_EQ(Liste(*frmEingabe->cbbFach), QStringList({"Englisch", "Latein"}));
    EXPECT_EQ(Liste(*frmEingabe->cbbKategorie), QStringList({"Nomen", "Verben"}));
    EXPECT_EQ(frmEingabe->lblZaehler->text(), QStringLiteral("(0)"));
    EXPECT_TRUE(frmEingabe->mmoBekannt->toPlainText().isEmpty());
    EXPECT_TRUE(frmEingabe->mmoFremd->toPlainText().isEmpty());
    // An editable QComboBox is the focus proxy of its line edit, so the box itself is reported as
    // having the focus.
    EXPECT_EQ(QApplication::focusWidget(), frmEingabe->cbbFach);
    // The prompt in the subject box does not count as a subject: the box shows text, yet the rest
    // stays locked.
    ErwarteOffen(false);
}

TEST_F(EingabeTest, LeeresFachSperrtUndBehaeltDieTexte) {
    Zeigen(*frmEingabe);
    EXPECT_EQ(frmEingabe->cbbFach->count(), 0);
    // A single blank already counts as a subject; only an empty text locks the window.
    frmEingabe->cbbFach->setEditText(QStringLiteral(" "));
    ErwarteOffen(true);
    frmEingabe->mmoBekannt->setPlainText(QStringLiteral("Haus"));
    frmEingabe->mmoFremd->setPlainText(QStringLiteral("house"));
    frmEingabe->cbbFach->setEditText(QString());
    ErwarteOffen(false);
    // Locking only disables the fields. Their contents stay and can be used again once a subject
    // is typed.
    EXPECT_EQ(frmEingabe->mmoBekannt->toPlainText(), QStringLiteral("Haus"));
    frmEingabe->cbbFach->setEditText(QStringLiteral("E"));
    ErwarteOffen(true);
    EXPECT_EQ(frmEingabe->mmoFremd->toPlainText(), QStringLiteral("house"));
}

TEST_F(EingabeTest, DreiWoerterNurMitDerTastatur) {
    Zeigen(*frmEingabe);
    Tippen(QStringLiteral("Französisch"));
    // The typed text replaces the prompt completely, although the test never clears the box.
    EXPECT_EQ(frmEingabe->cbbFach->currentText(), QStringLiteral("Französisch"));
    ErwarteOffen(true);
    Taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frmEingabe->cbbKategorie);
    // Entering the category box removes its prompt, so typing starts in an empty field.
    EXPECT_TRUE(frmEingabe->cbbKategorie->currentText().isEmpty());
    Tippen(QStringLiteral("Verben"));
    Taste(Qt::Key_Tab);

    const std::vector<std::pair<QString, QString>> woerter = {
        {QStringLiteral("gehen"), QStringLiteral("aller")},
        {QStringLiteral("mögen"), QStringLiteral("aimer")},
        {QStringLiteral("ändern"), QStringLiteral("changer à")},
    };
    // Counts the saves, gives the expected counter text and picks the key for the button: Return
    // for the first and third word, Space for the second.
    int gespeichert = 0;
    for (const auto& [bekannt, fremd] : woerter) {
        SCOPED_TRACE(bekannt.toStdString());
        // After a save the focus must be back in the known text. This is an ASSERT because the
        // following keys would otherwise go into another control and blur the cause.
        ASSERT_EQ(QApplication::focusWidget(), frmEingabe->mmoBekannt);
        Tippen(bekannt);
        Taste(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), frmEingabe->mmoFremd);
        Tippen(fremd);
        Taste(Qt::Key_Tab);
        EXPECT_EQ(frmEingabe->mmoFremd->toPlainText(), fremd); // the Tab is not typed
        ASSERT_EQ(QApplication::focusWidget(), frmEingabe->btnSpeichern);
        Taste(gespeichert % 2 ? Qt::Key_Space : Qt::Key_Return);
        ++gespeichert;
        EXPECT_EQ(frmEingabe->lblZaehler->text(), QStringLiteral("(%1)").arg(gespeichert));
        EXPECT_TRUE(frmEingabe->mmoBekannt->toPlainText().isEmpty());
        EXPECT_TRUE(frmEingabe->mmoFremd->toPlainText().isEmpty());
        EXPECT_EQ(frmEingabe->cbbFach->currentText(), QStringLiteral("Französisch"));
        EXPECT_EQ(frmEingabe->cbbKategorie->currentText(), QStringLiteral("Verben"));
    }
    EXPECT_TRUE(Skript->Meldungen.empty());
    for (const auto& [bekannt, fremd] : woerter) {
        auto vokabel = Gespeichert(bekannt.toStdString());
        ASSERT_NE(vokabel, nullptr);
        EXPECT_EQ(vokabel->Fremd, fremd.toStdString());
        EXPECT_EQ(vokabel->Fach, "Französisch");
        EXPECT_EQ(vokabel->Kategorie, "Verben");
        // A new entry starts in box 1 and is due on the day it is created.
        EXPECT_EQ(vokabel->Kartei, 1);
        EXPECT_EQ(vokabel->Erstellungsdatum, TestHeute);
        EXPECT_EQ(vokabel->Abfragedatum, TestHeute);
    }
    // Lists are not refreshed after a save; the new subject is offered from the next opening on.
    EXPECT_EQ(frmEingabe->cbbFach->count(), 0);
    frmEingabe->hide();
    // Showing the window again resets the counter, reloads the lists and locks the fields.
    Zeigen(*frmEingabe);
    EXPECT_EQ(frmEingabe->lblZaehler->text(), QStringLiteral("(0)"));
    EXPECT_EQ(Liste(*frmEingabe->cbbFach), QStringList({"Französisch"}));
    ErwarteOffen(false);
}

// Picking a subject from the open list, unlike typing one, moves the focus straight on to the
// category and clears its prompt.
TEST_F(EingabeTest, FachAusDerListeFuehrtZurKategorie) {
    Hinzufuegen("Englisch", "Nomen", "Haus", "house");
    Hinzufuegen("Latein", "Verben", "gehen", "ire");
    // Picked in the open list with the mouse and with the keyboard.
    const std::vector<std::pair<const char*, std::function<void(QAbstractItemView&)>>> wahlen = {
        {"Maus",
         [](QAbstractItemView& liste) {
             // Row 1 is Latein, the second subject added. The click goes to the viewport, because
             // a Qt item view receives its mouse events there.
             const QPoint stelle = liste.visualRect(liste.model()->index(1, 0)).center();
             QTest::mouseMove(liste.viewport(), stelle);
             QTest::mouseClick(liste.viewport(), Qt::LeftButton, Qt::NoModifier, stelle);
         }},
        {"Tastatur",
         [](QAbstractItemView& liste) {
             // Starts on row 0 so that one Down reaches row 1, Latein, and Return accepts it; both
             // ways of choosing therefore end with the same subject.
             liste.setCurrentIndex(liste.model()->index(0, 0));
             QTest::keyClick(&liste, Qt::Key_Down);
             QTest::keyClick(&liste, Qt::Key_Return);
         }},
    };
    for (const auto& [name, waehlen] : wahlen) {
        SCOPED_TRACE(name);
        Zeigen(*frmEingabe);
        frmEingabe->cbbFach->showPopup();
        QAbstractItemView& liste = *frmEingabe->cbbFach->view();
        // The open list is a top-level window of its own and has to be on screen before it gets
        // mouse or key events.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(liste.window()));
        waehlen(liste);
        EXPECT_FALSE(liste.isVisible());
        EXPECT_EQ(frmEingabe->cbbFach->currentText(), QStringLiteral("Latein"));
        ErwarteOffen(true);
        EXPECT_EQ(QApplication::focusWidget(), frmEingabe->cbbKategorie);
        EXPECT_TRUE(frmEingabe->cbbKategorie->currentText().isEmpty());
        frmEingabe->hide();
    }
}

TEST_F(EingabeTest, GetipptesFachAusDerListeBleibtGetippt) {
    // A typed text that equals a listed subject is still typed: leaving the box by a click into the known
    // text, or Return, does not jump to the category.
    Hinzufuegen("Englisch", "Nomen", "Haus", "house");
    Hinzufuegen("Latein", "Verben", "gehen", "ire");
    for (const bool perKlick : {true, false}) {
        SCOPED_TRACE(perKlick ? "Klick" : "Return");
        Zeigen(*frmEingabe);
        Tippen(QStringLiteral("Latein"));
        // Return leaves the focus in the subject box; only the click moves it, and then to the
        // text that was clicked.
        QWidget* erwartet = frmEingabe->cbbFach;
        if (perKlick) {
            QTest::mouseClick(frmEingabe->mmoBekannt->viewport(), Qt::LeftButton);
            erwartet = frmEingabe->mmoBekannt;
        } else {
            Taste(Qt::Key_Return);
        }
        EXPECT_EQ(QApplication::focusWidget(), erwartet);
        EXPECT_EQ(frmEingabe->cbbFach->currentText(), QStringLiteral("Latein"));
        // The prompt is still there because the category box was never entered.
        EXPECT_EQ(frmEingabe->cbbKategorie->currentText(), QStringLiteral("Bitte Kategorie wählen"));
        ErwarteOffen(true);
        if (perKlick) {
            Tippen(QStringLiteral("Haus"));
            EXPECT_EQ(frmEingabe->mmoBekannt->toPlainText(), QStringLiteral("Haus"));
        }
        frmEingabe->hide();
    }
}

TEST_F(EingabeTest, WasGespeichertWird) {
    // Describes one attempt to save. KategorieGespeichert matters only where Gespeichert is true;
    // the rejected cases leave it empty.
    struct TFall {
        const char* Name;
        QString Kategorie; // empty: the category box is never entered
        QString Bekannt;
        QString Fremd;
        bool Gespeichert;
        std::string KategorieGespeichert;
    };
    // Only an empty text is a missing one: three blanks are stored as they are, and an untouched
    // category box stores its prompt as the category.
    const std::vector<TFall> faelle = {
        {"prompt kept", QString(), "Haus", "house", true, "Bitte Kategorie wählen"},
        {"blanks only", "Nomen", "   ", "house", true, "Nomen"},
        {"known text missing", "Nomen", "", "house", false, ""},
        {"foreign text missing", "Nomen", "Haus", "", false, ""},
        {"category emptied", "\x01", "Haus", "house", false, ""},
        {"two lines", "Nomen", "eins\nzwei", "one", true, "Nomen"},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        Zeigen(*frmEingabe);
        frmEingabe->cbbFach->setEditText(QStringLiteral("Englisch"));
        // The "\x01" mark stands for a box emptied by the user, since an empty Kategorie already
        // means that the box is left alone.
        if (fall.Kategorie == QStringLiteral("\x01"))
            frmEingabe->cbbKategorie->setEditText(QString());
        else if (!fall.Kategorie.isEmpty())
            frmEingabe->cbbKategorie->setEditText(fall.Kategorie);
        frmEingabe->mmoBekannt->setPlainText(fall.Bekannt);
        frmEingabe->mmoFremd->setPlainText(fall.Fremd);
        // Cleared for each case, so that the size of 1 expected below counts only the message of
        // this click.
        Skript->Meldungen.clear();
        QTest::mouseClick(frmEingabe->btnSpeichern, Qt::LeftButton);
        // Read after the click and used only for the rejected cases; after a successful save the
        // field is already empty.
        const std::string bekannt = MemoText(*frmEingabe->mmoBekannt);
        if (fall.Gespeichert) {
            EXPECT_TRUE(Skript->Meldungen.empty());
            EXPECT_EQ(frmEingabe->lblZaehler->text(), QStringLiteral("(1)"));
            std::string erwartet = fall.Bekannt.toStdString();
            // Line breaks are stored as CR LF, so the lookup by known text needs that form.
            if (erwartet == "eins\nzwei")
                erwartet = "eins\r\nzwei";
            auto vokabel = Gespeichert(erwartet);
            ASSERT_NE(vokabel, nullptr);
            EXPECT_EQ(vokabel->Kategorie, fall.KategorieGespeichert);
            EXPECT_EQ(QApplication::focusWidget(), frmEingabe->mmoBekannt);
        } else {
            ASSERT_EQ(Skript->Meldungen.size(), 1u);
            const TMeldungsAufruf& meldung = Skript->Meldungen[0];
            EXPECT_EQ(meldung.Text,
                      QStringLiteral("Es fehlen einige Angaben. Bitte überprüfen Sie ob sie alle "
                                     "Felder ausgefüllt haben."));
            EXPECT_EQ(meldung.Titel, QStringLiteral("Fehlende Angaben"));
            EXPECT_EQ(meldung.Symbol, TSymbol::Fehler);
            EXPECT_EQ(meldung.Knoepfe, TKnoepfe::OK);
            EXPECT_EQ(frmEingabe->lblZaehler->text(), QStringLiteral("(0)"));
            EXPECT_EQ(bekannt, fall.Bekannt.toStdString()); // the texts stay
        }
        frmEingabe->hide();
    }
    // Of the six cases three are stored: the kept prompt, the blanks and the two lines. A rejected
    // case that left a row behind would raise the number.
    EXPECT_EQ(DB->GibAnzahl("SELECT * FROM <benutzer>"), 3);
}

// Saving does not look for duplicates: the same word gives two rows and counts twice. Subject and
// category are set once before the loop because a save keeps them.
TEST_F(EingabeTest, GleichesWortZweimal) {
    Zeigen(*frmEingabe);
    frmEingabe->cbbFach->setEditText(QStringLiteral("Englisch"));
    frmEingabe->cbbKategorie->setEditText(QStringLiteral("Nomen"));
    for (int i = 0; i < 2; ++i) {
        frmEingabe->mmoBekannt->setPlainText(QStringLiteral("Haus"));
        frmEingabe->mmoFremd->setPlainText(QStringLiteral("house"));
        QTest::mouseClick(frmEingabe->btnSpeichern, Qt::LeftButton);
    }
    EXPECT_EQ(frmEingabe->lblZaehler->text(), QStringLiteral("(2)"));
    EXPECT_EQ(DB->GibAnzahl("SELECT * FROM <benutzer> WHERE Bekannt = 'Haus'"), 2);
}

TEST_F(EingabeTest, ReturnImFachSchliesstNichts) {
    Zeigen(*frmEingabe);
    Tippen(QStringLiteral("Englisch"));
    // Return in the subject box must not press a button or close the window. It must not add the
    // typed text to the list either, which an editable QComboBox does by default.
    Taste(Qt::Key_Return);
    EXPECT_TRUE(frmEingabe->isVisible());
    EXPECT_EQ(frmEingabe->cbbFach->count(), 0);
    EXPECT_EQ(DB->GibAnzahl("SELECT * FROM <benutzer>"), 0);
    QTest::mouseClick(frmEingabe->btnZuruck, Qt::LeftButton);
    EXPECT_FALSE(frmEingabe->isVisible());
}

// Neither completion nor a change of case may touch the typed subject: "Eng" does not become
// "Englisch", and "latein" stays in lower case although "Latein" is listed.
TEST_F(EingabeTest, FachBleibtWieGetippt) {
    Hinzufuegen("Englisch", "Nomen", "Haus", "house");
    Hinzufuegen("Latein", "Verben", "gehen", "ire");
    const std::vector<std::pair<QString, Qt::Key>> faelle = {
        {QStringLiteral("Eng"), Qt::Key_Return},    {QStringLiteral("Eng"), Qt::Key_Tab},
        {QStringLiteral("latein"), Qt::Key_Return}, {QStringLiteral("latein"), Qt::Key_Tab},
        {QStringLiteral("LATEIN"), Qt::Key_Enter},
    };
    for (const auto& [getippt, taste] : faelle) {
        SCOPED_TRACE(getippt.toStdString() + " " + std::to_string(taste));
        Zeigen(*frmEingabe);
        Tippen(getippt);
        // Checked before and after the key, since a completion could alter the text while typing
        // as well as on leaving the box.
        EXPECT_EQ(frmEingabe->cbbFach->currentText().toStdString(), getippt.toStdString());
        Taste(taste);
        EXPECT_EQ(frmEingabe->cbbFach->currentText().toStdString(), getippt.toStdString());
        // An index of -1 means that the box has not tied the typed text to a listed item.
        EXPECT_EQ(frmEingabe->cbbFach->currentIndex(), -1);
        frmEingabe->hide();
    }
}

} // namespace
