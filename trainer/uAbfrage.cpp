// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uAbfrage.h"

#include "store/uAntwortVergleich.h"
#include "store/uTeilantworten.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uFarben.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uModal.h"
#include "trainer/uHintergrund.h"
#include "trainer/uLernHilfen.h"
#include "trainer/uSitzung.h"
#include "trainer/uVokabelBearbeiten.h"
#include "trainer/uVorlesen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The three columns of question, answer and the right answer.
QLabel* Kopf(const QString& text, int links, QWidget* eltern) {
    return SpaltenKopf(text, QRect(links, 64, 270, 15), eltern);
}

QPlainTextEdit* Textfeld(int links, QWidget* eltern) {
    return Memo(QRect(links, 88, 270, 210), eltern);
}

void LabelSetzen(QLabel& label, const QString& text) {
    // The label lies in no layout and would keep its old size, so a longer text would be cut off
    // without adjustSize.
    label.setText(text);
    label.adjustSize();
}

// The position in a field's document of a byte offset into the text it shows: the document holds one
// character where the text has CR LF.
int DokumentPosition(const std::string& text, std::size_t bytes) {
    // Decoding the bytes before the offset turns them into the UTF-16 units a document counts in:
    // in "äb" byte 2 is position 1, as "ä" takes two bytes. In "ab\r\ncd" byte 4 is position 3,
    // because CR LF shrinks to one character.
    QString davor = QString::fromUtf8(text.data(), static_cast<qsizetype>(bytes));
    davor.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return static_cast<int>(davor.size());
}

TFarbton Farbton(TAbweichung art) {
    return art == TAbweichung::Falsch   ? TFarbton::Falsch
           : art == TAbweichung::Zuviel ? TFarbton::Zuviel
                                        : TFarbton::Fehlt;
}

// The same words serve the legend and the description for screen readers, so both name a kind of
// difference alike.
QString Bezeichnung(TAbweichung art) {
    return art == TAbweichung::Falsch   ? QStringLiteral("falsch")
           : art == TAbweichung::Zuviel ? QStringLiteral("zu viel")
                                        : QStringLiteral("fehlt");
}

// Besides its colour each kind has its own line, for eyes that do not tell the colours apart.
QTextCharFormat MarkenFormat(const QPalette& palette, TAbweichung art) {
    QTextCharFormat format;
    format.setBackground(Hinterlegung(palette, Farbton(art)));
    format.setUnderlineColor(Farbe(palette, Farbton(art)));
    if (art == TAbweichung::Zuviel)
        format.setFontStrikeOut(true);
    else
        format.setUnderlineStyle(art == TAbweichung::Falsch ? QTextCharFormat::WaveUnderline
                                                            : QTextCharFormat::SingleUnderline);
    return format;
}

// Marks the ranges in the field and tells them to screen readers in words.
void MarkenSetzen(QPlainTextEdit& memo, const std::string& text, const std::vector<TMarke>& marken) {
    QList<QTextEdit::ExtraSelection> auswahl;
    QStringList worte;
    for (const TMarke& marke : marken) {
        QTextEdit::ExtraSelection markierung;
        markierung.cursor = QTextCursor(memo.document());
        // The first setPosition moves cursor and anchor to the start; KeepAnchor then leaves the
        // anchor there, so the range between them is selected.
        markierung.cursor.setPosition(DokumentPosition(text, marke.Anfang));
        markierung.cursor.setPosition(DokumentPosition(text, marke.Ende), QTextCursor::KeepAnchor);
        markierung.format = MarkenFormat(memo.palette(), marke.Art);
        auswahl.push_back(markierung);
        // Anfang and Ende are byte offsets and Ende is exclusive: 2 and 5 take the three bytes 2,
        // 3 and 4.
        QString zeichen = QString::fromStdString(text.substr(marke.Anfang, marke.Ende - marke.Anfang));
        // A line break would be unheard in the description, so it is given as a visible sign.
        zeichen.replace(QStringLiteral("\r\n"), QStringLiteral("⏎"));
        worte << Bezeichnung(marke.Art) + QStringLiteral(" „") + zeichen + QStringLiteral("“");
    }
    // The list replaces all earlier marks, and an empty one removes them. Extra selections lie
    // over the text and leave the text itself unchanged.
    memo.setExtraSelections(auswahl);
    memo.setAccessibleDescription(
        worte.isEmpty() ? QString() : QStringLiteral("Abweichungen: ") + worte.join(QStringLiteral("; ")));
}

