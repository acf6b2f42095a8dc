// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uExport.h"

#include "csv/uImportExport.h"
#include "csv/uKvtml.h"
#include "store/uSprachen.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uDateidialog.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uModal.h"
#include "trainer/uDrucken.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSitzung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

namespace {

// Exports the entries of the chosen subject and category to a CSV or KVTML file. ExportVorlage
// turns the two boxes into a query template, which the print window receives as well, so both
// cover the same entries. btnExportClick reads the controls, asks for the file and takes the
// format from its name, then hands a job to Sitzung.Sicherungen.MitFortschritt. In that job the
// rows pass from the database through a callback into the exporter, which reports progress on the
// way. FormShow reloads the lists and resets the choice at each showing.
constexpr const char* Alle = "Alle";

// "Alle" first and chosen, then the values.
void ListeMitAlleFuellen(QComboBox& liste, const TStringArray& werte) {
    // EinFach relies on this order: index 0 is "Alle", and the first real value stands at index 1.
    TStringArray eintraege{Alle};
    eintraege.insert(eintraege.end(), werte.begin(), werte.end());
    ListeFuellen(liste, eintraege, 0);
}

// "(Fach LIKE 'x')", or nothing when "Alle" is chosen.
std::string Filter(const char* feld, const QComboBox* liste) {
    const std::string wert = liste->currentText().toStdString();
    if (wert == Alle)
        return {};
    // The value becomes a quoted literal through SqlText, while the field name goes in as it
    // stands; callers therefore pass a fixed column name.
    return std::string("(") + feld + " LIKE " + SqlText(wert) + ")";
}

// The subject chosen, or the only one there is: the title of a KVTML file and its foreign language. Empty
// when the entries may come from several.
std::string EinFach(const QComboBox& faecher) {
    if (faecher.currentText() != QLatin1String(Alle))
        return faecher.currentText().toStdString();
    // Two items are "Alle" and a single subject, so that subject is meant even with "Alle" chosen.
    // With one item there is no subject, and with three or more there are several; both give an
    // empty text.
    return faecher.count() == 2 ? faecher.itemText(1).toStdString() : std::string();
}

} // namespace

TfrmExport::TfrmExport(TSitzung& sitzung, QWidget* eltern) : TFormular(eltern), Sitzung(sitzung) {
    setWindowTitle(QStringLiteral("Exportieren"));
    resize(315, 390);

    Label1 = Ueberschrift(QStringLiteral("Exportieren"), QRect(8, 8, 110, 23), this);

    Label2 = Beschriftung(QStringLiteral("Fach:"), 16, 48, this);
    cbbFach = FesteAuswahl(this);
    cbbFach->setGeometry(104, 37, 200, 23);
    Label3 = Beschriftung(QStringLiteral("Kategorie:"), 16, 80, this);
    cbbKategorie = FesteAuswahl(this);
    cbbKategorie->setGeometry(104, 69, 200, 23);

    Label4 = Beschriftung(QStringLiteral("Daten exportieren:"), 16, 120, this);
    cklstbFelder = new QListWidget(this);
    cklstbFelder->setGeometry(32, 136, 272, 152);
    // The rows follow the order of Feldnamen, and btnExportClick reads row i as field i. Sorting
    // or inserting rows would assign the ticks to the wrong fields.
    for (const char* name : Feldnamen) {
        auto* eintrag = new QListWidgetItem(QString::fromUtf8(name), cklstbFelder);
        eintrag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        eintrag->setCheckState(Qt::Checked);
        eintrag->setSizeHint(QSize(0, 17));
    }

    ckbUeberschrift = new QCheckBox(QStringLiteral("Spaltennamen als 1. Zeile hinzufügen"), this);
    ckbUeberschrift->setGeometry(16, 296, 216, 19);
    NichtAbschneiden(*ckbUeberschrift);

    btnZurueck = Knopf(this, QStringLiteral("<= Zurück"), QRect(8, 344, 120, 40));
    btnExport = Knopf(this, QStringLiteral("Exportieren"), QRect(184, 344, 120, 40));
    ReturnNurAufKnopf(*this);

    Tabreihenfolge({cbbFach, cbbKategorie, cklstbFelder, ckbUeberschrift, btnZurueck, btnExport});
    Benennen(*cbbFach, *Label2);
    Benennen(*cbbKategorie, *Label3);
    Benennen(*cklstbFelder, *Label4);
    EscapeWie(btnZurueck);
    HilfeTaste(*this, QStringLiteral("export"));

    connect(btnZurueck, &QPushButton::clicked, this, MitBericht(this, &TfrmExport::btnZurueckClick));
    connect(btnExport, &QPushButton::clicked, this, MitBericht(this, &TfrmExport::btnExportClick));

    // Printing takes the same choice of entries, so it lives here, beside the heading.
    btnDrucken = Knopf(this, QStringLiteral("Drucken ..."), QRect(184, 6, 120, 26));
    KeinStandardKnopf(*this);
    // The button is made after Tabreihenfolge has set the order, so its place behind the export
    // button is set separately.
    setTabOrder(btnExport, btnDrucken);
    connect(btnDrucken, &QPushButton::clicked, this, MitBericht(this, &TfrmExport::btnDruckenClick));
}

