// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uAnwendung.h"
#include "toolkit/uModal.h"
#include "toolkit_boxen.h"

#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

// Tests how an exception in a signal handler becomes an error report: wrapped by MitBericht or
// MitFehlerbericht, it turns into a text with this ending and goes to the report function. Most
// tests replace that function through TBerichte and read the texts; one lets the real message box
// open and presses a key in it, and the last lets Cancel end a child process.
const QString Schluss =
    QStringLiteral("\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");

struct TBerichtFall {
    const char* Meldung;
    const char* Anfang;
};

// Only a full stop counts as an ending: "geöffnet." keeps its single one, while "angegeben!"
// becomes "angegeben!." and an empty message becomes a lone ".".
TEST(toolkit_Fehlerbericht, TextHatGenauEinenSchlusspunktUndDieZweiZeilen) {
    const TBerichtFall faelle[] = {
        {"Falscher Wertebereich", "Falscher Wertebereich."},
        {"Datei schon geöffnet.", "Datei schon geöffnet."},
        {"Es ist kein Benutzer angegeben!", "Es ist kein Benutzer angegeben!."},
        {"database is locked", "database is locked."},
        {"", "."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Meldung);
        EXPECT_EQ(FehlerberichtText(fall.Meldung), QString::fromUtf8(fall.Anfang) + Schluss);
    }
}

// A window whose button handler changes its state and then fails, as a handler hitting the store does.
struct TFehlerFenster : QWidget {
    QPushButton* btn = new QPushButton(QStringLiteral("Los"), this);
    QCheckBox* ckb = new QCheckBox(QStringLiteral("An"), this);
    int Geklickt = 0;
    bool Unbekannt = false;
    std::vector<bool> Umgeschaltet;
    TFehlerFenster() {
        resize(200, 100);
        btn->setGeometry(10, 10, 100, 30);
        ckb->setGeometry(10, 50, 100, 30);
        // The wrapper has to catch the exception inside the slot, since Qt does not support
        // exceptions that pass through its signal delivery.
        connect(btn, &QPushButton::clicked, this, MitBericht([this]() {
                    ++Geklickt;
                    // An int is no std::exception and carries no message, so the report has to
                    // fall back on "Unbekannter Fehler.".
                    if (Unbekannt)
                        throw 42;
                    throw std::runtime_error("Falscher Wertebereich");
                }));
        connect(ckb, &QCheckBox::toggled, this, MitBericht(this, &TFehlerFenster::ckbChange));
    }
    void ckbChange(bool an) {
        // Stored before the throw, so that the test can see which value arrived although the
        // handler fails.
        Umgeschaltet.push_back(an);
        throw std::runtime_error("Umschalten gescheitert");
    }
};

// Collects title and text of each report while it lives and answers OK. The hook captures this
// object, so the destructor clears it; otherwise a later report would write into a destroyed
// vector.
struct TBerichte {
    std::vector<std::pair<QString, QString>> Gezeigt;
    TBerichte() {
        SetFehlerbericht([this](const QString& titel, const QString& text) {
            Gezeigt.emplace_back(titel, text);
            return TFehlerAntwort::OK;
        });
    }
    ~TBerichte() { SetFehlerbericht({}); }
};

TEST(toolkit_Fehlerbericht, FehlerAusKlickHandlerErreichtBerichtUndOkKehrtZurueck) {
    TBerichte berichte;
    TFehlerFenster fenster;
    fenster.show();
    QTest::mouseClick(fenster.btn, Qt::LeftButton);
    ASSERT_EQ(berichte.Gezeigt.size(), 1u);
    EXPECT_EQ(berichte.Gezeigt[0].first, QStringLiteral("Lernquirl"));
    EXPECT_EQ(berichte.Gezeigt[0].second, QStringLiteral("Falscher Wertebereich.") + Schluss);

    // The state reached before the failure stays, and the window goes on working.
    fenster.Unbekannt = true;
    QTest::mouseClick(fenster.btn, Qt::LeftButton);
    EXPECT_EQ(fenster.Geklickt, 2);
    ASSERT_EQ(berichte.Gezeigt.size(), 2u);
    EXPECT_TRUE(berichte.Gezeigt[1].second.startsWith(QStringLiteral("Unbekannter Fehler.\n\n")));
    EXPECT_TRUE(fenster.isVisible());

    // A member handler gets the signal's value, and its error is reported the same way.
    fenster.ckb->click();
    // The box starts unchecked, so one click gives exactly one toggled(true).
    EXPECT_EQ(fenster.Umgeschaltet, std::vector<bool>{true});
    ASSERT_EQ(berichte.Gezeigt.size(), 3u);
    EXPECT_TRUE(berichte.Gezeigt[2].second.startsWith(QStringLiteral("Umschalten gescheitert.\n\n")));
}