// The legend: each kind in its colour and line.
QString Legende(const QPalette& palette) {
    QString html;
    for (const TAbweichung art : {TAbweichung::Falsch, TAbweichung::Zuviel, TAbweichung::Fehlt}) {
        const QString linie =
            art == TAbweichung::Zuviel ? QStringLiteral("line-through") : QStringLiteral("underline");
        html +=
            QStringLiteral("<span style=\"background-color:%1; text-decoration:%2\">&nbsp;%3&nbsp;</span> ")
                .arg(Hinterlegung(palette, Farbton(art)).name(), linie, Bezeichnung(art));
    }
    return html;
}

QString FehlartText(uTeilantworten::TFehlart art) {
    using uTeilantworten::TFehlart;
    switch (art) {
    case TFehlart::Unicodeform:
        return QStringLiteral("Gleicher Text, nur anders kodiert.");
    case TFehlart::Teilantwort:
        return QStringLiteral("Eine der Teilantworten.");
    case TFehlart::GrossKlein:
        return QStringLiteral("Nur Groß- und Kleinschreibung anders.");
    case TFehlart::Akzente:
        return QStringLiteral("Nur Akzente anders.");
    case TFehlart::AkzenteUndGrossKlein:
        return QStringLiteral("Nur Akzente und Groß- und Kleinschreibung anders.");
    case TFehlart::EinBuchstabe:
        return QStringLiteral("Fast richtig: ein Buchstabe anders.");
    case TFehlart::Keine:
        break;
    }
    return {};
}

} // namespace

TfrmAbfrage::TfrmAbfrage(TSitzung& sitzung, QWidget* eltern)
    : TFormular(eltern), Sitzung(sitzung),
      Folge(
          Zufallsgenerator(), [this](int32_t vokNr) { return Sitzung.DB.GibVokabel(vokNr); },
          [this](const TVokabel& vokabel, const TUrteil& urteil) {
              Sitzung.DB.UrteilSpeichern(vokabel, urteil);
          }) {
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
    const QString aufdecken =
        QStringLiteral("Return im Feld „Richtige Antwort:“ zeigt die richtige Antwort. Mit "
                       "Tab kommen Sie aus „Ihre Antwort:“ dorthin.");
    Label3->setToolTip(aufdecken);
    mmoRichtig->setToolTip(aufdecken);
    btnBearbeiten = Knopf(this, QStringLiteral("Vokabel bearbeiten"), QRect(8, 304, 270, 40));
    btnBearbeiten->hide();
    Label4 = Beschriftung(QStringLiteral("War Ihre Antwort richtig?"), 560, 312, this);
    btnJa = Knopf(this, QStringLiteral("Ja"), QRect(720, 312, 126, 25));
    btnNein = Knopf(this, QStringLiteral("Nein"), QRect(720, 340, 126, 25));
    btnWeiter = Knopf(this, QStringLiteral("Weiter =>"), QRect(576, 368, 270, 40));
    btnZuruck = Knopf(this, QStringLiteral("<= Zurück"), QRect(8, 368, 270, 40));
    // Above the column of the right answer, in line with "Ja" and "Nein".
    btnVorlesen =
        VorleseKnopf(this, QRect(720, 32, 126, 25),
                     QStringLiteral("Die richtige Antwort vorlesen, sobald sie aufgedeckt ist (Strg+L)"));
    Leser = new THintergrundLeser(Sitzung.DB, this);
    // The foreign text whenever it can be seen: asked the other way round, it is the question.
    Vorlesen = new TVorlesen(*btnVorlesen, &Sitzung.Einstellungen, [this]() -> std::optional<TVorlesetext> {
        const TVokabel* vokabel = AktuelleVokabel();
        if (!vokabel || (!Folge.IstAufgedeckt() && Folge.AktuelleRichtung() != TRichtung::FremdBekannt))
            return std::nullopt;
        return TVorlesetext{vokabel->Fremd, vokabel->Fach};
    });
    Vorlesen->Beobachten(*mmoRichtig);
    Vorlesen->Beobachten(*mmoFrage);
    lblAbweichung = new QLabel(this);
    lblAbweichung->setGeometry(288, 304, 264, 24);
    lblAbweichung->setTextFormat(Qt::RichText);
    lblAbweichung->hide();
    // Below the legend, between the two lower buttons.
    lblFehlart = new QLabel(this);
    lblFehlart->setGeometry(288, 336, 278, 26);
    lblFehlart->setWordWrap(true);
    Fett(*lblFehlart);
    lblFehlart->hide();

    Tabreihenfolge({mmoFrage, mmoAntwort, mmoRichtig, btnJa, btnNein, btnWeiter, btnZuruck, btnBearbeiten});
    Benennen(*mmoFrage, *Label1, QStringLiteral("Das Bekannte der abgefragten Vokabel"));
    Benennen(*mmoAntwort, *Label2, QStringLiteral("Hier schreiben Sie das Fremde zur abgefragten Vokabel"));
    Benennen(*mmoRichtig, *Label3,
             QStringLiteral("Das Fremde der abgefragten Vokabel; die Eingabetaste hier deckt es auf"));
    ReturnNurAufKnopf(*this);
    TexteNichtAbschneiden(*this);
    // An answer typed but not yet revealed would be lost; once revealed, leaving loses nothing.
    EscapeWie(btnZuruck, {mmoAntwort});
    HilfeTaste(*this, QStringLiteral("abfrage"));

    mmoRichtig->installEventFilter(this);
    connect(btnJa, &QPushButton::clicked, this, MitBericht(this, &TfrmAbfrage::btnJaClick));
    connect(btnNein, &QPushButton::clicked, this, MitBericht(this, &TfrmAbfrage::btnNeinClick));
    connect(btnWeiter, &QPushButton::clicked, this, MitBericht(this, &TfrmAbfrage::btnWeiterClick));
    connect(btnBearbeiten, &QPushButton::clicked, this, MitBericht(this, &TfrmAbfrage::btnBearbeitenClick));
    connect(btnZuruck, &QPushButton::clicked, this, MitBericht(this, &TfrmAbfrage::btnZuruckClick));
}

