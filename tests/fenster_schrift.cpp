// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the trainer at a smaller font, at the designed one and at 1.25 and 1.5 times its size: no
// text is cut off, no control covers one that it did not cover at the designed size, and the windows, their
// buttons and their headings keep the design below it and grow with the font above it. Every window at 100,
// 125, 150 and 200 % set by the application font, by a style sheet or by the display's font DPI (the test
// runs once more for each, on a 1366x768 screen): no text is cut off, no heading is smaller than the text
// beside it, and no window is larger than the screen or reaches past its edges. And every control that takes
// the focus has a name for a screen reader; the texts of the review and the entry say what they hold.
#include "tests/support/uFensterRundgang.h"
#include "tests/support/uSkript.h"
#include "tests/support/uTestUmgebung.h"
#include "toolkit/uAnker.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uSchrift.h"
#include "trainer/uAbfrage.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uDrucken.h"
#include "trainer/uEingabe.h"
#include "trainer/uEinstellungen.h"
#include "trainer/uExport.h"
#include "trainer/uFenster.h"
#include "trainer/uImport.h"
#include "trainer/uImportVorschau.h"
#include "trainer/uIntervalle.h"
#include "trainer/uLernverlauf.h"
#include "trainer/uMain.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSicherungen.h"
#include "trainer/uSitzung.h"
#include "trainer/uStatistik.h"
#include "trainer/uVerwaltung.h"
#include "trainer/uVokabelBearbeiten.h"
#include "trainer/uVorAbfrage.h"
#include "trainer/uVorVokabeltest.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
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

// A window whose content scrolls has more controls before those of its content: the pairs compare by the
// controls' classes and texts.
std::vector<std::string> OhneNummern(std::vector<std::string> paare) {
    for (std::string& paar : paare) {
        std::string ohne;
        for (std::size_t i = 0; i < paar.size(); ++i) {
            std::size_t ende = i + 1;
            while (paar[i] == '#' && ende < paar.size() && paar[ende] >= '0' && paar[ende] <= '9')
                ++ende;
            if (ende > i + 1 && ende < paar.size() && paar[ende] == ' ') {
                i = ende; // "#12 " goes
                continue;
            }
            ohne += paar[i];
        }
        paar = std::move(ohne);
    }
    return paare;
}

TEntwurf Vermessen(QWidget& fenster) {
    Vorbereiten(fenster);
    TEntwurf entwurf{
        fenster.windowTitle(), fenster.size(), fenster.minimumSize(), fenster.maximumSize(), {}, {}, {}};
    for (QPushButton* knopf : EigeneControls<QPushButton>(fenster))
        entwurf.Knoepfe.push_back(knopf->geometry());
    for (QLabel* label : EigeneControls<QLabel>(fenster))
        entwurf.Pixelschriften.push_back(label->font().pixelSize());
    entwurf.Ueberdeckungen = OhneNummern(Ueberdeckungen(fenster));
    return entwurf;
}

