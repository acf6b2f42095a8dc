// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the trainer worked by keyboard alone: Tab reaches each of its controls and leaves its
// grids, Shift+Tab goes back, each button, box and field label has its own Alt+letter, which presses the
// button or moves to the field; a backup is restored without a mouse. And every focusable node of every
// window has a name for a screen reader.
#include "tests/sicherung_hilfen.h"
#include "tests/support/uFensterRundgang.h"
#include "tests/support/uFensterTest.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uMeldung.h"
#include "toolkit/uZugriffstasten.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uDrucken.h"
#include "trainer/uEingabe.h"
#include "trainer/uEinstellungen.h"
#include "trainer/uExport.h"
#include "trainer/uMain.h"
#include "trainer/uSicherungen.h"
#include "trainer/uVerwaltung.h"
#include "trainer/uVokabelBearbeiten.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

// The windows of the program with those made only when asked for, each with its name in the test.
std::vector<std::pair<std::string, QWidget*>> AlleFenster(TProgramm& programm, QWidget*& sicherungen) {
    std::vector<std::pair<std::string, QWidget*>> fenster;
    QWidget* haupt = programm.Fenster().frmMain;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isWindow() && (w == haupt || w == programm.Fenster().frmBenutzerWahl ||
                              (w->parentWidget() && w->parentWidget()->window() == haupt)))
            fenster.emplace_back(w->metaObject()->className(), w);
    sicherungen = new TfrmSicherungen(programm.Sitzung(), programm.Fenster().frmMain);
    fenster.emplace_back("TfrmSicherungen", sicherungen);
    fenster.emplace_back("TfrmDrucken", new TfrmDrucken(programm.Sitzung(), programm.Fenster().frmExport));
    HilfeZeigen(QStringLiteral("hauptfenster"), *programm.Fenster().frmMain);
    fenster.emplace_back("TfrmHilfe", Hilfefenster());
    auto* fortschritt = new TfrmFortschritt(QStringLiteral("Sichern"), QStringLiteral("Bitte warten"),
                                            programm.Fenster().frmMain);
    fortschritt->AbbrechenAnbieten([] {});
    fenster.emplace_back("TfrmFortschritt", fortschritt);
    std::sort(fenster.begin(), fenster.end());
    return fenster;
}

void Aktivieren(QWidget& fenster) {
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
}

// Where the focus lands when the control takes it.
QWidget* Landeplatz(QWidget* control) {
    while (control->focusProxy())
        control = control->focusProxy();
    return control;
}

// A control the user can tab to now.
bool Erreichbar(QWidget& control, QWidget& fenster) {
    return control.window() == &fenster && (control.focusPolicy() & Qt::TabFocus) && !control.focusProxy() &&
           control.isVisibleTo(&fenster) && control.isEnabled();
}

// Records which button a shortcut reached instead of pressing it.
class TTastenFaenger : public QObject {
public:
    QObject* Erreicht = nullptr;
    bool Mehrdeutig = false;
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ereignis->type() != QEvent::Shortcut)
            return false;
        Erreicht = ziel;
        Mehrdeutig = static_cast<QShortcutEvent*>(ereignis)->isAmbiguous();
        return true;
    }
};

std::string Ort(const QWidget& control) {
    const QRect r = control.geometry();
    return std::to_string(r.x()) + "," + std::to_string(r.y());
}

Qt::Key Taste(QChar buchstabe) {
    return static_cast<Qt::Key>(buchstabe.toUpper().unicode());
}

class FensterZugriff : public FensterTest {
protected:
    void SetUp() override {
        FensterTest::SetUp();
        // Two backups, so that the list has rows to move through: one entry, then two.
        Hinzufuegen("Englisch", "Tiere", "Hund", "dog");
        Sichern("2024-06-11 08:00:00");
        Hinzufuegen("Englisch", "Tiere", "Katze", "cat");
        Sichern("2024-06-11 09:30:00");
        Programm->Sitzung().BenutzerWaehlen("Anna");
        Programm->Sitzung().Angemeldet = true;
        Programm->Erzeugen(true);
        Fenster_ = AlleFenster(*Programm, Sicherungen);
    }
    void TearDown() override {
        if (TfrmHilfe* hilfe = Hilfefenster())
            hilfe->close();
        FensterTest::TearDown();
    }
    std::vector<std::pair<std::string, QWidget*>> Fenster_;
    QWidget* Sicherungen = nullptr;

    void Sichern(const char* zeit) {
        uSicherung::TSicherungsAuftrag auftrag = SicherungsAuftrag(*DB, TSicherungsAnlass::Verwaltung);
        auftrag.Zeit = Z(zeit);
        uSicherung::SicherungAnlegen(auftrag);
    }
};

// Answers the next real message box with a key, once it is there.
void BoxBeantworten(Qt::Key taste, Qt::KeyboardModifiers umschalter = Qt::NoModifier) {
    auto* warten = new QTimer;
    QObject::connect(warten, &QTimer::timeout, [warten, taste, umschalter] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        warten->stop();
        warten->deleteLater();
        // Its access keys answer only in the active window, which a busy machine makes it only later.
        QApplication::setActiveWindow(box);
        QTest::keyClick(box, taste, umschalter);
    });
    warten->start(20);
}

