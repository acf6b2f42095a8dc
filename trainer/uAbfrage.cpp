#include "trainer/uAbfrage.h"

#include "store/uVokabelDatenbank.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uModal.h"
#include "trainer/uLernHilfen.h"
#include "trainer/uMain.h"
#include "trainer/uVokabelBearbeiten.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmAbfrage* frmAbfrage = nullptr;

namespace {

// The three columns of question, answer and the right answer.
QLabel* Kopf(const QString& text, int links, QWidget* eltern) {
    return SpaltenKopf(text, QRect(links, 64, 270, 15), eltern);
}

QPlainTextEdit* Textfeld(int links, QWidget* eltern) {
    return Memo(QRect(links, 88, 270, 210), eltern);
}

void LabelSetzen(QLabel& label, const QString& text) {
    label.setText(text);
    label.adjustSize();
}

} // namespace

TfrmAbfrage::TfrmAbfrage(QWidget* eltern)
    : TFormular(eltern),
      Folge(
          Zufallsgenerator(), IstVokabeltest, [](int32_t vokNr) { return VokabelDB->GibVokabel(vokNr); },
          [](const TVokabel& vokabel) { VokabelDB->VokabelSpeichern(vokabel); }) {
    setWindowTitle(QStringLiteral("Abfrage"));
    resize(856, 415);

    Label5 = Ueberschrift(QStringLiteral("Abfrage"), QRect(8, 8, 87, 23), this);
    lblZaehler = Beschriftung(QString(), 96, 16, this);
    lblFach = Beschriftung(QString(), 16, 32, this);
    Label1 = Kopf(QStringLiteral("Das Bekannte:"), 8, this);
    Label2 = Kopf(QStringLiteral("Ihre Antwort:"), 288, this);
    Label3 = Kopf(QStringLiteral("Richtige Antwort:"), 576, this);
    mmoFrage = Textfeld(8, this);
    mmoAntwort = Textfeld(288, this);
    mmoRichtig = Textfeld(576, this);
    mmoRichtig->setReadOnly(true);
    btnBearbeiten = Knopf(this, QStringLiteral("Vokabel bearbeiten"), QRect(8, 304, 270, 40));
    btnBearbeiten->hide();
    Label4 = Beschriftung(QStringLiteral("War Ihre Antwort richtig?"), 560, 312, this);
    btnJa = Knopf(this, QStringLiteral("Ja"), QRect(720, 312, 126, 25));
    btnNein = Knopf(this, QStringLiteral("Nein"), QRect(720, 340, 126, 25));
    btnWeiter = Knopf(this, QStringLiteral("Weiter =>"), QRect(576, 368, 270, 40));
    btnZuruck = Knopf(this, QStringLiteral("<= Zurück"), QRect(8, 368, 270, 40));

    Tabreihenfolge({mmoFrage, mmoAntwort, mmoRichtig, btnJa, btnNein, btnWeiter, btnZuruck, btnBearbeiten});
    ReturnNurAufKnopf(*this);
    TexteNichtAbschneiden(*this);

    mmoRichtig->installEventFilter(this);
    connect(btnJa, &QPushButton::clicked, this, &TfrmAbfrage::btnJaClick);
    connect(btnNein, &QPushButton::clicked, this, &TfrmAbfrage::btnNeinClick);
    connect(btnWeiter, &QPushButton::clicked, this, &TfrmAbfrage::btnWeiterClick);
    connect(btnBearbeiten, &QPushButton::clicked, this, &TfrmAbfrage::btnBearbeitenClick);
    connect(btnZuruck, &QPushButton::clicked, this, &TfrmAbfrage::btnZuruckClick);
}

TfrmAbfrage::~TfrmAbfrage() {
    FormDestroy();
}

bool TfrmAbfrage::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (ziel == mmoRichtig && ereignis->type() == QEvent::KeyRelease) {
        mmoRichtigKeyUp(static_cast<QKeyEvent*>(ereignis)->key());
        return true;
    }
    return QDialog::eventFilter(ziel, ereignis);
}

void TfrmAbfrage::FormShow() {
    // Where reading the entries fails, the window stays open over an empty review: nothing of the previous
    // one may still be answerable then.
    Folge.Leeren();
    FelderLeeren();
    Folge.Beginnen(VokabelDB->GibSchluessel(AbfrageSQL));
    mmoFrage->setEnabled(true);
    mmoAntwort->setEnabled(true);
    mmoRichtig->setEnabled(true);
    NaechsteVokabel();
}

void TfrmAbfrage::FormDestroy() {
    Folge.Leeren();
}

void TfrmAbfrage::FelderLeeren() {
    btnBearbeiten->hide();
    btnJa->setEnabled(false);
    btnNein->setEnabled(false);
    btnWeiter->setEnabled(false);
    mmoFrage->clear();
    mmoAntwort->clear();
    mmoRichtig->clear();
    LabelSetzen(*lblFach, QString());
}

void TfrmAbfrage::NaechsteVokabel() {
    TVokabel* vokabel = Folge.Naechste();
    FelderLeeren();
    if (Folge.Fertig())
        LabelSetzen(*lblZaehler, QStringLiteral("Keine Vokabeln mehr!"));
    else
        LabelSetzen(*lblZaehler, QStringLiteral("Noch %1 Vokabeln.").arg(Folge.Rest()));

    if (vokabel) {
        MemoSetzen(*mmoFrage, vokabel->Bekannt);
        mmoAntwort->setFocus();
        LabelSetzen(*lblFach, QString::fromStdString(vokabel->Fach));
        return;
    }
    mmoRichtig->setEnabled(false);
    mmoFrage->setEnabled(false);
    mmoAntwort->setEnabled(false);
    btnZuruck->setFocus();
}

bool TfrmAbfrage::mmoRichtigKeyUp(int taste) {
    // Return and keypad Enter: both give key code 13 where the window comes from. Key code 30, the accept
    // key of input methods there, has no key here.
    if (taste != Qt::Key_Return && taste != Qt::Key_Enter)
        return false;
    if (!Folge.Aufdecken())
        return false;
    MemoSetzen(*mmoRichtig, Folge.Aktuelle()->Fremd);
    AntwortPruefen();
    return true;
}

void TfrmAbfrage::AntwortPruefen() {
    btnBearbeiten->show();
    if (Folge.AntwortPruefen(MemoText(*mmoAntwort))) {
        btnWeiter->setEnabled(true);
        btnWeiter->setFocus();
    } else {
        btnJa->setEnabled(true);
        btnJa->setFocus();
        btnNein->setEnabled(true);
    }
}

void TfrmAbfrage::Urteilen(bool richtig) {
    Folge.Werten(richtig);
    btnJa->setEnabled(false);
    btnNein->setEnabled(false);
    btnWeiter->setEnabled(true);
    btnWeiter->setFocus();
}

void TfrmAbfrage::btnJaClick() {
    Urteilen(true);
}

void TfrmAbfrage::btnNeinClick() {
    Urteilen(false);
}

void TfrmAbfrage::btnWeiterClick() {
    NaechsteVokabel();
}

void TfrmAbfrage::btnBearbeitenClick() {
    TVokabel* vokabel = AktuelleVokabel();
    if (!vokabel)
        return;
    frmVokabelBearbeiten->Vokabel = vokabel;
    ModalZeigen(*frmVokabelBearbeiten);
    MemoSetzen(*mmoFrage, vokabel->Bekannt);
    MemoSetzen(*mmoRichtig, vokabel->Fremd);
}

void TfrmAbfrage::btnZuruckClick() {
    if (frmMain)
        frmMain->FaelligeAnzeigen();
    close();
}