// Subjects and categories are read anew, so entries added since the last showing count. Both boxes
// return to "Alle" and all fields are ticked; the box for the column names keeps its state.
void TfrmExport::FormShow() {
    const auto [faecher, kategorien] = Sitzung.DB.GibFaecherUndKategorien();
    ListeMitAlleFuellen(*cbbFach, faecher);
    ListeMitAlleFuellen(*cbbKategorie, kategorien);
    for (int i = 0; i < cklstbFelder->count(); ++i)
        cklstbFelder->item(i)->setCheckState(Qt::Checked);
}

void TfrmExport::btnDruckenClick() {
    // Made at the first use and kept for later ones, with this window as its parent. Setzen runs
    // before each showing, as the choice may have changed since the last.
    if (!frmDrucken)
        frmDrucken = new TfrmDrucken(Sitzung, this);
    frmDrucken->Setzen(ExportVorlage(), cbbFach->currentText(), cbbKategorie->currentText());
    ModalZeigen(*frmDrucken);
}

void TfrmExport::btnZurueckClick() {
    close();
}

// With the subject "Englisch" and the category "Alle" the condition is WHERE (Fach LIKE
// 'Englisch'); with the category "Verben" as well, And (Kategorie LIKE 'Verben') follows. With
// "Alle" in both boxes there is no WHERE. The user placeholder after FROM stays in the text.
std::string TfrmExport::ExportVorlage() const {
    std::string vorlage = "SELECT * FROM <benutzer>";
    const std::string fach = Filter("Fach", cbbFach);
    const std::string kategorie = Filter("Kategorie", cbbKategorie);
    if (!fach.empty())
        vorlage += " WHERE " + fach;
    // Without a subject filter the category opens the condition itself, so it needs WHERE in place
    // of And.
    if (!kategorie.empty())
        vorlage += (fach.empty() ? " WHERE " : " And ") + kategorie;
    return vorlage;
}

// The file is chosen first; then the entries go from the store into the file one row at a time, and the
// file takes its place when it is whole.
void TfrmExport::btnExportClick() {
    const bool mitSpaltennamen = ckbUeberschrift->isChecked();
    TFeldAuswahl feldAktiv{};
    for (int i = 0; i < FeldAnzahl; ++i)
        feldAktiv[i] = cklstbFelder->item(i)->checkState() == Qt::Checked;
    const std::string vorlage = ExportVorlage();

    TDateidialogAufruf aufruf;
    aufruf.Titel = QStringLiteral("CSV-Datei exportieren");
    aufruf.Filter = {QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("KVTML 2.0 (*.kvtml)"),
                     QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Alle Dateien (*.*)")};
    aufruf.Standardendung = QStringLiteral("csv");
    const QString dateiname = DateiSpeichernDialog(aufruf, this);
    if (dateiname.isEmpty())
        return;
    // The name says the format: another trainer opens a ".kvtml" file by its name as well.
    const bool kvtml = IstKvtmlName(dateiname.toStdString());
    // Filled for KVTML only. When the entries may come from several subjects, the title is a fixed
    // one and the foreign language stays empty.
    TKvtmlKopf kopf;
    if (kvtml) {
        const std::string fach = EinFach(*cbbFach);
        kopf.Titel = fach.empty() ? "Lernquirl" : fach;
        kopf.SpracheFremd = fach.empty() ? std::string() : SpracheFuerFach(Sitzung.Einstellungen, fach);
    }
    // Off the windows' thread, through their own database object, which nothing else uses meanwhile; a
    // cancelled export leaves an earlier file of that name as it was.
    Sitzung.Sicherungen.MitFortschritt(
        QStringLiteral("Vokabeln werden exportiert …"),
        [datei = dateiname.toStdString(), mitSpaltennamen, feldAktiv, vorlage, kvtml, kopf,
         &db = Sitzung.DB](const uSicherung::TFortschritt& fortschritt) {
            // The job holds copies of the choices and touches no control, since widgets belong to
            // the windows' thread; only the database is held by reference. The minimum of 1 keeps
            // the divisor of the progress above zero for an empty choice.
            const int64_t anzahl = std::max<int64_t>(db.GibAnzahl(vorlage), 1);
            int64_t geschrieben = 0;
            // The exporter calls this with its own row function and has the rows pushed to it, so
            // both formats share one query loop and one progress report.
            const auto durchlaufen = [&](const TVokabelEmpfaenger& jede) {
                db.VokabelnDurchlaufen(vorlage, [&](const TVokabel& vokabel) {
                    // The old count is tested and the raised one reported, at the first row and
                    // then every 4096 rows. With 10000 entries the reports are 0.0001, 0.4097 and
                    // 0.8193, so the last need not reach 1.
                    if (geschrieben++ % 4096 == 0)
                        fortschritt(static_cast<double>(geschrieben) / anzahl);
                    jede(vokabel);
                });
            };
            // The column names and the field ticks apply to the CSV branch alone; KVTML takes the
            // header data instead.
            if (kvtml) {
                KvtmlExportieren(datei, kopf, durchlaufen);
            } else {
                TExporter exporter(datei, mitSpaltennamen, feldAktiv);
                exporter.Exportieren(durchlaufen);
            }
        },
        this,
        [](const std::string& fehler) {
            // An empty text means there is no error to pass on; any other is raised from this
            // callback as an exception.
            if (!fehler.empty())
                throw std::runtime_error(fehler);
        },
        windowTitle(), true);
}