// Alt and the key of the button, pressed in its window.
void AltTaste(QAbstractButton& knopf) {
    const QChar taste = Zugriffstaste(knopf.text());
    ASSERT_FALSE(taste.isNull()) << knopf.text().toStdString();
    QTest::keyClick(knopf.window(), Taste(taste), Qt::AltModifier);
}

TEST_F(FensterZugriff, TabErreichtJedesControlUndJedeTasteIhrZiel) {
    ASSERT_GE(Fenster_.size(), 16u);
    for (const auto& [name, fenster] : Fenster_) {
        SCOPED_TRACE(name);
        Aktivieren(*fenster);
        SicherungenAbwarten();
        // Tab from the first control around the window, and Shift+Tab back.
        QWidget* start = QApplication::focusWidget();
        if (!start || start->window() != fenster) {
            QTest::keyClick(fenster, Qt::Key_Tab);
            start = QApplication::focusWidget();
        }
        ASSERT_NE(start, nullptr);
        std::vector<QWidget*> folge{start};
        for (int schritt = 0; schritt < 200; ++schritt) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == start)
                break;
            // Tab leaves a grid at once, however many cells it has.
            EXPECT_NE(QApplication::focusWidget(), folge.back())
                << "Tab stays in " << folge.back()->metaObject()->className();
            folge.push_back(QApplication::focusWidget());
        }
        EXPECT_EQ(QApplication::focusWidget(), start) << "Tab goes round the window";
        for (QWidget* control : fenster->findChildren<QWidget*>())
            if (Erreichbar(*control, *fenster)) {
                EXPECT_NE(std::find(folge.begin(), folge.end(), control), folge.end())
                    << "Tab never reaches " << control->metaObject()->className() << " '"
                    << control->property("text").toString().toStdString() << "'";
            }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), folge.back()) << "Shift+Tab goes back";

        // Every key once in the window; a button's reaches the button, a label's moves to its field.
        std::map<QChar, QString> belegt;
        for (QAbstractButton* knopf : fenster->findChildren<QAbstractButton*>()) {
            if (knopf->window() != fenster || !knopf->isVisibleTo(fenster))
                continue;
            const QString text = OhneZugriffstaste(knopf->text());
            const QChar taste = Zugriffstaste(knopf->text());
            if (std::none_of(text.begin(), text.end(),
                             [](QChar z) { return z.unicode() < 128 && z.isLetter(); }))
                continue; // "…" or an arrow
            ASSERT_FALSE(taste.isNull()) << "no key: " << text.toStdString();
            EXPECT_TRUE(belegt.emplace(taste, text).second)
                << "Alt+" << QString(taste).toStdString() << " twice: " << text.toStdString() << ", "
                << belegt[taste].toStdString();
            if (!knopf->isEnabled())
                continue;
            TTastenFaenger faenger;
            knopf->installEventFilter(&faenger);
            QTest::keyClick(fenster, Taste(taste), Qt::AltModifier);
            knopf->removeEventFilter(&faenger);
            EXPECT_EQ(faenger.Erreicht, knopf) << "Alt+" << QString(taste).toStdString();
            EXPECT_FALSE(faenger.Mehrdeutig);
        }
        for (QLabel* label : fenster->findChildren<QLabel*>()) {
            if (label->window() != fenster || !label->buddy() || !label->isVisibleTo(fenster))
                continue;
            const QChar taste = Zugriffstaste(label->text());
            ASSERT_FALSE(taste.isNull()) << "no key: " << label->text().toStdString();
            EXPECT_TRUE(belegt.emplace(taste, label->text()).second)
                << "Alt+" << QString(taste).toStdString() << " twice: " << label->text().toStdString() << ", "
                << belegt[taste].toStdString();
            if (!label->buddy()->isEnabled())
                continue;
            QTest::keyClick(fenster, Taste(taste), Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), Landeplatz(label->buddy())) << label->text().toStdString();
        }
        fenster->hide();
    }
}

TEST_F(FensterZugriff, JederKnotenMitFokusHatEinenNamen) {
    for (const auto& [name, fenster] : Fenster_) {
        SCOPED_TRACE(name);
        Vorbereiten(*fenster);
        EXPECT_EQ(NamenloseControls(*fenster), std::vector<std::string>{});
    }
    // Controls that repeat their visible text tell each other apart by name.
    for (const auto& [name, fenster] : Fenster_) {
        SCOPED_TRACE(name);
        std::map<std::pair<QString, QString>, std::string> namen;
        for (QWidget* control : fenster->findChildren<QWidget*>())
            if (control->window() == fenster && control->focusPolicy() != Qt::NoFocus &&
                !control->focusProxy())
                if (QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(control))
                    if (const QString n = zugang->text(QAccessible::Name);
                        !n.isEmpty() && n != zugang->text(QAccessible::Value)) {
                        const QString art = control->metaObject()->className();
                        EXPECT_TRUE(namen.emplace(std::pair{n, art}, Ort(*control)).second)
                            << "two " << art.toStdString() << " named " << n.toStdString() << ": at "
                            << namen[{n, art}] << " and " << Ort(*control);
                    }
    }
    // The help is a document.
    HilfeZeigen(QStringLiteral("hauptfenster"), *Fenster().frmMain);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Hilfefenster()->txtHilfe)->role(), QAccessible::Document);
}

