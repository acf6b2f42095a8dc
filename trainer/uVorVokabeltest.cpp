// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uVorVokabeltest.h"

#include "store/uSystem.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "store/uVokabeln.h"
#include "toolkit/uAnker.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uDatumFeld.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uModal.h"
#include "trainer/uAbfrage.h"
#include "trainer/uSitzung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Sets up a vocabulary test from three filters: subject, category and creation period. Each check
// box unlocks its own fields and has WeiterFreigeben decide whether btnWeiter can be pressed;
// FormShow starts with all three off. Vorlage appends a condition for each filter that is both
// ticked and filled in. btnWeiterClick puts the query, the mode and the options into the shared
// session and then opens the same window that the review uses, told apart by Sitzung.Modus.
QCheckBox* Filter(const QString& text, int oben, int breite, QWidget* eltern) {
    auto* box = new QCheckBox(text, eltern);
    box->setGeometry(24, oben, breite, 26);
    return box;
}

// Judges the text alone: blanks count as empty, while text that is no date does not.
bool Leer(const TDatumFeld& feld) {
    return feld.Text().trimmed().isEmpty();
}

// Vorlage calls this only after Leer has ruled out blank fields. The result goes into the query as
// it is, without SqlText.
std::string Tag(const TDatumFeld& feld) {
    return uSystem::ZahlAlsText(feld.DatumOder(0), 8);
}

// The main window is this window's parent.
void HauptfensterZeigen(QWidget* haupt) {
    if (!haupt)
        return;
    // show() alone does not bring a window forward that is already visible, hence the other two
    // calls.
    haupt->show();
    haupt->raise();
    haupt->activateWindow();
}

} // namespace

TfrmVorVokabeltest::TfrmVorVokabeltest(TSitzung& sitzung, QWidget* eltern)
    : TFormular(eltern), Sitzung(sitzung) {
    setWindowTitle(QStringLiteral("Vokabeltest"));
    resize(297, 336);

    lblUeberschrift = Ueberschrift(QStringLiteral("Vokabeltest"), QRect(8, 6, 109, 24), this);
    ckbFach = Filter(QStringLiteral("Ein bestimmtes Fach"), 40, 145, this);
    cbbFach = FesteAuswahl(this);
    cbbFach->setGeometry(40, 72, 240, 26);
    ckbKategorie = Filter(QStringLiteral("Eine bestimmte Kategorie"), 112, 171, this);
    cbbKategorie = FesteAuswahl(this);
    cbbKategorie->setGeometry(40, 144, 240, 26);
    ckbDatum = Filter(QStringLiteral("Ein bestimmter Eingabezeitraum"), 184, 208, this);
    Label1 = Beschriftung(QStringLiteral("Von:"), 40, 231, this);
    dtedtVon = new TDatumFeld(this);
    dtedtVon->setGeometry(72, 224, 184, 22);
    dtedtVon->SetWochenAbMontag(true);
    Label2 = Beschriftung(QStringLiteral("Bis:"), 40, 263, this);
    dtedtBis = new TDatumFeld(this);
    dtedtBis->setGeometry(72, 256, 184, 22);
    btnZuruck = Knopf(this, QStringLiteral("<= Zurück"), QRect(8, 290, 108, 40));
    Verankern(btnZuruck, AnkerLinks | AnkerUnten);
    btnWeiter = Knopf(this, QStringLiteral("Weiter =>"), QRect(184, 290, 108, 40));
    Verankern(btnWeiter, AnkerRechts | AnkerUnten);
    // Beside the heading and beside the first filter, the window's free space: too little for the label,
    // and the check box's text in two lines.
    Wahl.Anlegen(this, QRect(156, 6, 133, 26), std::nullopt, QRect(178, 36, 112, 34), true);

    Tabreihenfolge({ckbFach, ckbKategorie, cbbFach, cbbKategorie, ckbDatum, dtedtVon, dtedtBis, btnZuruck,
                    btnWeiter, Wahl.cbbRichtung, Wahl.ckbTeilantworten});
    // The boxes are named by the check boxes that switch them on.
    Benennen(*cbbFach, ckbFach->text());
    Benennen(*cbbKategorie, ckbKategorie->text());
    Benennen(*dtedtVon, *Label1);
    Benennen(*dtedtBis, *Label2);
    ReturnNurAufKnopf(*this);
    TexteNichtAbschneiden(*this);
    EscapeWie(btnZuruck);
    HilfeTaste(*this, QStringLiteral("vorvokabeltest"));

    connect(ckbFach, &QCheckBox::toggled, this, MitBericht(this, &TfrmVorVokabeltest::ckbFachChange));
    connect(ckbKategorie, &QCheckBox::toggled, this,
            MitBericht(this, &TfrmVorVokabeltest::ckbKategorieChange));
    connect(ckbDatum, &QCheckBox::toggled, this, MitBericht(this, &TfrmVorVokabeltest::ckbDatumChange));
    connect(btnZuruck, &QPushButton::clicked, this, MitBericht(this, &TfrmVorVokabeltest::btnZuruckClick));
    connect(btnWeiter, &QPushButton::clicked, this, MitBericht(this, &TfrmVorVokabeltest::btnWeiterClick));
}

