// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the trainer at a smaller font, at the designed one and at 1.25 and 1.5 times its size: no
// text is cut off, no control covers one that it did not cover at the designed size, and the windows, their
// buttons and their headings keep the design below it and grow with the font above it. And every control
// that takes the focus has a name for a screen reader; the texts of the review and the entry say what they
// hold.
#include "tests/support/uFensterRundgang.h"
#include "tests/support/uSkript.h"
#include "tests/support/uTestUmgebung.h"
#include "toolkit/uAnwendung.h"
#include "trainer/uAbfrage.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uEingabe.h"
#include "trainer/uEinstellungen.h"
#include "trainer/uExport.h"
#include "trainer/uFenster.h"
#include "trainer/uImport.h"
#include "trainer/uImportVorschau.h"
#include "trainer/uMain.h"
#include "trainer/uSitzung.h"
#include "trainer/uStatistik.h"
#include "trainer/uVerwaltung.h"
#include "trainer/uVokabelBearbeiten.h"
#include "trainer/uVorAbfrage.h"
#include "trainer/uVorVokabeltest.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::vector<QWidget*> AlleFenster(const TFensterVerzeichnis& f) {
    return {f.frmMain,           f.frmVorAbfrage,    f.frmAbfrage,          f.frmEingabe, f.frmStatistik,
            f.frmVorVokabeltest, f.frmEinstellungen, f.frmExport,           f.frmImport,  f.frmBenutzerWahl,
            f.frmImportVorschau, f.frmVerwaltung,    f.frmVokabelBearbeiten};
}

int Mal(int wert, double faktor) {
    return qRound(wert * faktor);
}

QSize Mal(const QSize& groesse, double faktor) {
    auto seite = [faktor](int wert) { return wert >= QWIDGETSIZE_MAX ? wert : Mal(wert, faktor); };
    return {seite(groesse.width()), seite(groesse.height())};
}

// Edges are scaled, so that controls that touch at the designed size still touch.
QRect Mal(const QRect& lage, double faktor) {
    const int links = Mal(lage.x(), faktor), oben = Mal(lage.y(), faktor);
    return QRect(links, oben, Mal(lage.x() + lage.width(), faktor) - links,
                 Mal(lage.y() + lage.height(), faktor) - oben);
}

// What a window is at the designed font: its sizes, its buttons' places, its pixel fonts, and the
// controls that cover each other already there.
struct TEntwurf {
    QString Titel;
    QSize Groesse, Minimum, Maximum;
    std::vector<QRect> Knoepfe;
    std::vector<int> Pixelschriften;
    std::vector<std::string> Ueberdeckungen;
};

template <class T> std::vector<T*> Controls(QWidget& fenster) {
    std::vector<T*> controls;
    for (T* control : fenster.findChildren<T*>())
        if (control->window() == &fenster)
            controls.push_back(control);
    return controls;
}

TEntwurf Vermessen(QWidget& fenster) {
    Vorbereiten(fenster);
    TEntwurf entwurf{
        fenster.windowTitle(), fenster.size(), fenster.minimumSize(), fenster.maximumSize(), {}, {}, {}};
    for (QPushButton* knopf : Controls<QPushButton>(fenster))
        entwurf.Knoepfe.push_back(knopf->geometry());
    for (QLabel* label : Controls<QLabel>(fenster))
        entwurf.Pixelschriften.push_back(label->font().pixelSize());
    entwurf.Ueberdeckungen = Ueberdeckungen(fenster);
    return entwurf;
}

class FensterSchrift : public ::testing::Test {
protected:
    TTestUmgebung Umgebung;
    TSkript Skript;
    std::unique_ptr<TProgramm> Programm;

    void SetUp() override {
        SetProgrammEndeFunktion([] {});
    }
    void TearDown() override {
        Programm.reset();
        SetProgrammEndeFunktion({});
    }
    // The program started on the test's folder, with every window made: its windows.
    std::vector<QWidget*> Starten() {
        Programm = ProgrammStarten(Umgebung.Programmpfad);
        if (!Programm)
            ADD_FAILURE() << "the program did not start";
        return Programm ? AlleFenster(Programm->Fenster()) : std::vector<QWidget*>{};
    }
    std::vector<TEntwurf> Entwuerfe() {
        std::vector<TEntwurf> entwuerfe;
        for (QWidget* fenster : Starten())
            entwuerfe.push_back(Vermessen(*fenster));
        Programm.reset();
        return entwuerfe;
    }
};

class FensterSchriftGroesse : public FensterSchrift, public ::testing::WithParamInterface<double> {};

