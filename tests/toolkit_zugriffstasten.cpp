// SPDX-License-Identifier: GPL-3.0-or-later
// Access keys: the letter each text gets beside the letters its window has given already, and what a
// window of the toolkit's form type makes of its controls once it is built.
#include "toolkit/uFormular.h"
#include "toolkit/uZugriffstasten.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::string T(const QString& text) {
    return text.toStdString();
}

TEST(toolkit_Zugriffstasten, BuchstabeJeText) {
    struct TFall {
        const char* Text;
        const char* Belegt;
        const char* Erwartet;
        bool NurAnfang = false;
    };
    const TFall faelle[] = {
        {"Speichern", "", "&Speichern"},
        {"Speichern", "s", "S&peichern"},
        // The first letters of the other words come before the other letters of the first.
        {"Benutzer anlegen", "b", "Benutzer &anlegen"},
        {"Benutzer löschen", "ba", "Benutzer &löschen"},
        {"Benutzer löschen", "bal", "B&enutzer löschen"},
        // Arrows and signs are no keys; umlauts neither, since not every keyboard types them with Alt.
        {"<= Zurück", "", "<= &Zurück"},
        {"Weiter =>", "", "&Weiter =>"},
        {"Übernehmen", "", "Ü&bernehmen"},
        // A plain '&' stays plain, and is never taken for the key.
        {"Speichern && Zurück", "s", "Speichern && &Zurück"},
        {"Speichern && Zurück", "sz", "S&peichern && Zurück"},
        {"Speichern && Zurück", "", "&Speichern && Zurück"},
        {"A && B", "a", "A && &B"},
        // A key the text brings stays.
        {"S&chließen", "c", "S&chließen"},
        // No free letter: the text stays as it is.
        {"Ja", "ja", "Ja"},
        {"…", "", "…"},
        {"", "", ""},
        {"Kartei 2", "k", "Kartei &2"},
        {"Kartei 2", "k2", "K&artei 2"},
        // Only the first letter, where the other texts get theirs first.
        {"Speichern", "s", "Speichern", true},
        {"Benutzer anlegen", "b", "Benutzer anlegen", true},
        {"<= Zurück", "", "<= &Zurück", true},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.Text) + " / " + fall.Belegt);
        QString belegt = QString::fromUtf8(fall.Belegt);
        const QString text = QString::fromUtf8(fall.Text);
        const QString mit = MitZugriffstaste(text, belegt, fall.NurAnfang);
        EXPECT_EQ(mit.toStdString(), fall.Erwartet);
        EXPECT_EQ(OhneZugriffstaste(mit), OhneZugriffstaste(text));
        if (mit != text || !Zugriffstaste(text).isNull()) {
            EXPECT_TRUE(belegt.contains(Zugriffstaste(mit)) || !Zugriffstaste(text).isNull());
        } else {
            EXPECT_EQ(belegt, QString::fromUtf8(fall.Belegt));
        }
    }
    EXPECT_EQ(Zugriffstaste(QStringLiteral("S&chließen")), u'c');
    EXPECT_TRUE(Zugriffstaste(QStringLiteral("Speichern && Zurück")).isNull());
    EXPECT_EQ(OhneZugriffstaste(QStringLiteral("&Speichern && Zurück")),
              QStringLiteral("Speichern & Zurück"));
}

class TProbe : public TFormular<QDialog> {
public:
    TProbe() {
        Fach = new QComboBox(this);
        Fach->setEditable(true);
        Fach->addItem(QStringLiteral("Latein"));
        FachLabel = new QLabel(QStringLiteral("Fach:"), this);
        FachLabel->setBuddy(Fach);
        Raster = new QTableWidget(2, 2, this);
        Schliessen = new QPushButton(QStringLiteral("S&chließen"), this);
        Speichern = new QPushButton(QStringLiteral("Speichern"), this);
        Pause = new QPushButton(QStringLiteral("Pause"), this);
        Sofort = new QCheckBox(QStringLiteral("Sofort speichern"), this);
        Frei = new QLabel(QStringLiteral("Ohne Feld"), this);
        // The tab chain, not the order of creation, decides who comes first.
        setTabOrder(Fach, Sofort);
        setTabOrder(Sofort, Raster);
        setTabOrder(Raster, Speichern);
        setTabOrder(Speichern, Schliessen);
        setTabOrder(Schliessen, Pause);
    }
    void FormShow() override {}
    QComboBox* Fach;
    QLabel* FachLabel;
    QLabel* Frei;
    QTableWidget* Raster;
    QPushButton *Schliessen, *Speichern, *Pause;
    QCheckBox* Sofort;
};

TEST(toolkit_Zugriffstasten, FensterBekommtTastenNamenUndTabAusDemRaster) {
    TProbe fenster;
    EXPECT_EQ(T(fenster.Speichern->text()), "Speichern"); // not yet: the window is being built
    fenster.ensurePolished();
    EXPECT_EQ(T(fenster.Sofort->text()), "&Sofort speichern");
    EXPECT_EQ(T(fenster.FachLabel->text()), "&Fach:");
    // "Pause" comes after "Speichern", but its first letter goes before another letter of "Speichern".
    EXPECT_EQ(T(fenster.Pause->text()), "&Pause");
    EXPECT_EQ(T(fenster.Speichern->text()), "Sp&eichern");
    EXPECT_EQ(T(fenster.Fach->accessibleName()), "Fach");
    EXPECT_EQ(T(fenster.Schliessen->text()), "S&chließen");
    EXPECT_EQ(T(fenster.Frei->text()), "Ohne Feld"); // a label of nothing shows its '&'
    EXPECT_FALSE(fenster.Raster->tabKeyNavigation());
    fenster.setWindowTitle(QStringLiteral("Probe"));

    // A text set while hidden gets its key when the window is shown.
    fenster.Speichern->setText(QStringLiteral("Sichern"));
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EXPECT_EQ(T(fenster.Speichern->text()), "S&ichern");

    // Alt and the letter: a label's key leads to its field, a button's presses it; Tab leaves the grid.
    QApplication::setActiveWindow(&fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    int klicks = 0;
    QObject::connect(fenster.Speichern, &QPushButton::clicked, [&] { ++klicks; });
    QTest::keyClick(&fenster, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(fenster.Fach->hasFocus());
    auto taste = [](Qt::Key t) { QTest::keyClick(QApplication::focusWidget(), t); };
    taste(Qt::Key_Tab);
    EXPECT_TRUE(fenster.Sofort->hasFocus());
    taste(Qt::Key_Tab);
    EXPECT_TRUE(fenster.Raster->hasFocus());
    taste(Qt::Key_Tab);
    EXPECT_TRUE(fenster.Speichern->hasFocus());
    taste(Qt::Key_Backtab);
    EXPECT_TRUE(fenster.Raster->hasFocus());
    QTest::keyClick(&fenster, Qt::Key_I, Qt::AltModifier);
    QTRY_COMPARE(klicks, 1);
}

} // namespace
