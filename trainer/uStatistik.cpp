// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uStatistik.h"

#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uModal.h"
#include "trainer/uHintergrund.h"
#include "trainer/uLernverlauf.h"
#include "trainer/uSitzung.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <string>

TfrmStatistik::TfrmStatistik(TSitzung& sitzung, QWidget* eltern) : TFormular(eltern), Sitzung(sitzung) {
    setWindowTitle(QStringLiteral("Statistik"));
    resize(415, 335);
    // Its own place on the screen rather than centred over the main window.
    move(380, 298);

    Label1 = Ueberschrift(QStringLiteral("Statistik"), QRect(8, 8, 75, 24), this);

    lstStatistik = new QListWidget(this);
    lstStatistik->setGeometry(8, 40, 400, 240);

    btnZuruck = Knopf(this, QStringLiteral("<= Zurück"), QRect(208, 288, 200, 40));
    btnLernverlauf = Knopf(this, QStringLiteral("Lernverlauf"), QRect(8, 288, 192, 40));
    ReturnNurAufKnopf(*this);
    Leser = new THintergrundLeser(Sitzung.DB, this);

    Tabreihenfolge({lstStatistik, btnZuruck, btnLernverlauf});
    Benennen(*lstStatistik, *Label1);
    EscapeWie(btnZuruck);
    HilfeTaste(*this, QStringLiteral("statistik"));
    connect(btnZuruck, &QPushButton::clicked, this, MitBericht(this, &TfrmStatistik::btnZuruckClick));
    connect(btnLernverlauf, &QPushButton::clicked, this,
            MitBericht(this, &TfrmStatistik::btnLernverlaufClick));
}

void TfrmStatistik::FormShow() {
    lstStatistik->clear();
    lstStatistik->addItem(QStringLiteral(" === Vokabeln pro Kartei === "));
    // All six boxes counted by the database in one pass, without reading the entries; on a large table that
    // is a pass over all of it, which the window does not wait for.
    Leser->Lesen([](TVokabelDatenbank& db) { return db.GibKarteiAnzahlen(); },
                 [this](const std::array<int64_t, KarteiAnzahl>& anzahlen) {
                     for (int kartei = 1; kartei <= KarteiAnzahl; ++kartei)
                         lstStatistik->addItem(QString::fromStdString("  Kartei Nr." +
                                                                      std::to_string(kartei) + ": " +
                                                                      std::to_string(anzahlen[kartei - 1])));
                 });
}

void TfrmStatistik::btnZuruckClick() {
    close();
}

void TfrmStatistik::btnLernverlaufClick() {
    ModalZeigen(*Sitzung.Fenster.frmLernverlauf);
}