// A smaller font keeps the designed geometry; a larger one scales it by its pixel size over 12.
TEST_P(FensterSchriftGroesse, KeinTextWirdAbgeschnittenUndDieFensterWachsenMit) {
    const std::vector<TEntwurf> entwuerfe = Entwuerfe();
    const TSchriftGroesse schrift(GetParam());
    const double faktor = std::max(1.0, GetParam());
    const std::vector<QWidget*> fenster = Starten();
    ASSERT_EQ(fenster.size(), entwuerfe.size());
    for (std::size_t i = 0; i < fenster.size(); ++i) {
        const TEntwurf& entwurf = entwuerfe[i];
        SCOPED_TRACE(entwurf.Titel.toStdString());
        const TEntwurf jetzt = Vermessen(*fenster[i]);
        // A window with a minimum size shrinks to the screen where it would be larger, down to its minimum.
        QSize groesse = Mal(entwurf.Groesse, faktor);
        if (faktor > 1 && !entwurf.Minimum.isNull())
            groesse = groesse.boundedTo(fenster[i]->screen()->availableGeometry().size())
                          .expandedTo(Mal(entwurf.Minimum, faktor));
        EXPECT_EQ(jetzt.Groesse, groesse);
        EXPECT_EQ(jetzt.Minimum, Mal(entwurf.Minimum, faktor));
        EXPECT_EQ(jetzt.Maximum, Mal(entwurf.Maximum, faktor));
        ASSERT_EQ(jetzt.Knoepfe.size(), entwurf.Knoepfe.size());
        for (std::size_t k = 0; k < entwurf.Knoepfe.size(); ++k)
            EXPECT_EQ(jetzt.Knoepfe[k], Mal(entwurf.Knoepfe[k], faktor)) << "button " << k;
        ASSERT_EQ(jetzt.Pixelschriften.size(), entwurf.Pixelschriften.size());
        // The headings' pixel fonts; the others follow the application font.
        for (std::size_t k = 0; k < entwurf.Pixelschriften.size(); ++k) {
            if (entwurf.Pixelschriften[k] > 0) {
                EXPECT_EQ(jetzt.Pixelschriften[k], Mal(entwurf.Pixelschriften[k], faktor)) << "label " << k;
            }
        }
        EXPECT_EQ(AbgeschnitteneTexte(*fenster[i]), std::vector<std::string>{});
        for (const std::string& paar : jetzt.Ueberdeckungen)
            EXPECT_NE(std::find(entwurf.Ueberdeckungen.begin(), entwurf.Ueberdeckungen.end(), paar),
                      entwurf.Ueberdeckungen.end())
                << "covers only at this font: " << paar;
    }
}

INSTANTIATE_TEST_SUITE_P(Schriften, FensterSchriftGroesse, ::testing::Values(0.75, 1.0, 1.25, 1.5),
                         [](const auto& info) {
                             return "Prozent" + std::to_string(qRound(info.param * 100));
                         });

// Whatever font the system gives (the test runs once more at 144 dpi).
TEST_F(FensterSchrift, SystemschriftSchneidetNichtsAb) {
    for (QWidget* fenster : Starten()) {
        SCOPED_TRACE(fenster->windowTitle().toStdString());
        Vorbereiten(*fenster);
        EXPECT_EQ(AbgeschnitteneTexte(*fenster), std::vector<std::string>{});
    }
}

QString Beschreibung(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
}

QString Name(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}

TEST_F(FensterSchrift, JedesControlMitFokusHatEinenNamen) {
    const std::vector<QWidget*> alle = Starten();
    ASSERT_TRUE(Programm);
    for (QWidget* fenster : alle) {
        SCOPED_TRACE(fenster->windowTitle().toStdString());
        EXPECT_EQ(NamenloseControls(*fenster), std::vector<std::string>{});
    }
    // The texts of the review and of the entry are named by their column heads and say what they hold.
    const TFensterVerzeichnis& f = Programm->Fenster();
    const std::pair<QWidget*, QString> texte[] = {
        {f.frmAbfrage->mmoFrage, "Das Bekannte"},       {f.frmAbfrage->mmoAntwort, "Ihre Antwort"},
        {f.frmAbfrage->mmoRichtig, "Richtige Antwort"}, {f.frmEingabe->mmoBekannt, "Das Bekannte"},
        {f.frmEingabe->mmoFremd, "Das Fremde"},
    };
    for (const auto& [feld, name] : texte) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(Name(feld), name);
        EXPECT_FALSE(Beschreibung(feld).isEmpty());
    }
    QWidget* passwort = f.frmBenutzerWahl->edtPasswort;
    EXPECT_EQ(Name(passwort), "Passwort");
    EXPECT_EQ(f.frmBenutzerWahl->Label2->buddy(), passwort);
}

} // namespace
