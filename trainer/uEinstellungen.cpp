// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uEinstellungen.h"

#include "store/uUtils.h"
#include "toolkit/uAnker.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uMeldung.h"
#include "toolkit/uSchrift.h"
#include "trainer/uSicherungen.h"
#include "trainer/uSitzung.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <charconv>
#include <stdexcept>

namespace {

// Whether a new file can be made in the folder of the running program; an installed copy usually has none.
// The database needs that as well as the settings: SQLite puts its journal beside the file.
bool ProgrammordnerBeschreibbar(const TEinstellungen& einstellungen) {
    const QString ordner = QFileInfo(QString::fromStdString(einstellungen.Programmpfad)).absolutePath();
    QTemporaryFile probe(ordner + QStringLiteral("/.lernquirl-probe-XXXXXX"));
    return probe.open(); // removed again with the object
}

} // namespace

int32_t GanzzahlAusText(const std::string& text) {
    const char* anfang = text.data();
    const char* ende = text.data() + text.size();
    if (anfang != ende && *anfang == '+' && ende - anfang > 1 && anfang[1] != '-')
        ++anfang;
    int32_t zahl = 0;
    const auto [rest, fehler] = std::from_chars(anfang, ende, zahl, 10);
    if (anfang == ende || fehler != std::errc() || rest != ende)
        throw std::runtime_error("\"" + text + "\" is an invalid integer");
    return zahl;
}

TfrmEinstellungen::TfrmEinstellungen(TSitzung& sitzung, QWidget* eltern)
    : TFormular(eltern), Sitzung(sitzung) {
    setWindowTitle(QStringLiteral("Einstellungen"));
    resize(321, 380);

    Label1 = Ueberschrift(QStringLiteral("Einstellungen"), QRect(8, 6, 128, 24), this);

    rgrpSpeicherort = new QGroupBox(QStringLiteral("Speicherort der Vokabeln und der Einstellungen"), this);
    rgrpSpeicherort->setGeometry(16, 40, 301, 72);
    rbProgrammverzeichnis = new QRadioButton(QStringLiteral("Programverzeichnis"), rgrpSpeicherort);
    rbBenutzerdatenverzeichnis =
        new QRadioButton(QStringLiteral("Benutzerdatenverzeichnis"), rgrpSpeicherort);
    auto* spalte = new QVBoxLayout(rgrpSpeicherort);
    spalte->setContentsMargins(6, 6, 6, 6);
    spalte->setSpacing(0);
    for (QRadioButton* knopf : {rbProgrammverzeichnis, rbBenutzerdatenverzeichnis}) {
        // The two choices share the height evenly.
        knopf->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        spalte->addWidget(knopf);
    }

    grb1 = new QGroupBox(QStringLiteral("Kartei-Abstände (in Tagen)"), this);
    grb1->setGeometry(64, 120, 184, 209);
    // Positions inside the box count from the top of its contents, below the caption.
    const QPoint innen = Entwurf(grb1->contentsRect().topLeft());
    const int feldOben[KarteiAnzahl] = {3, 34, 66, 98, 130, 162};
    QLabel** labels[] = {&Label2, &Label3, &Label4, &Label5, &Label6, &Label7};
    QLineEdit** felder[] = {&edtKartei1, &edtKartei2, &edtKartei3, &edtKartei4, &edtKartei5, &edtKartei6};
    for (int n = 0; n < KarteiAnzahl; ++n) {
        *labels[n] = new QLabel(QStringLiteral("Kartei %1").arg(n + 1), grb1);
        // Level with its field: centred on the field's height rather than on the designed 15 pixels,
        // which this font does not fit.
        const QSize groesse = EntwurfsGroesse(**labels[n]).expandedTo(QSize(43, 15));
        (*labels[n])
            ->setGeometry(innen.x() + 13, innen.y() + feldOben[n] + (22 - groesse.height()) / 2,
                          groesse.width(), groesse.height());
        *felder[n] = new QLineEdit(grb1);
        (*felder[n])->setGeometry(innen.x() + 85, innen.y() + feldOben[n], 80, 22);
        (*felder[n])->installEventFilter(this);
        Benennen(**felder[n], **labels[n]);
    }

    btnAbbrechen = Knopf(this, QStringLiteral("Abbrechen"), QRect(8, 332, 108, 40));
    Verankern(btnAbbrechen, AnkerLinks | AnkerUnten);
    btnOK = Knopf(this, QStringLiteral("Speichern"), QRect(201, 332, 108, 40));
    Verankern(btnOK, AnkerRechts | AnkerUnten);
    ReturnNurAufKnopf(*this);

    Tabreihenfolge({btnOK, btnAbbrechen, rbProgrammverzeichnis, rbBenutzerdatenverzeichnis, edtKartei1,
                    edtKartei2, edtKartei3, edtKartei4, edtKartei5, edtKartei6});
    SicherungenKnopfAnlegen(*this, Sitzung, edtKartei6);
    EscapeWie(btnAbbrechen, {rbProgrammverzeichnis, edtKartei1, edtKartei2, edtKartei3, edtKartei4,
                             edtKartei5, edtKartei6});
    HilfeTaste(*this, QStringLiteral("einstellungen"));

    connect(btnOK, &QPushButton::clicked, this, MitBericht(this, &TfrmEinstellungen::btnOKClick));
    connect(btnAbbrechen, &QPushButton::clicked, this,
            MitBericht(this, &TfrmEinstellungen::btnAbbrechenClick));
}