// The text as the user reads it: an access key only underlines its letter.
QString Sichtbar(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// The windows of the program, and those its windows open themselves.
std::vector<QWidget*> JedesFenster(TProgramm& programm) {
    const TFensterVerzeichnis& f = programm.Fenster();
    std::vector<QWidget*> alle = {
        f.frmMain,           f.frmBenutzerWahl,   f.frmVorAbfrage,        f.frmAbfrage,     f.frmEingabe,
        f.frmStatistik,      f.frmVorVokabeltest, f.frmEinstellungen,     f.frmExport,      f.frmImport,
        f.frmImportVorschau, f.frmVerwaltung,     f.frmVokabelBearbeiten, f.frmLernverlauf, f.frmIntervalle};
    alle.push_back(new TfrmDrucken(programm.Sitzung(), f.frmExport));
    alle.push_back(new TfrmSicherungen(programm.Sitzung(), f.frmMain));
    alle.push_back(new TfrmHilfe(f.frmMain));
    alle.push_back(new TfrmFortschritt(QStringLiteral("Sicherung"),
                                       QStringLiteral("Die Datenbank wird gesichert …"), f.frmMain));
    return alle;
}

// What the user sees of a window that its size and its place do not show whole, and headings smaller than
// the window's text.
std::vector<std::string> Maengel(QWidget& fenster) {
    std::vector<std::string> maengel = AbgeschnitteneTexte(fenster);
    const QRect frei = fenster.screen()->availableGeometry();
    auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    if (fenster.width() > frei.width() || fenster.height() > frei.height())
        maengel.push_back("window " + text(fenster.geometry()) + " larger than the screen " + text(frei));
    else if (fenster.testAttribute(Qt::WA_Moved) && !frei.contains(fenster.geometry()))
        maengel.push_back("window at " + text(fenster.geometry()) + " reaches past the screen " + text(frei));
    const int text_pixel = QFontInfo(fenster.font()).pixelSize();
    for (QLabel* label : EigeneControls<QLabel>(fenster))
        if (label->font().bold() && QFontInfo(label->font()).pixelSize() < text_pixel)
            maengel.push_back("heading '" + label->text().toStdString() + "' at " +
                              std::to_string(QFontInfo(label->font()).pixelSize()) + " pixels, the text at " +
                              std::to_string(text_pixel));
    return maengel;
}

enum class TWeg { Anwendungsschrift, Stilvorlage };

struct TFall {
    TWeg Weg;
    int Prozent;
};

// Sets the font one way for as long as it lives.
class TSchriftWeg {
public:
    explicit TSchriftWeg(const TFall& fall) {
        if (fall.Weg == TWeg::Anwendungsschrift)
            Schrift = std::make_unique<TSchriftGroesse>(fall.Prozent / 100.0);
        else
            qApp->setStyleSheet(QStringLiteral("* { font-size: %1px; }")
                                    .arg(qRound(EntwurfsSchriftPixel * fall.Prozent / 100.0)));
    }
    ~TSchriftWeg() { qApp->setStyleSheet({}); }
    TSchriftWeg(const TSchriftWeg&) = delete;
    TSchriftWeg& operator=(const TSchriftWeg&) = delete;

private:
    std::unique_ptr<TSchriftGroesse> Schrift;
};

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
    // The same with the windows that the windows open themselves.
    std::vector<QWidget*> JedesFensterStarten() {
        Programm = ProgrammStarten(Umgebung.Programmpfad);
        if (!Programm)
            ADD_FAILURE() << "the program did not start";
        return Programm ? JedesFenster(*Programm) : std::vector<QWidget*>{};
    }
    void JedesFensterPruefen() {
        for (QWidget* fenster : JedesFensterStarten()) {
            SCOPED_TRACE(fenster->windowTitle().toStdString());
            Vorbereiten(*fenster);
            EXPECT_EQ(Maengel(*fenster), std::vector<std::string>{});
        }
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
        // A window shrinks to the screen where it would be larger, down to its minimum; where that does not
        // fit either, the screen's size is its minimum, and its content scrolls.
        const QSize frei = fenster[i]->screen()->availableGeometry().size();
        const QSize minimum = Mal(entwurf.Minimum, faktor).boundedTo(frei);
        EXPECT_EQ(jetzt.Groesse, Mal(entwurf.Groesse, faktor).boundedTo(frei).expandedTo(minimum));
        EXPECT_EQ(jetzt.Minimum, minimum);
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

class FensterSchriftweg : public FensterSchrift, public ::testing::WithParamInterface<TFall> {};

TEST_P(FensterSchriftweg, AllesLesbarUndAufDemBildschirm) {
    const TSchriftWeg weg(GetParam());
    JedesFensterPruefen();
}

INSTANTIATE_TEST_SUITE_P(
    Schriften, FensterSchriftweg,
    ::testing::Values(TFall{TWeg::Anwendungsschrift, 100}, TFall{TWeg::Anwendungsschrift, 125},
                      TFall{TWeg::Anwendungsschrift, 150}, TFall{TWeg::Anwendungsschrift, 200},
                      TFall{TWeg::Stilvorlage, 100}, TFall{TWeg::Stilvorlage, 125},
                      TFall{TWeg::Stilvorlage, 150}, TFall{TWeg::Stilvorlage, 200}),
    [](const auto& info) {
        return std::string(info.param.Weg == TWeg::Stilvorlage ? "Stilvorlage" : "Anwendungsschrift") +
               std::to_string(info.param.Prozent);
    });

// The font of the display (the test runs at 96, 120, 144 and 192 dpi).
TEST_F(FensterSchrift, SystemschriftSchneidetNichtsAb) {
    JedesFensterPruefen();
}

// What a user's style sheet names in points comes out as large as the same size set as the application's
// font, and the windows grow alike.
TEST_F(FensterSchrift, StilvorlageUndAnwendungsschriftWachsenGleich) {
    std::vector<QSize> groessen;
    {
        const TSchriftGroesse schrift(20.0 / EntwurfsSchriftPixel);
        for (QWidget* fenster : JedesFensterStarten()) {
            Vorbereiten(*fenster);
            groessen.push_back(fenster->size());
        }
        Programm.reset();
    }
    qApp->setStyleSheet(QStringLiteral("* { font-size: 15pt; }")); // 20 pixels at 96 dpi
    const std::vector<QWidget*> alle = JedesFensterStarten();
    ASSERT_EQ(alle.size(), groessen.size());
    for (std::size_t i = 0; i < alle.size(); ++i) {
        QWidget* fenster = alle[i];
        SCOPED_TRACE(fenster->windowTitle().toStdString());
        Vorbereiten(*fenster);
        EXPECT_EQ(fenster->size(), groessen[i]);
        EXPECT_EQ(Maengel(*fenster), std::vector<std::string>{});
    }
    Programm.reset();
    qApp->setStyleSheet({});
}

// At the designed font the screen is large enough for every window: nothing the constructor placed moves,
// grows or changes its text when the window is polished.
TEST_F(FensterSchrift, BeimEntwurfBleibtJedesControlWoEsIst) {
    for (QWidget* fenster : JedesFensterStarten()) {
        SCOPED_TRACE(fenster->windowTitle().toStdString());
        const QSize groesse = fenster->size();
        // The controls the window's code places on it; an anchored one takes its place for the window's size.
        std::vector<std::pair<QWidget*, std::pair<QRect, QString>>> vorher;
        if (!fenster->layout())
            for (QWidget* control : fenster->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!control->isWindow()) {
                    AnkerAnwenden(control);
                    vorher.push_back(
                        {control, {control->geometry(), Sichtbar(control->property("text").toString())}});
                }
        Vorbereiten(*fenster);
        EXPECT_EQ(fenster->size(), groesse);
        for (const auto& [control, stand] : vorher) {
            SCOPED_TRACE(control->metaObject()->className() + (" '" + stand.second.toStdString() + "'"));
            EXPECT_EQ(control->geometry(), stand.first);
            EXPECT_EQ(Sichtbar(control->property("text").toString()), stand.second);
        }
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
