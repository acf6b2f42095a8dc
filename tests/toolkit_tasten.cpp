// SPDX-License-Identifier: GPL-3.0-or-later
// The keys every window shares: Escape in a window of the toolkit's form type (only what the window allows,
// never a dialog's own closing), and F1 with the one help window and its about page.
#include "toolkit/uDatumFeld.h"
#include "toolkit/uFormular.h"
#include "toolkit/uHilfe.h"
#include "toolkit_boxen.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

// A dialog with a typed field, a date field and its way back, as the program's windows have them.
class TProbe : public TFormular<QDialog> {
public:
    // The controls are placed by hand, 30 pixels apart. The button both counts and closes, so a
    // test can tell a click on it from a window that closed in some other way.
    TProbe() {
        Feld = new QLineEdit(this);
        Datum = new TDatumFeld(this);
        Datum->move(0, 30);
        Zurueck = new QPushButton(QStringLiteral("<= Zurück"), this);
        Zurueck->move(0, 60);
        QObject::connect(Zurueck, &QPushButton::clicked, this, [this] {
            ++Klicks;
            close();
        });
    }
    // Fills the field at show time, after the test has set its Escape rule. This loaded text must
    // not count as typed by the user.
    void FormShow() override {
        ++Gezeigt;
        Feld->setText(QStringLiteral("geladen"));
    }
    using TFormular::EscapeWie;
    using TFormular::FelderGemerkt;

    QLineEdit* Feld;
    TDatumFeld* Datum;
    QPushButton* Zurueck;
    int Klicks = 0;
    int Gezeigt = 0;
};

// Waits until the window is active, because QApplication::focusWidget() gives null without an
// active window and the key presses below go to that widget.
void Zeigen(QWidget& fenster) {
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
}

TEST(toolkit_Escape, TutNurWasDasFensterErlaubtUndVerliertNieGetipptes) {
    struct TFall {
        const char* Name;
        std::function<void(TProbe&)> Regel;  // what the window allows Escape
        std::function<void(TProbe&)> Vorher; // what the user did before Escape
        // Also tells whether the window is closed afterwards: it goes exactly when the button was
        // clicked.
        bool Geklickt;
    } faelle[] = {
        {"no rule: a dialog's own closing is off", [](TProbe&) {}, [](TProbe&) {}, false},
        {"always", [](TProbe& p) { p.EscapeWie(p.Zurueck); }, [](TProbe& p) { p.Feld->setText("x"); }, true},
        {"fields as shown",
         [](TProbe& p) {
             // Set while Feld is still empty. FormShow then puts "geladen" into it, and Escape
             // must still work, so the text to compare with is the one after showing.
             p.EscapeWie(p.Zurueck, {p.Feld, p.Datum});
         },
         [](TProbe&) {}, true},
        {"text typed",
         [](TProbe& p) {
             p.EscapeWie(p.Zurueck, {p.Feld, p.Datum});
         },
         [](TProbe& p) { QTest::keyClicks(p.Feld, "neu"); }, false},
        {"date typed",
         [](TProbe& p) {
             // Feld still holds its loaded text here; the changed date alone is enough to stop
             // Escape.
             p.EscapeWie(p.Zurueck, {p.Feld, p.Datum});
         },
         [](TProbe& p) { QTest::keyClicks(p.Datum->Eingabe(), "3.3.2024"); }, false},
        {"field emptied: no text to lose",
         [](TProbe& p) {
             // The text differs from the loaded one, but an empty field does not hold Escape back.
             p.EscapeWie(p.Zurueck, {p.Feld, p.Datum});
         },
         [](TProbe& p) { p.Feld->clear(); }, true},
        {"typed, then kept", [](TProbe& p) { p.EscapeWie(p.Zurueck, {p.Feld}); },
         [](TProbe& p) {
             p.Feld->setText("gespeichert");
             // Called after the new text is set, so that this text counts as kept and Escape may
             // leave.
             p.FelderGemerkt();
         },
         true},
        {"condition says no",
         [](TProbe& p) { p.EscapeWie(p.Zurueck, std::function<bool()>([] { return false; })); },
         [](TProbe&) {}, false},
        {"button disabled", [](TProbe& p) { p.EscapeWie(p.Zurueck); },
         [](TProbe& p) { p.Zurueck->setEnabled(false); }, false},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        // A new window for each case, so the counters start at 0 and no rule is carried over.
        TProbe probe;
        fall.Regel(probe);
        Zeigen(probe);
        EXPECT_EQ(probe.Gezeigt, 1);
        // Comes after showing and before Vorher, so that Escape is pressed inside the window, as a
        // user would do it.
        probe.Feld->setFocus();
        fall.Vorher(probe);
        // Read after the user's changes and just before Escape, so the last check sees only what
        // Escape itself does to the text.
        const QString text = probe.Feld->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(probe.Klicks, fall.Geklickt ? 1 : 0);
        // In the case without a rule this would fail if QDialog's own handling of Escape still
        // closed the window.
        EXPECT_EQ(probe.isVisible(), !fall.Geklickt);
        EXPECT_EQ(probe.Feld->text(), text);
    }
}

