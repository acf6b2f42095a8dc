// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uVorAbfrage.h"

#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "store/uVokabeln.h"
#include "toolkit/uAnker.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uMeldung.h"
#include "toolkit/uModal.h"
#include "trainer/uAbfrage.h"
#include "trainer/uSitzung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// Chooses which due entries a review covers and starts it. FormShow asks the database for the
// subjects that have due entries, closes the window again if there are none, and otherwise presets
// the choice. The two radio handlers lock or unlock the subject box, and Vorlage turns the choice
// into a query template. Button2Click puts template, mode and options into the shared session
// before it opens the review window, so that order must stay.
TfrmVorAbfrage::TfrmVorAbfrage(TSitzung& sitzung, QWidget* eltern) : TFormular(eltern), Sitzung(sitzung) {
    setWindowTitle(QStringLiteral("Abfrage"));
    resize(297, 222);

    Label2 = Ueberschrift(QStringLiteral("Abfrage"), QRect(8, 6, 87, 23), this);
    rbAlleFaecher = new QRadioButton(QStringLiteral("Alle Fächer abfragen"), this);
    rbAlleFaecher->setGeometry(8, 40, 153, 22);
    rbEinFach = new QRadioButton(QStringLiteral("Nur ein Fach abfragen"), this);
    rbEinFach->setGeometry(8, 80, 163, 22);
    // Set before the signals are connected, so rbEinFachChange does not run here; the subject box
    // and its label start enabled anyway, which fits this choice.
    rbEinFach->setChecked(true);
    Label1 = Beschriftung(QStringLiteral("Fach:"), 24, 112, this);
    ComboBox1 = FesteAuswahl(this);
    ComboBox1->setGeometry(32, 136, 240, 28);
    Button1 = Knopf(this, QStringLiteral("<= Zurück"), QRect(8, 174, 108, 40));
    Verankern(Button1, AnkerLinks | AnkerUnten);
    Button2 = Knopf(this, QStringLiteral("Weiter =>"), QRect(184, 174, 108, 40));
    Verankern(Button2, AnkerRechts | AnkerUnten);
    // Beside the heading and beside "Fach:", the window's free space.
    Wahl.Anlegen(this, QRect(156, 6, 133, 26), 100, QRect(96, 110, 194, 22));

    Tabreihenfolge(
        {Button1, Button2, ComboBox1, rbEinFach, rbAlleFaecher, Wahl.cbbRichtung, Wahl.ckbTeilantworten});
    Benennen(*ComboBox1, *Label1);
    ReturnNurAufKnopf(*this);
    TexteNichtAbschneiden(*this);
    EscapeWie(Button1);
    HilfeTaste(*this, QStringLiteral("vorabfrage"));

    connect(rbAlleFaecher, &QRadioButton::toggled, this,
            MitBericht(this, &TfrmVorAbfrage::rbAlleFaecherChange));
    connect(rbEinFach, &QRadioButton::toggled, this, MitBericht(this, &TfrmVorAbfrage::rbEinFachChange));
    connect(Button1, &QPushButton::clicked, this, MitBericht(this, &TfrmVorAbfrage::Button1Click));
    connect(Button2, &QPushButton::clicked, this, MitBericht(this, &TfrmVorAbfrage::Button2Click));
}

void TfrmVorAbfrage::FormShow() {
    // The subjects of the due entries, found by the database; there is none exactly when nothing is due.
    const TStringArray faecher = Sitzung.DB.GibVerschiedene(feFach, FaelligVorlage);
    if (faecher.empty()) {
        Meldung(QStringLiteral("Heute sind keine Vokabeln fällig!"), QStringLiteral("Keine Vokabeln"),
                TSymbol::Warnung, TKnoepfe::OK, this);
        // Closing inside the show event would leave exec() waiting on a hidden window.
        QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
    } else {
        // One due subject presets the single choice, two or more preset all. A button whose state
        // changes emits toggled, so the handlers bring the subject box into line.
        if (faecher.size() == 1)
            rbEinFach->setChecked(true);
        else
            rbAlleFaecher->setChecked(true);
        ListeFuellen(*ComboBox1, faecher);
        // The list is not empty in this branch, so index 0 exists and Vorlage finds a subject to
        // insert.
        ComboBox1->setCurrentIndex(0);
        Wahl.Zeigen(Sitzung.Einstellungen);
    }
}

void TfrmVorAbfrage::rbAlleFaecherChange() {
    // Switching the choice toggles both buttons, so both handlers run; the check lets only the one
    // whose button is now on act.
    if (rbAlleFaecher->isChecked()) {
        ComboBox1->setEnabled(false);
        Label1->setEnabled(false);
    }
}

void TfrmVorAbfrage::rbEinFachChange() {
    if (rbEinFach->isChecked()) {
        ComboBox1->setEnabled(true);
        Label1->setEnabled(true);
    }
}

// Fills in only the subject, through SqlText because it is free text inside a statement;
// <benutzer> and <datumStr> stay in the subject template as placeholders.
std::string TfrmVorAbfrage::Vorlage() const {
    if (rbEinFach->isChecked())
        return ErstesErsetzen(FaelligFachVorlage, "<qryFach>",
                              SqlText(ComboBox1->currentText().toStdString()));
    return FaelligVorlage;
}

void TfrmVorAbfrage::Button2Click() {
    Sitzung.AbfrageSQL = Vorlage();
    Sitzung.Modus = TModus::Abfrage;
    Wahl.Uebernehmen(Sitzung.Einstellungen);
    // This window is hidden while the review runs and closed only after ModalZeigen has returned.
    hide();
    ModalZeigen(*Sitzung.Fenster.frmAbfrage);
    close();
}

void TfrmVorAbfrage::Button1Click() {
    close();
}