TEST(toolkit_Fehlerbericht, MitFehlerberichtSagtObDerHandlerDurchlief) {
    TBerichte berichte;
    EXPECT_TRUE(MitFehlerbericht([] {}));
    EXPECT_FALSE(MitFehlerbericht([] { throw std::runtime_error("kaputt"); }));
    // Two handlers ran but only the throwing one reports; the one that ran through leaves no
    // entry.
    EXPECT_EQ(berichte.Gezeigt.size(), 1u);
}

TEST(toolkit_Fehlerbericht, FehlerInModalemFensterLaesstEsOffen) {
    TBerichte berichte;
    QDialog dialog;
    auto* btn = new QPushButton(QStringLiteral("Los"), &dialog);
    btn->setGeometry(10, 10, 100, 30);
    QObject::connect(btn, &QPushButton::clicked, &dialog,
                     MitBericht([] { throw std::runtime_error("no such table: vok_Anna"); }));
    bool offenNachFehler = false;
    // Registered before ModalZeigen, because that call returns only once the dialog is closed.
    BeimNaechstenModal([&](QWidget*) {
        QTest::mouseClick(btn, Qt::LeftButton);
        // Read before done(), which hides the dialog and would make this false in any case.
        offenNachFehler = dialog.isVisible();
        // 3 is neither Accepted (1) nor Rejected (0), so getting it back shows that this call
        // closed the dialog and not the error.
        dialog.done(3);
    });
    EXPECT_EQ(ModalZeigen(dialog), 3);
    EXPECT_TRUE(offenNachFehler);
    ASSERT_EQ(berichte.Gezeigt.size(), 1u);
    EXPECT_TRUE(berichte.Gezeigt[0].second.startsWith(QStringLiteral("no such table: vok_Anna.\n\n")));
}

TEST(toolkit_Fehlerbericht, EchteBoxMitOkAlsVorgabeUndEscapeBeendetNicht) {
    // Return presses the default button and Escape the box's escape button. Cancel would end the
    // test program, so reaching the checks after FehlerMelden shows that neither key chose it.
    for (const Qt::Key taste : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(taste);
        QString titel, text;
        QStringList knoepfe;
        QString vorgabe;
        QMessageBox::Icon symbol = QMessageBox::NoIcon;
        BeimNaechstenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            titel = box->windowTitle();
            text = box->text();
            symbol = box->icon();
            for (QAbstractButton* knopf : box->buttons())
                knoepfe << knopf->text();
            vorgabe = box->defaultButton() ? box->defaultButton()->text() : QString();
            // Comes last because the key closes the box; everything to be checked has been copied
            // out by then.
            QTest::keyClick(box, taste);
        });
        FehlerMelden("Falscher Wertebereich");
        EXPECT_EQ(titel, QStringLiteral("Lernquirl"));
        EXPECT_EQ(text, QStringLiteral("Falscher Wertebereich.") + Schluss);
        EXPECT_EQ(symbol, QMessageBox::Critical);
        EXPECT_TRUE(knoepfe.contains(QStringLiteral("&OK")) && knoepfe.contains(QStringLiteral("&Cancel")))
            << knoepfe.join(',').toStdString();
        EXPECT_EQ(vorgabe, QStringLiteral("&OK"));
    }
}

TEST(toolkit_FehlerberichtTod, CancelBeendetDasProgrammSofort) {
    // The threadsafe style starts the test program afresh for the child instead of only forking,
    // which matters where other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells the two ways out apart: EXIT_FAILURE from Cancel passes, 0 from the line
    // after FehlerMelden fails the test.
    EXPECT_EXIT(
        {
            SetFehlerbericht([](const QString&, const QString&) { return TFehlerAntwort::Cancel; });
            FehlerMelden("Falscher Wertebereich");
            std::exit(0); // reached only if Cancel returned
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

} // namespace