TEST(toolkit_Escape, ImKalenderBleibtDasDatum) {
    TDatumFeld feld;
    feld.SetText(QStringLiteral("24.12.2023"));
    Zeigen(feld);
    // Set before the key that opens the popup, because that key press returns only when the popup
    // is closed.
    BeimNaechstenModal([](QWidget* popup) {
        auto* kalender = popup->findChild<QCalendarWidget*>();
        ASSERT_NE(kalender, nullptr);
        kalender->setSelectedDate(QDate(2024, 2, 29));
        // Sent to the widget with the focus inside the popup. The date selected just before must
        // be dropped, not written.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(feld.Eingabe(), Qt::Key_F4);
    EXPECT_EQ(feld.Text(), QStringLiteral("24.12.2023"));
}

// Two windows, each with its page; the help window goes with the one that asked.
TEST(toolkit_Hilfe, F1ZeigtDieSeiteDesFenstersInEinemHilfefenster) {
    QWidget erstes, zweites;
    // F1 is pressed in this child, not in the window itself, so the key has to reach the window's
    // help from a control.
    auto* feld = new QLineEdit(&erstes);
    HilfeTaste(erstes, QStringLiteral("abfrage"));
    HilfeTaste(zweites, QStringLiteral("eingabe"));
    Zeigen(erstes);
    feld->setFocus();
    QTest::keyClick(feld, Qt::Key_F1);
    TfrmHilfe* hilfe = Hilfefenster();
    ASSERT_NE(hilfe, nullptr);
    EXPECT_TRUE(hilfe->isVisible());
    EXPECT_EQ(hilfe->parentWidget(), &erstes);
    // The name given to HilfeTaste becomes the page's address: "abfrage" leads to
    // qrc:/hilfe/abfrage.html.
    EXPECT_EQ(hilfe->txtHilfe->source(), QUrl(QStringLiteral("qrc:/hilfe/abfrage.html")));
    EXPECT_EQ(hilfe->windowTitle(), QStringLiteral("Hilfe - Abfrage"));
    // A word from the page shows that its content was loaded and not just its address set.
    EXPECT_TRUE(hilfe->txtHilfe->toPlainText().contains(QStringLiteral("Übersetzung")));

    Zeigen(zweites);
    QTest::keyClick(&zweites, Qt::Key_F1);
    EXPECT_EQ(Hilfefenster(), hilfe);
    // The one help window changes its parent. As a child of zweites it is destroyed with that
    // window, so its pointer must not be kept longer.
    EXPECT_EQ(hilfe->parentWidget(), &zweites);
    // Qt hides a widget when its parent changes, so it has to be shown again after the move.
    EXPECT_TRUE(hilfe->isVisible());
    EXPECT_EQ(hilfe->windowTitle(), QStringLiteral("Hilfe - Eingabe"));

    QTest::mouseClick(hilfe->btnUeber, Qt::LeftButton);
    EXPECT_EQ(hilfe->windowTitle(), QStringLiteral("Hilfe - Über Lernquirl"));
    ASSERT_TRUE(hilfe->btnZurueck->isEnabled());
    // Back leads from the about page to the page shown before it, which is the second window's.
    QTest::mouseClick(hilfe->btnZurueck, Qt::LeftButton);
    EXPECT_EQ(hilfe->txtHilfe->source(), QUrl(QStringLiteral("qrc:/hilfe/eingabe.html")));

    Zeigen(*hilfe);
    QTest::keyClick(hilfe, Qt::Key_Escape);
    // Escape only closes the window; the object still exists and can be asked.
    EXPECT_FALSE(hilfe->isVisible());
}

TEST(toolkit_Hilfe, UeberLernquirlNenntVersionLizenzOrdnerQtUndSqlite) {
    SetDatenordner(QStringLiteral("/home/anna/.local/share/Lernquirl/"));
    QTextBrowser browser;
    // The browser turns the HTML into plain text, so the checks read what a user sees and not the
    // markup.
    browser.setHtml(UeberText());
    const QString text = browser.toPlainText();
    EXPECT_EQ(browser.documentTitle(), QStringLiteral("Über Lernquirl"));
    // qVersion() and sqlite3_libversion() report the libraries loaded at run time, not the headers
    // the test was built with.
    for (const QString& teil :
         {QStringLiteral("Version: ") + QStringLiteral(LERNQUIRL_VERSION), QStringLiteral("GPL-3.0-or-later"),
          QStringLiteral("Datenordner: /home/anna/.local/share/Lernquirl/"),
          QStringLiteral("Qt: ") + QString::fromLatin1(qVersion()),
          QStringLiteral("SQLite: ") + QString::fromLatin1(sqlite3_libversion())})
        EXPECT_TRUE(text.contains(teil)) << teil.toStdString() << "\n" << text.toStdString();

    // A folder is shown as it is, not as markup.
    SetDatenordner(QStringLiteral("/tmp/<b>&amp;/"));
    // Without escaping, the tag would vanish and the entity would turn into a single character,
    // giving "/tmp/&/".
    browser.setHtml(UeberText());
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("/tmp/<b>&amp;/")));
    // The folder outlasts the test, so it is reset for the tests that follow.
    SetDatenordner({});
}

} // namespace
