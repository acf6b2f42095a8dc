// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uVokabelBearbeiten.h"

#include "store/uVokabelDatenbank.h"
#include "store/uVokabeln.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uDatumFeld.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "trainer/uLernHilfen.h"
#include "trainer/uSitzung.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

// Edits one entry in place: FormShow copies the fields of the entry behind Vokabel into the
// controls, and btnSpeichernClick copies them back into the same object before the database writes
// it. Until then the entry is untouched, so btnZurueckClick only has to close. The controls are
// built and connected once, while each showing fills them anew and reads the two lists from the
// database.
TfrmVokabelBearbeiten::TfrmVokabelBearbeiten(TSitzung& sitzung, QWidget* eltern)
    : TFormular(eltern), Sitzung(sitzung) {
    setWindowTitle(QStringLiteral("Vokabel bearbeiten"));
    setFixedSize(582, 361);

    Label1 = Ueberschrift(QStringLiteral("Vokabel bearbeiten"), QRect(8, 8, 214, 23), this);
    Label2 = Beschriftung(QStringLiteral("Fach:"), QRect(16, 40, 34, 15), this);
    cbbFach = FreieAuswahl(this);
    cbbFach->setGeometry(64, 32, 144, 27);
    Label3 = Beschriftung(QStringLiteral("Kategorie:"), QRect(240, 40, 65, 15), this);
    cbbKategorie = FreieAuswahl(this);
    cbbKategorie->setGeometry(336, 32, 144, 27);
    Label4 = Beschriftung(QStringLiteral("Kartei:"), QRect(16, 69, 41, 15), this);
    spnKartei = new QSpinBox(this);
    spnKartei->setGeometry(64, 64, 144, 20);
    // The spin box clamps what setValue gives it, so FormShow would show a value of 120 as 100,
    // and saving would then hand 100 to SetKartei.
    spnKartei->setRange(0, 100);
    spnKartei->setSingleStep(1);
    Label5 = Beschriftung(QStringLiteral("Abfragedatum:"), QRect(240, 69, 94, 15), this);
    dtedtAbfrage = new TDatumFeld(this);
    dtedtAbfrage->setGeometry(336, 64, 120, 20);
    Label6 = Beschriftung(QStringLiteral("Bekannt:"), QRect(16, 100, 57, 15), this);
    mmoBekannt = Memo(QRect(16, 120, 270, 178), this);
    Label7 = Beschriftung(QStringLiteral("Unbekannt:"), QRect(304, 100, 74, 15), this);
    mmoFremd = Memo(QRect(304, 120, 270, 178), this);
    btnZurueck = Knopf(this, QStringLiteral("<= Zurück"), QRect(8, 312, 240, 40));
    // The ampersand is shown as it is, so the button has no access key.
    btnSpeichern = Knopf(this, QStringLiteral("Speichern && Zurück"), QRect(334, 312, 240, 40));

    // Follows the fields in reading order, then puts btnSpeichern before btnZurueck, although the
    // latter stands on the left and was created first.
    Tabreihenfolge(
        {cbbFach, cbbKategorie, spnKartei, dtedtAbfrage, mmoBekannt, mmoFremd, btnSpeichern, btnZurueck});
    // Only the first pair names its type; the braces after it take theirs from it, since a list of
    // bare braces would give the compiler nothing to deduce.
    for (auto [control, label] : {std::pair<QWidget*, QLabel*>{cbbFach, Label2},
                                  {cbbKategorie, Label3},
                                  {spnKartei, Label4},
                                  {dtedtAbfrage, Label5},
                                  {mmoBekannt, Label6},
                                  {mmoFremd, Label7}})
        Benennen(*control, *label);
    ReturnNurAufKnopf(*this);
    TexteNichtAbschneiden(*this);
    EscapeWie(btnZurueck, {cbbFach, cbbKategorie, spnKartei, dtedtAbfrage, mmoBekannt, mmoFremd});
    HilfeTaste(*this, QStringLiteral("bearbeiten"));
    Kurztaste(*this, QKeySequence::Save, *btnSpeichern);

    connect(btnSpeichern, &QPushButton::clicked, this,
            MitBericht(this, &TfrmVokabelBearbeiten::btnSpeichernClick));
    connect(btnZurueck, &QPushButton::clicked, this,
            MitBericht(this, &TfrmVokabelBearbeiten::btnZurueckClick));
}

void TfrmVokabelBearbeiten::FormShow() {
    // Without an entry there is nothing to edit; the window closes once its modal loop runs, since closing
    // it while it is being shown would leave that loop waiting.
    if (!Vokabel) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // The lists come first because filling a combo box can change its text. The entry's own
    // subject and category are then set as text and need not occur in the lists.
    FachUndKategorieAktualisieren();
    cbbFach->setEditText(QString::fromStdString(Vokabel->Fach));
    cbbKategorie->setEditText(QString::fromStdString(Vokabel->Kategorie));
    MemoSetzen(*mmoBekannt, Vokabel->Bekannt);
    MemoSetzen(*mmoFremd, Vokabel->Fremd);
    spnKartei->setValue(Vokabel->Kartei);
    dtedtAbfrage->SetDatum(Vokabel->Abfragedatum);
}

void TfrmVokabelBearbeiten::FachUndKategorieAktualisieren() {
    const auto [faecher, kategorien] = Sitzung.DB.GibFaecherUndKategorien();
    ListeFuellen(*cbbFach, faecher);
    ListeFuellen(*cbbKategorie, kategorien);
}

void TfrmVokabelBearbeiten::btnSpeichernClick() {
    // A click can still arrive before the close queued by FormShow has run.
    if (!Vokabel) {
        close();
        return;
    }
    // The order matters: a refused box leaves subject and category already taken over, and the date
    // field overrides the date SetKartei has just computed.
    Vokabel->Fach = cbbFach->currentText().toStdString();
    Vokabel->Kategorie = cbbKategorie->currentText().toStdString();
    Vokabel->SetKartei(spnKartei->value(), true);
    // If the box goes from 2 to 3 and the date is left alone, the entry keeps the date the field
    // shows, not the one that follows from box 3.
    Vokabel->Abfragedatum = dtedtAbfrage->DatumOder(0);
    Vokabel->Bekannt = MemoText(*mmoBekannt);
    Vokabel->Fremd = MemoText(*mmoFremd);
    // Comes last because it writes the entry as a whole. If it throws, close() is not reached: the
    // window stays open with its input, but the caller's object already carries the new values.
    Sitzung.DB.VokabelSpeichern(*Vokabel);
    close();
}

void TfrmVokabelBearbeiten::btnZurueckClick() {
    close();
}