void TfrmVorVokabeltest::FormShow() {
    // The handlers run also for boxes that were unticked already, so that every showing starts locked.
    QSignalBlocker sperreFach(ckbFach), sperreKategorie(ckbKategorie), sperreDatum(ckbDatum);
    // With the signals blocked, setChecked starts no handler, so each runs exactly once, by the
    // direct call. If ckbDatum is still ticked from the last showing, the first two calls leave
    // btnWeiter enabled; the third finds all boxes off and disables it.
    ckbFach->setChecked(false);
    ckbFachChange();
    ckbKategorie->setChecked(false);
    ckbKategorieChange();
    ckbDatum->setChecked(false);
    ckbDatumChange();
    const auto [faecher, kategorien] = Sitzung.DB.GibFaecherUndKategorien();
    ListeFuellen(*cbbFach, faecher);
    ListeFuellen(*cbbKategorie, kategorien);
    Wahl.Zeigen(Sitzung.Einstellungen);
}

void TfrmVorVokabeltest::WeiterFreigeben() {
    // Looks at the ticks only. Whether a ticked filter holds a value shows in Vorlage, so
    // btnWeiterClick checks the outcome again.
    btnWeiter->setEnabled(ckbFach->isChecked() || ckbKategorie->isChecked() || ckbDatum->isChecked());
}

void TfrmVorVokabeltest::ckbFachChange() {
    // Enabling comes before setFocus, since a disabled widget does not take the focus.
    cbbFach->setEnabled(ckbFach->isChecked());
    if (ckbFach->isChecked())
        cbbFach->setFocus();
    WeiterFreigeben();
}

void TfrmVorVokabeltest::ckbKategorieChange() {
    cbbKategorie->setEnabled(ckbKategorie->isChecked());
    if (ckbKategorie->isChecked())
        cbbKategorie->setFocus();
    WeiterFreigeben();
}

void TfrmVorVokabeltest::ckbDatumChange() {
    const bool an = ckbDatum->isChecked();
    // Labels and date fields are pointers of different types; the casts give the list one common
    // type.
    for (QWidget* control : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                             static_cast<QWidget*>(dtedtVon), static_cast<QWidget*>(dtedtBis)})
        control->setEnabled(an);
    if (an)
        dtedtVon->setFocus();
    WeiterFreigeben();
}

std::string TfrmVorVokabeltest::Vorlage() const {
    std::string vorlage = VokabeltestAnfang;
    // A condition is already there exactly when the text differs from its start. With subject and
    // period ticked, the start is followed by the subject condition, " AND" and the period. The
    // subject needs no call because nothing can precede it; a filter placed before it would change
    // that.
    auto verbinden = [&vorlage] {
        if (vorlage != VokabeltestAnfang)
            vorlage += " AND";
    };
    // An index of -1 means that nothing is selected, as with an empty list; the filter is then
    // left out although it is ticked.
    if (ckbFach->isChecked() && cbbFach->currentIndex() >= 0)
        vorlage += ErstesErsetzen(" Fach LIKE <qryFach>", "<qryFach>",
                                  SqlText(cbbFach->currentText().toStdString()));
    if (ckbKategorie->isChecked() && cbbKategorie->currentIndex() >= 0) {
        verbinden();
        vorlage += ErstesErsetzen(" Kategorie LIKE <qryKategorie>", "<qryKategorie>",
                                  SqlText(cbbKategorie->currentText().toStdString()));
    }
    // The period counts only with both ends filled in; one blank field drops it whole.
    if (ckbDatum->isChecked() && !Leer(*dtedtVon) && !Leer(*dtedtBis)) {
        verbinden();
        // Both bounds are inclusive, so the same day in both fields selects that day. The
        // placeholders are replaced in this separate string, so a subject or category that happens
        // to contain such a marker is not touched.
        std::string zeitraum = " Erstellungsdatum >= <qryVon> AND Erstellungsdatum <= <qryBis>";
        zeitraum = ErstesErsetzen(zeitraum, "<qryVon>", Tag(*dtedtVon));
        vorlage += ErstesErsetzen(zeitraum, "<qryBis>", Tag(*dtedtBis));
    }
    return vorlage;
}

void TfrmVorVokabeltest::btnWeiterClick() {
    std::string vorlage = Vorlage();
    // No filter gave a condition, for instance when only the period is ticked and one date is
    // blank. The window stays open and the session keeps its old values.
    if (vorlage == VokabeltestAnfang)
        return;
    Sitzung.AbfrageSQL = vorlage;
    Sitzung.Modus = TModus::Vokabeltest;
    Wahl.Uebernehmen(Sitzung.Einstellungen);
    hide();
    // The parent is brought up before the test opens, so it is visible while this window is
    // hidden; close() follows once ModalZeigen has returned.
    HauptfensterZeigen(parentWidget());
    ModalZeigen(*Sitzung.Fenster.frmAbfrage);
    close();
}

void TfrmVorVokabeltest::btnZuruckClick() {
    HauptfensterZeigen(parentWidget());
    close();
}