TEST_F(FensterZugriff, EineSicherungNurMitDerTastaturWiederherstellen) {
    SetMeldungsFunktion({}); // the real boxes, answered by key
    TfrmEinstellungen& einstellungen = *Fenster().frmEinstellungen;
    Aktivieren(einstellungen);
    bool gelistet = false;
    Skript->BeiModal = [&](QDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&] {
            Aktivieren(dialog);
            auto& liste = *dialog.findChild<QTableWidget*>();
            gelistet = liste.rowCount() == 2 && liste.hasFocus();
            // The older backup, then Tab to "Wiederherstellen" and Space; "Ja" by its key, then OK.
            QTest::keyClick(&liste, Qt::Key_Down);
            QTest::keyClick(&liste, Qt::Key_Tab);
            BoxBeantworten(Qt::Key_J, Qt::AltModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            BoxBeantworten(Qt::Key_Return);
            // Where a key went astray, the test fails instead of waiting for ever.
            QTimer::singleShot(5000, &dialog, [&dialog] {
                ADD_FAILURE() << "the restore did not end the list";
                for (QWidget* box : QApplication::topLevelWidgets())
                    if (qobject_cast<QMessageBox*>(box) && box->isVisible())
                        static_cast<QMessageBox*>(box)->reject();
                dialog.reject();
            });
        });
        return dialog.exec();
    };
    AltTaste(*einstellungen.findChild<QPushButton*>(QStringLiteral("btnSicherungen")));
    QTRY_VERIFY_WITH_TIMEOUT(!einstellungen.isVisible(), 10000);
    SicherungenAbwarten();
    EXPECT_TRUE(gelistet);
    EXPECT_FALSE(Sitzung().Angemeldet);
    const TVokabelListe stand = DB->GibAlleVokabeln();
    ASSERT_EQ(stand.size(), 1u);
    EXPECT_EQ(stand[0]->Bekannt, "Hund");
}

TEST_F(FensterZugriff, KurztastenUndDerHinweisZuEscape) {
    const TFensterVerzeichnis& f = Fenster();
    struct TFall {
        const char* Name;
        QWidget* Fenster;
        QKeySequence Taste;
        QAbstractButton* Knopf; // clicked by the key; else the field gets the focus
        QWidget* Feld;
    };
    const TFall faelle[] = {
        {"Import", f.frmMain, QKeySequence(Qt::CTRL | Qt::Key_I), f.frmMain->btnImport, nullptr},
        {"Export", f.frmMain, QKeySequence(Qt::CTRL | Qt::Key_E), f.frmMain->btnExport, nullptr},
        {"Eingabe", f.frmEingabe, QKeySequence::Save, f.frmEingabe->btnSpeichern, nullptr},
        {"Bearbeiten", f.frmVokabelBearbeiten, QKeySequence::Save, f.frmVokabelBearbeiten->btnSpeichern,
         nullptr},
        {"Suche", f.frmVerwaltung, QKeySequence::Find, nullptr, f.frmVerwaltung->edtSuche},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        Aktivieren(*fall.Fenster);
        SicherungenAbwarten();
        std::unique_ptr<QSignalSpy> klicks;
        if (fall.Knopf) {
            // Only where the key leads: what the button does is tested with its window.
            QObject::disconnect(fall.Knopf, &QAbstractButton::clicked, nullptr, nullptr);
            fall.Knopf->setEnabled(true);
            klicks = std::make_unique<QSignalSpy>(fall.Knopf, &QAbstractButton::clicked);
        }
        const QKeyCombination taste = fall.Taste[0];
        QTest::keyClick(fall.Fenster, taste.key(), taste.keyboardModifiers());
        if (klicks) {
            EXPECT_EQ(klicks->count(), 1);
        } else {
            EXPECT_TRUE(fall.Feld->hasFocus());
        }
        fall.Fenster->hide();
    }

    // Escape with a typed subject keeps the window and says why; shown anew, the window says nothing.
    TfrmEingabe& eingabe = *f.frmEingabe;
    Aktivieren(eingabe);
    EXPECT_FALSE(eingabe.lblHinweis->isVisible());
    QTest::keyClicks(eingabe.cbbFach, QStringLiteral("Latein"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(eingabe.isVisible());
    EXPECT_TRUE(eingabe.lblHinweis->isVisible());
    EXPECT_EQ(eingabe.lblHinweis->text(),
              QStringLiteral("Ungespeicherte Eingabe: Speichern oder Felder leeren"));
    EXPECT_EQ(AbgeschnitteneTexte(eingabe), std::vector<std::string>{});
    eingabe.hide();
    Aktivieren(eingabe);
    EXPECT_FALSE(eingabe.lblHinweis->isVisible());
}

} // namespace