std::array<QLineEdit*, KarteiAnzahl> TfrmEinstellungen::KarteiFelder() const {
    return {edtKartei1, edtKartei2, edtKartei3, edtKartei4, edtKartei5, edtKartei6};
}

int TfrmEinstellungen::SpeicherortIndex() const {
    if (rbProgrammverzeichnis->isChecked())
        return 0;
    return rbBenutzerdatenverzeichnis->isChecked() ? 1 : -1;
}

void TfrmEinstellungen::FormShow() {
    if (Sitzung.Einstellungen.SpeicherOrt == 1)
        rbProgrammverzeichnis->setChecked(true);
    else
        rbBenutzerdatenverzeichnis->setChecked(true);
    const auto felder = KarteiFelder();
    for (int n = 0; n < KarteiAnzahl; ++n)
        felder[n]->setText(QString::number(Sitzung.Einstellungen.GibKarteiAbstand(n + 1)));
}

bool TfrmEinstellungen::edtKarteiKeyPress(const QString& zeichen) {
    // Only typed characters are filtered; editing and control keys (backspace among them) pass.
    for (QChar c : zeichen)
        if (c.isPrint() && !(c >= u'0' && c <= u'9'))
            return true;
    return false;
}

bool TfrmEinstellungen::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() == QEvent::KeyPress && edtKarteiKeyPress(static_cast<QKeyEvent*>(ereignis)->text()))
        return true;
    return QDialog::eventFilter(objekt, ereignis);
}

void TfrmEinstellungen::btnOKClick() {
    // Refused before anything is written: the first write would already fail in that folder.
    if (SpeicherortIndex() == 0 && Sitzung.Einstellungen.SpeicherOrt != 1 &&
        !ProgrammordnerBeschreibbar(Sitzung.Einstellungen)) {
        rbBenutzerdatenverzeichnis->setChecked(true);
        Meldung(QStringLiteral("Das Programmverzeichnis ist nicht beschreibbar. Die Vokabeln und die "
                               "Einstellungen bleiben im Benutzerdatenverzeichnis."),
                QStringLiteral("Speicherort"), TSymbol::Fehler, TKnoepfe::OK, this);
        return;
    }
    // The file at the old place learns the new choice first; the intervals follow into the file at the
    // place now chosen, which the next start reads.
    Sitzung.Einstellungen.SpeicherOrt = SpeicherortIndex() == 0 ? 1 : 0;
    Sitzung.Einstellungen.Speichern();
    Sitzung.Einstellungen.SpeicherpfadErmitteln();
    const auto felder = KarteiFelder();
    for (int n = 0; n < KarteiAnzahl; ++n)
        Sitzung.Einstellungen.SetKarteiAbstand(n + 1, GanzzahlAusText(felder[n]->text().toStdString()));
    Sitzung.Einstellungen.Speichern();
    hide();
    Meldung(QStringLiteral("Sie müssen die Anwendung neu starten, falls Sie etwas verändert haben."),
            QStringLiteral("Neustart erforderlich"), TSymbol::Information, TKnoepfe::OK, parentWidget());
    accept();
}

void TfrmEinstellungen::btnAbbrechenClick() {
    reject();
}
