// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/uTestUmgebung.h"
#include "toolkit/uDatumFeld.h"
#include "toolkit/uModal.h"
#include "toolkit_boxen.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Tests the date field: its text read as a day number, its layout, and the calendar behind its
// button. The calendar is tested once with a hook that answers in place of the modal popup and
// once with the real popup, clicked from inside its event loop. Umgebung stands before Feld so
// that the pinned format and today are set before the field is built and outlast it.
class toolkit_DatumFeld : public ::testing::Test {
protected:
    TTestUmgebung Umgebung; // German short date format, today 1 January 2024
    TDatumFeld Feld;
};

// Dates are day numbers: 45292 is 1 January 2024 and 40973 is 5 March 2012. Blanks around a date
// are ignored; empty, impossible or unreadable text gives no date, and DatumOder then returns its
// argument.
TEST_F(toolkit_DatumFeld, SetzenUndLesen) {
    struct TFall {
        const char* Text;
        std::optional<double> Datum;
    } faelle[] = {
        {"01.01.2024", 45292},        {"  05.03.2012 ", 40973},  {"", std::nullopt},
        {"32.01.2024", std::nullopt}, {"gestern", std::nullopt}, {"   ", std::nullopt},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Text);
        Feld.SetText(QString::fromUtf8(fall.Text));
        EXPECT_EQ(Feld.Datum(), fall.Datum);
        EXPECT_EQ(Feld.DatumOder(TestHeute), fall.Datum.value_or(TestHeute));
    }

    Feld.SetDatum(40973.75); // the date alone, without the time of day
    EXPECT_EQ(Feld.Text(), QStringLiteral("05.03.2012"));
    QSignalSpy geaendert(&Feld, &TDatumFeld::Geaendert);
    // Zero stands for no date and empties the field. The spy was created after the first SetDatum,
    // so it counts this change alone.
    Feld.SetDatum(0);
    EXPECT_EQ(Feld.Text(), QString());
    EXPECT_EQ(Feld.Datum(), std::nullopt);
    EXPECT_EQ(geaendert.count(), 1);
}

TEST_F(toolkit_DatumFeld, KnopfIst23PixelBreitAmRechtenRand) {
    Feld.resize(184, 22);
    Feld.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Feld));
    // The button takes the last 23 of 184 pixels, so it starts at 161, which is also the width
    // left for the input.
    EXPECT_EQ(Feld.Knopf()->geometry(), QRect(161, 0, 23, 22));
    EXPECT_EQ(Feld.Eingabe()->geometry(), QRect(0, 0, 161, 22));
}

// What the calendar popup showed, and the date picked in it.
struct TKalenderBlick {
    Qt::DayOfWeek ErsterTag = Qt::Sunday;
    QDate Vorgewaehlt;
    QStringList Knoepfe;
    bool Kopf = false;
};

TEST_F(toolkit_DatumFeld, KalenderOkSchreibtDatumCancelNicht) {
    // Without a readable date the calendar starts at the pinned today; 31 February does not exist
    // and counts as unreadable. The Cancel case picks 5 March too, yet the old text must stay.
    struct TFall {
        const char* Name;
        const char* Vorher;
        bool AbMontag;
        int Ergebnis;
        QDate Vorgewaehlt;
        const char* Nachher;
    } faelle[] = {
        {"empty field, OK", "", false, QDialog::Accepted, QDate(2024, 1, 1), "05.03.2024"},
        {"unreadable, OK", "31.02.2024", true, QDialog::Accepted, QDate(2024, 1, 1), "05.03.2024"},
        {"date, Cancel", "24.12.2023", true, QDialog::Rejected, QDate(2023, 12, 24), "24.12.2023"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        Feld.SetText(QString::fromUtf8(fall.Vorher));
        Feld.SetWochenAbMontag(fall.AbMontag);
        TKalenderBlick blick;
        SetModalFunktion([&](QDialog& popup) {
            auto* kalender = popup.findChild<QCalendarWidget*>();
            // EXPECT with a return of its own, since ASSERT needs a function returning void and
            // this one returns an int.
            EXPECT_NE(kalender, nullptr);
            if (!kalender)
                return static_cast<int>(QDialog::Rejected);
            blick.ErsterTag = kalender->firstDayOfWeek();
            blick.Vorgewaehlt = kalender->selectedDate();
            blick.Kopf = kalender->isNavigationBarVisible() &&
                         kalender->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader;
            for (QPushButton* knopf : popup.findChildren<QPushButton*>())
                blick.Knoepfe << knopf->text();
            kalender->setSelectedDate(QDate(2024, 3, 5));
            return fall.Ergebnis;
        });
        QTest::mouseClick(Feld.Knopf(), Qt::LeftButton);
        // The hook refers to locals of this loop pass, so it has to go before they do.
        SetModalFunktion({});
        EXPECT_EQ(Feld.Text(), QString::fromUtf8(fall.Nachher));
        EXPECT_EQ(blick.Vorgewaehlt, fall.Vorgewaehlt);
        EXPECT_EQ(blick.ErsterTag, fall.AbMontag ? Qt::Monday : QLocale().firstDayOfWeek());
        EXPECT_TRUE(blick.Kopf);
        // Sorted because the order of the buttons in a dialog depends on the platform's style.
        blick.Knoepfe.sort();
        EXPECT_EQ(blick.Knoepfe, (QStringList{QStringLiteral("&Cancel"), QStringLiteral("&OK")}));
    }
}

TEST_F(toolkit_DatumFeld, EchtesPopupMitOkKnopf) {
    Feld.resize(120, 20);
    Feld.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Feld));
    BeimNaechstenModal([](QWidget* popup) {
        auto* kalender = popup->findChild<QCalendarWidget*>();
        ASSERT_NE(kalender, nullptr);
        kalender->setSelectedDate(QDate(2024, 2, 29));
        for (QPushButton* knopf : popup->findChildren<QPushButton*>())
            if (knopf->text() == QStringLiteral("&OK"))
                QTest::mouseClick(knopf, Qt::LeftButton);
    });
    QSignalSpy geaendert(&Feld, &TDatumFeld::Geaendert);
    // Alt+Down opens the popup from the keyboard. The call returns only after the handler above
    // has clicked OK, so the text can be checked right away.
    QTest::keyClick(Feld.Eingabe(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Feld.Text(), QStringLiteral("29.02.2024"));
    // Selecting the day in the calendar and confirming it count as one change.
    EXPECT_EQ(geaendert.count(), 1);
}

} // namespace