TfrmAbfrage::~TfrmAbfrage() {
    FormDestroy();
}

bool TfrmAbfrage::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (ziel == mmoRichtig && ereignis->type() == QEvent::KeyRelease) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        MitFehlerbericht([&] { mmoRichtigKeyUp(taste); });
        return true;
    }
    return QDialog::eventFilter(ziel, ereignis);
}

void TfrmAbfrage::FormShow() {
    // Where reading the entries fails, the window stays open over an empty review: nothing of the previous
    // one may still be answerable then.
    Folge.Leeren();
    FelderLeeren();
    mmoFrage->setEnabled(false);
    mmoAntwort->setEnabled(false);
    mmoRichtig->setEnabled(false);
    // The keys of every entry asked are read off the windows' thread (on a large collection that is a pass
    // over the table); the first entry shows once they are there, and nothing can be answered before.
    Leser->Lesen([vorlage = Sitzung.AbfrageSQL](TVokabelDatenbank& db) { return db.GibSchluessel(vorlage); },
                 [this, modus = Sitzung.Modus, richtung = Sitzung.Einstellungen.Richtung,
                  teilantworten = Sitzung.Einstellungen.Teilantworten](std::vector<int32_t> schluessel) {
                     Folge.Beginnen(std::move(schluessel), modus, richtung, teilantworten);
                     mmoFrage->setEnabled(true);
                     mmoAntwort->setEnabled(true);
                     mmoRichtig->setEnabled(true);
                     NaechsteVokabel();
                 });
}

void TfrmAbfrage::FormDestroy() {
    Folge.Leeren();
}

void TfrmAbfrage::FelderLeeren() {
    btnBearbeiten->hide();
    btnJa->setEnabled(false);
    btnNein->setEnabled(false);
    btnWeiter->setEnabled(false);
    // This also resets AbweichungenSichtbar, so that editing the next entry does not bring up
    // marks before its answer is checked.
    AbweichungenLoeschen();
    mmoFrage->clear();
    mmoAntwort->clear();
    mmoRichtig->clear();
    LabelSetzen(*lblFach, QString());
}

void TfrmAbfrage::AbweichungenZeigen() {
    const TVokabel* vokabel = Folge.Aktuelle();
    if (!vokabel)
        return;
    const std::string getippt = MemoText(*mmoAntwort);
    const std::string erwartet = Folge.Erwartet();
    const TAntwortMarken marken = AntwortVergleichen(getippt, erwartet);
    MarkenSetzen(*mmoAntwort, getippt, marken.Getippt);
    MarkenSetzen(*mmoRichtig, erwartet, marken.Richtig);
    lblAbweichung->setText(Legende(palette()));
    lblAbweichung->setVisible(!marken.Leer());
    const QString fehlart = FehlartText(uTeilantworten::FehlerEinordnen(getippt, erwartet));
    lblFehlart->setText(fehlart);
    lblFehlart->setVisible(!fehlart.isEmpty());
    mmoAntwort->setAccessibleDescription(
        QStringList({fehlart, mmoAntwort->accessibleDescription()}).join(QLatin1Char(' ')).trimmed());
    AbweichungenSichtbar = true;
}

