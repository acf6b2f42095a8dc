// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uMeldung.h"
#include "toolkit/uModal.h"
#include "toolkit_boxen.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the toolkit's message and modal calls along both of their paths: with a real Qt dialog on
// screen, and with a replacement function that answers at once. On the real path a callback is
// registered first, because the call blocks until the callback has closed the dialog. What it saw
// goes into locals that are compared afterwards. Each replacement captures locals by reference, so
// an empty function takes its place before the test returns.
struct TBoxFall {
    const char* Name;
    TSymbol Symbol;
    TKnoepfe Knoepfe;
    Qt::Key Taste;
    QMessageBox::Icon Icon;
    // The first entry doubles as the expected default button; the order of the rest does not
    // matter.
    QStringList Texte;
    TAntwort Antwort;
    // The OK rows leave this at Ja, a button their box does not have, and still expect "&OK" as
    // the default.
    TAntwort Standard = TAntwort::Ja; // the default button asked for
    Qt::KeyboardModifiers Umschalt = Qt::NoModifier;
};

TEST(toolkit_Meldung, EchteBoxDeutscheKnoepfeSymbolUndTasten) {
    const QStringList janein{QStringLiteral("&Ja"), QStringLiteral("&Nein")};
    const TBoxFall faelle[] = {
        {"Frage, Return", TSymbol::Frage, TKnoepfe::JaNein, Qt::Key_Return, QMessageBox::Question, janein,
         TAntwort::Ja},
        {"Frage mit Nein als Vorgabe, Return",
         TSymbol::Warnung,
         TKnoepfe::JaNein,
         Qt::Key_Return,
         QMessageBox::Warning,
         {QStringLiteral("&Nein"), QStringLiteral("&Ja")},
         TAntwort::Nein,
         TAntwort::Nein},
        // Each button has its access key.
        {"Frage, Alt+N", TSymbol::Frage, TKnoepfe::JaNein, Qt::Key_N, QMessageBox::Question, janein,
         TAntwort::Nein, TAntwort::Ja, Qt::AltModifier},
        {"Warnung, Escape", TSymbol::Warnung, TKnoepfe::JaNein, Qt::Key_Escape, QMessageBox::Warning, janein,
         TAntwort::Nein},
        {"Fehler, Return",
         TSymbol::Fehler,
         TKnoepfe::OK,
         Qt::Key_Return,
         QMessageBox::Critical,
         {QStringLiteral("&OK")},
         TAntwort::OK},
        {"Information, Escape",
         TSymbol::Information,
         TKnoepfe::OK,
         Qt::Key_Escape,
         QMessageBox::Information,
         {QStringLiteral("&OK")},
         TAntwort::OK},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList texte;
        QString titel, text, vorgabe;
        // Must come before Meldung, which returns only after the box is closed. The reference
        // captures carry the box's state out, since the box is not available afterwards.
        BeimNaechstenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            icon = box->icon();
            titel = box->windowTitle();
            text = box->text();
            for (QAbstractButton* knopf : box->buttons())
                texte << knopf->text();
            // Without a default button the text stays empty, so the comparison below fails instead
            // of a null pointer being used.
            vorgabe = box->defaultButton() ? box->defaultButton()->text() : QString();
            // An access key answers only in the active window, which a busy machine makes it only later.
            QApplication::setActiveWindow(box);
            // The key ends the box, so everything is read from it before this.
            QTest::keyClick(box, fall.Taste, fall.Umschalt);
        });
        const TAntwort antwort = Meldung(QStringLiteral("Wirklich löschen?"), QStringLiteral("Löschen"),
                                         fall.Symbol, fall.Knoepfe, nullptr, fall.Standard);
        EXPECT_EQ(antwort, fall.Antwort);
        EXPECT_EQ(icon, fall.Icon);
        EXPECT_EQ(titel, QStringLiteral("Löschen"));
        EXPECT_EQ(text, QStringLiteral("Wirklich löschen?"));
        // The order in which a box lists its buttons depends on the platform, so both lists are
        // sorted. Only the copy of the expected list is: {"&Nein", "&Ja"} becomes "&Ja", "&Nein",
        // while the row keeps "&Nein" first for the default button check.
        texte.sort();
        QStringList erwartet = fall.Texte;
        erwartet.sort();
        EXPECT_EQ(texte, erwartet);
        EXPECT_EQ(vorgabe, fall.Texte.first());
    }
}

TEST(toolkit_Meldung, ErsetzteFunktionStattBox) {
    std::vector<TMeldungsAufruf> aufrufe;
    SetMeldungsFunktion([&](const TMeldungsAufruf& aufruf) {
        aufrufe.push_back(aufruf);
        return TAntwort::Ja;
    });
    EXPECT_EQ(Meldung(QStringLiteral("Text"), QStringLiteral("Titel"), TSymbol::Frage, TKnoepfe::JaNein),
              TAntwort::Ja);
    // Stands before the ASSERT, which may leave the test early and would otherwise leave a
    // function behind that refers to the destroyed list.
    SetMeldungsFunktion({});
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe[0].Text, QStringLiteral("Text"));
    EXPECT_EQ(aufrufe[0].Titel, QStringLiteral("Titel"));
    EXPECT_EQ(aufrufe[0].Symbol, TSymbol::Frage);
    EXPECT_EQ(aufrufe[0].Knoepfe, TKnoepfe::JaNein);
}

TEST(toolkit_Modal, ExecOderErsetzteFunktion) {
    QDialog dialog;
    BeimNaechstenModal([&](QWidget* modal) {
        EXPECT_EQ(modal, &dialog);
        // done() hides the dialog and ends its event loop with 5, which has to come back through
        // ModalZeigen.
        dialog.done(5);
    });
    EXPECT_EQ(ModalZeigen(dialog), 5);

    QDialog* geoeffnet = nullptr;
    SetModalFunktion([&](QDialog& fenster) {
        // Returns 7, not 5, so the result of the first run cannot pass for this one. The function
        // never shows the dialog, hence the check that it is invisible at the end.
        geoeffnet = &fenster;
        return 7;
    });
    EXPECT_EQ(ModalZeigen(dialog), 7);
    SetModalFunktion({});
    EXPECT_EQ(geoeffnet, &dialog);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
