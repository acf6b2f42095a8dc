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

std::string AntwortBereinigen(const std::string& antwort) {
    auto leer = [](char zeichen) { return static_cast<unsigned char>(zeichen) <= 32; };
    std::size_t anfang = 0;
    std::size_t ende = antwort.size();
    while (anfang < ende && leer(antwort[anfang]))
        ++anfang;
    while (ende > anfang && leer(antwort[ende - 1]))
        --ende;
    return antwort.substr(anfang, ende - anfang);
}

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

TfrmAbfrage::TfrmAbfrage(QWidget* eltern) : TFormular(eltern) {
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

TVokabel* TfrmAbfrage::AktuelleVokabel() const {
    if (AbfragePosition < 0 || AbfragePosition >= static_cast<int>(AbfrageListe.size()))
        return nullptr;
    return AbfrageListe[static_cast<std::size_t>(AbfragePosition)];
}

void TfrmAbfrage::FormShow() {
    WiederholListe.clear();
    AbfrageListe.clear();
    VokabelListeFreigeben(Abgefragt);
    // Where reading the entries fails, the window stays open over an empty list: nothing of the previous
    // review may still be answerable then.
    AbfragePosition = -1;
    FelderLeeren();
    Abgefragt = VokabelDB->GibVokabeln(AbfrageSQL);
    AbfrageListe.reserve(Abgefragt.size());
    for (const auto& vokabel : Abgefragt)
        AbfrageListe.push_back(vokabel.get());
    VokabelnMischen(AbfrageListe);
    AbfragePosition = -1;
    mmoFrage->setEnabled(true);
    mmoAntwort->setEnabled(true);
    mmoRichtig->setEnabled(true);
    NaechsteVokabel();
}

void TfrmAbfrage::FormDestroy() {
    AbfrageListe.clear();
    WiederholListe.clear();
    VokabelListeFreigeben(Abgefragt);
}

void TfrmAbfrage::FelderLeeren() {
    Aufgedeckt = false;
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
    for (;;) {
        ++AbfragePosition;
        FelderLeeren();

        const long long rest = static_cast<long long>(AbfrageListe.size()) - AbfragePosition - 1 +
                               static_cast<long long>(WiederholListe.size());
        if (rest < 0)
            LabelSetzen(*lblZaehler, QStringLiteral("Keine Vokabeln mehr!"));
        else
            LabelSetzen(*lblZaehler, QStringLiteral("Noch %1 Vokabeln.").arg(rest));

        if (TVokabel* vokabel = AktuelleVokabel()) {
            MemoSetzen(*mmoFrage, vokabel->Bekannt);
            mmoAntwort->setFocus();
            LabelSetzen(*lblFach, QString::fromStdString(vokabel->Fach));
            return;
        }
        if (WiederholListe.empty()) {
            mmoRichtig->setEnabled(false);
            mmoFrage->setEnabled(false);
            mmoAntwort->setEnabled(false);
            btnZuruck->setFocus();
            return;
        }
        AbfragePosition = -1;
        AbfrageListe = std::move(WiederholListe);
        WiederholListe.clear();
        VokabelnMischen(AbfrageListe);
    }
}

bool TfrmAbfrage::mmoRichtigKeyUp(int taste) {
    // Return and keypad Enter: both give key code 13 where the window comes from. Key code 30, the accept
    // key of input methods there, has no key here.
    if (taste != Qt::Key_Return && taste != Qt::Key_Enter)
        return false;
    TVokabel* vokabel = AktuelleVokabel();
    // Revealed once per entry: a second reveal would judge the same answer twice.
    if (!vokabel || Aufgedeckt)
        return false;
    Aufgedeckt = true;
    MemoSetzen(*mmoRichtig, vokabel->Fremd);
    AntwortPruefen();
    return true;
}

void TfrmAbfrage::AntwortPruefen() {
    TVokabel* vokabel = AktuelleVokabel();
    btnBearbeiten->show();
    if (AntwortBereinigen(MemoText(*mmoAntwort)) == vokabel->Fremd) {
        AntwortWerten(true);
        btnWeiter->setEnabled(true);
        btnWeiter->setFocus();
    } else {
        btnJa->setEnabled(true);
        btnJa->setFocus();
        btnNein->setEnabled(true);
    }
}

void TfrmAbfrage::AntwortWerten(bool richtig) {
    TVokabel* vokabel = AktuelleVokabel();
    const int kartei = vokabel->Kartei;
    if (!richtig)
        vokabel->SetKartei(1);
    else if (kartei == 1 || !IstVokabeltest)
        vokabel->SetKartei(kartei + 1);
    VokabelDB->VokabelSpeichern(*vokabel);
}

void TfrmAbfrage::btnJaClick() {
    AntwortWerten(true);
    btnJa->setEnabled(false);
    btnNein->setEnabled(false);
    btnWeiter->setEnabled(true);
    btnWeiter->setFocus();
}

void TfrmAbfrage::btnNeinClick() {
    AntwortWerten(false);
    WiederholListe.push_back(AktuelleVokabel());
    btnJa->setEnabled(false);
    btnNein->setEnabled(false);
    btnWeiter->setEnabled(true);
    btnWeiter->setFocus();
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