void TfrmAbfrage::AbweichungenLoeschen() {
    for (QPlainTextEdit* memo : {mmoAntwort, mmoRichtig}) {
        memo->setExtraSelections({});
        memo->setAccessibleDescription(QString());
    }
    lblAbweichung->hide();
    lblFehlart->hide();
    AbweichungenSichtbar = false;
}

void TfrmAbfrage::NaechsteVokabel() {
    TVokabel* vokabel = Folge.Naechste();
    FelderLeeren();
    if (Folge.Fertig())
        LabelSetzen(*lblZaehler, QStringLiteral("Keine Vokabeln mehr!"));
    else
        LabelSetzen(*lblZaehler, QStringLiteral("Noch %1 Vokabeln.").arg(Folge.Rest()));

    FrageZeigen();
    if (vokabel) {
        mmoAntwort->setFocus();
        LabelSetzen(*lblFach, QString::fromStdString(vokabel->Fach));
        return;
    }
    mmoRichtig->setEnabled(false);
    mmoFrage->setEnabled(false);
    mmoAntwort->setEnabled(false);
    btnZuruck->setFocus();
}

void TfrmAbfrage::FrageZeigen() {
    // The head names the side asked; asked as ever, it stays as it is made.
    const bool fremd = Folge.AktuelleRichtung() == TRichtung::FremdBekannt;
    if (fremd != FrageFremd) {
        FrageFremd = fremd;
        // Only the word changes, so that an access key of the head stays where it is.
        QString kopf = Label1->text();
        const QString bekannt = QStringLiteral("Bekannte"), fremde = QStringLiteral("Fremde");
        kopf.replace(fremd ? bekannt : fremde, fremd ? fremde : bekannt);
        Label1->setText(kopf);
        Benennen(*mmoFrage, *Label1);
    }
    if (Folge.Aktuelle())
        MemoSetzen(*mmoFrage, Folge.Frage());
}

bool TfrmAbfrage::mmoRichtigKeyUp(int taste) {
    // Return and keypad Enter: both give key code 13 where the window comes from. Key code 30, the accept
    // key of input methods there, has no key here.
    if (taste != Qt::Key_Return && taste != Qt::Key_Enter)
        return false;
    if (!Folge.Aufdecken())
        return false;
    MemoSetzen(*mmoRichtig, Folge.Erwartet());
    AntwortPruefen();
    return true;
}

void TfrmAbfrage::AntwortPruefen() {
    FelderGemerkt(); // the answer is checked: leaving no longer loses it
    btnBearbeiten->show();
    // After an answer that is not accepted "Weiter" stays disabled until Urteilen has run, so no
    // entry is passed over unjudged.
    if (Folge.AntwortPruefen(MemoText(*mmoAntwort))) {
        // Enabled before it gets the focus, since a disabled button cannot take it.
        btnWeiter->setEnabled(true);
        btnWeiter->setFocus();
    } else {
        AbweichungenZeigen();
        btnJa->setEnabled(true);
        btnJa->setFocus();
        btnNein->setEnabled(true);
    }
}

void TfrmAbfrage::Urteilen(bool richtig) {
    // Comes before any change to the buttons: an exception from storing leaves the user able to
    // judge again and "Weiter" still locked.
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
    Sitzung.Fenster.frmVokabelBearbeiten->Vokabel = vokabel;
    ModalZeigen(*Sitzung.Fenster.frmVokabelBearbeiten);
    MemoSetzen(*mmoFrage, Folge.Frage());
    MemoSetzen(*mmoRichtig, Folge.Erwartet());
    // The marks follow the corrected answer.
    if (AbweichungenSichtbar)
        AbweichungenZeigen();
}

void TfrmAbfrage::btnZuruckClick() {
    // Closing a dialog rejects it and so ends in done, where the main window's line is renewed.
    close();
}

// However the window is left ("<= Zurück", Escape, its title bar), the main window's due line then tells
// what the review has left due.
void TfrmAbfrage::done(int ergebnis) {
    Leser->Abbrechen(); // keys still read are of no use any more
    QDialog::done(ergebnis);
    emit Verlassen();
}
