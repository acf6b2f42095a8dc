#include "uStatistik.h"

#include "uMain.h"
#include "uUtils.h"
#include "uVokabelDatenbank.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include <string>

TfrmStatistik* frmStatistik = nullptr;

namespace {
const char* const KarteiVorlage = "SELECT * FROM <benutzer> WHERE Kartei = <qryKartei>";
}

TfrmStatistik::TfrmStatistik(QWidget* eltern) : QDialog(eltern) {
    setWindowTitle(QStringLiteral("Statistik"));
    resize(415, 335);
    // Its own place on the screen rather than centred over the main window.
    move(380, 298);

    Label1 = new QLabel(QStringLiteral("Statistik"), this);
    Label1->setGeometry(8, 8, 75, 24);
    QFont schrift(QStringLiteral("Sans"));
    schrift.setPixelSize(19);
    schrift.setBold(true);
    Label1->setFont(schrift);
    // Grown to its text, so that the font cannot cut it off.
    Label1->resize(Label1->sizeHint().expandedTo(Label1->size()));

    lstStatistik = new QListWidget(this);
    lstStatistik->setGeometry(8, 40, 400, 240);

    btnZuruck = new QPushButton(QStringLiteral("<= Zurück"), this);
    btnZuruck->setGeometry(208, 288, 200, 40);
    btnZuruck->setAutoDefault(false);

    setTabOrder(lstStatistik, btnZuruck);
    connect(btnZuruck, &QPushButton::clicked, this, &TfrmStatistik::btnZuruckClick);
}

void TfrmStatistik::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    if (!ereignis->spontaneous())
        FormShow();
}

void TfrmStatistik::FormShow() {
    lstStatistik->clear();
    lstStatistik->addItem(QStringLiteral(" === Vokabeln pro Kartei === "));
    for (int kartei = 1; kartei <= 6; ++kartei) {
        // Counted by the database: the same rows the template selects, without reading them.
        const int64_t anzahl =
            VokabelDB->GibAnzahl(ErstesErsetzen(KarteiVorlage, "<qryKartei>", std::to_string(kartei)));
        lstStatistik->addItem(
            QString::fromStdString("  Kartei Nr." + std::to_string(kartei) + ": " + std::to_string(anzahl)));
    }
}

void TfrmStatistik::btnZuruckClick() {
    close();
}
