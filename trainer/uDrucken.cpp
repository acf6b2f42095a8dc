// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uDrucken.h"

#include "store/uGrenzen.h"
#include "store/uSystem.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uDateidialog.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uModal.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSitzung.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

// The printer is shared because a running print holds it too: DruckStarten copies the pointer into
// its job, so a printer made for one PDF lives until that job lets go of it.
std::shared_ptr<QPrinter> NeuerDrucker(const QPageLayout& seite) {
    auto drucker = std::make_shared<QPrinter>(QPrinter::HighResolution);
    drucker->setPageLayout(seite);
    drucker->setDocName(QStringLiteral("Lernquirl"));
    drucker->setCreator(QStringLiteral("Lernquirl"));
    return drucker;
}

// A PDF file is written under a name of its own beside the chosen one and takes that name when it is whole:
// a print that fails or is cancelled leaves an earlier file of the name as it was.
class TPdfZiel {
public:
    // Takes effect only for a printer that writes PDF to a named file; otherwise Teil stays empty
    // and the other methods return at once. It must be built before painting begins, since the
    // name is swapped here: for "liste.pdf" the pages go to "liste.pdf.teil".
    explicit TPdfZiel(QPrinter& drucker) : Drucker(drucker) {
        if (drucker.outputFormat() != QPrinter::PdfFormat || drucker.outputFileName().isEmpty())
            return;
        Ziel = drucker.outputFileName().toStdString();
        Teil = Ziel + ".teil";
        drucker.setOutputFileName(QString::fromStdString(Teil));
    }
    // Runs after success as well as after a failure. Once Fertig() has renamed the file there is
    // nothing left to remove, and the error code swallows that, so nothing is thrown while another
    // exception may be on its way. The chosen name goes back into the printer because the window
    // keeps using the same one: a second print would otherwise aim at "liste.pdf.teil.teil".
    ~TPdfZiel() {
        if (Teil.empty())
            return;
        std::error_code egal;
        std::filesystem::remove(Teil, egal);
        Drucker.setOutputFileName(QString::fromStdString(Ziel));
    }
    TPdfZiel(const TPdfZiel&) = delete;
    TPdfZiel& operator=(const TPdfZiel&) = delete;

    // To be called only after Drucken() has returned, because the painter is ended there and the
    // file is complete. The rename replaces an existing file of that name; if it fails, the
    // exception leaves the clean-up of the part to the destructor.
    void Fertig() {
        if (Teil.empty())
            return;
        std::error_code fehler;
        std::filesystem::rename(Teil, Ziel, fehler);
        if (fehler)
            throw std::runtime_error("Die PDF-Datei \"" + Ziel +
                                     "\" kann nicht geschrieben werden: " + fehler.message());
    }

private:
    QPrinter& Drucker;
    std::string Ziel;
    // Empty means that no file is being swapped; each method tests this first.
    std::string Teil;
};

QString Beschreibung(const TDruckAuftrag& auftrag) {
    switch (auftrag.Layout) {
    case TDruckLayout::Liste:
        return QStringLiteral("Eine Tabelle mit Fach, Kategorie, dem Bekannten, dem Fremden und der Kartei; "
                              "die Spaltenköpfe stehen auf jeder Seite.");
    case TDruckLayout::Test:
        return QStringLiteral("%1 nummeriert, mit einer Zeile zum Schreiben; die Lösungen stehen auf "
                              "den letzten Seiten.")
            .arg(auftrag.FremdGefragt ? QStringLiteral("Das Fremde") : QStringLiteral("Das Bekannte"));
    // Leaves the switch for the return below, so that the function ends with a value on every
    // path. The number named there is 2 columns times 5 rows, 10 cards.
    case TDruckLayout::Karten:
        break;
    }
    return QStringLiteral("Karten zum Ausschneiden, %1 je Blatt: vorn das Bekannte, hinten das Fremde. "
                          "Beidseitig über die lange Kante drucken.")
        .arg(uDruckSatz::KartenJeSeite);
}

} // namespace

TfrmDrucken::TfrmDrucken(TSitzung& sitzung, QWidget* eltern)
    : TFormular(eltern), Sitzung(sitzung), DruckerWert(NeuerDrucker(Seitenlayout(QLocale()))) {
    setWindowTitle(QStringLiteral("Drucken"));
    resize(424, 262);

    Label1 = Ueberschrift(QStringLiteral("Drucken"), QRect(8, 8, 110, 23), this);
    lblAuswahl = Beschriftung(QString(), QRect(16, 40, 392, 19), this);

    rgrpLayout = new QGroupBox(QStringLiteral("Layout"), this);
    rgrpLayout->setGeometry(16, 66, 392, 96);
    rbListe = new QRadioButton(QStringLiteral("Liste"), rgrpLayout);
    rbListe->setGeometry(12, 22, 120, 22);
    rbTest = new QRadioButton(QStringLiteral("Test"), rgrpLayout);
    rbTest->setGeometry(12, 44, 120, 22);
    rbKarten = new QRadioButton(QStringLiteral("Karten"), rgrpLayout);
    rbKarten->setGeometry(12, 66, 120, 22);
    // Set before the signals are connected: LayoutGewaehlt() writes to lblLayout, which is only
    // made further down.
    rbListe->setChecked(true);
    ckbFremdGefragt = new QCheckBox(QStringLiteral("Fremd → Bekannt"), rgrpLayout);
    ckbFremdGefragt->setGeometry(140, 44, 240, 22);
    ckbFremdGefragt->setToolTip(
        QStringLiteral("Der Test fragt das Fremde und nennt das Bekannte als Lösung."));
    // The tick starts out with the direction set in the session, but counts only while "Test" is
    // chosen.
    ckbFremdGefragt->setChecked(Sitzung.Einstellungen.Richtung == TRichtung::FremdBekannt);

    lblLayout = new QLabel(this);
    lblLayout->setGeometry(16, 168, 392, 38);
    lblLayout->setWordWrap(true);
    lblLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    btnZurueck = Knopf(this, QStringLiteral("<= Zurück"), QRect(8, 214, 96, 40));
    btnVorschau = Knopf(
        this, QStringLiteral("Vorschau ..."), QRect(112, 214, 96, 40),
        QStringLiteral("Zeigt die ersten %1 Seiten; gedruckt wird alles.").arg(uGrenzen::VorschauSeiten));
    btnPdf = Knopf(this, QStringLiteral("Als PDF ..."), QRect(216, 214, 96, 40),
                   QStringLiteral("Druckt in eine PDF-Datei, ohne Drucker."));
    btnDrucken = Knopf(this, QStringLiteral("Drucken ..."), QRect(320, 214, 96, 40));
    ReturnNurAufKnopf(*this);
    TexteNichtAbschneiden(*this);

    Tabreihenfolge({rbListe, rbTest, ckbFremdGefragt, rbKarten, btnZurueck, btnVorschau, btnPdf, btnDrucken});
    EscapeWie(btnZurueck);
    HilfeTaste(*this, QStringLiteral("drucken"));

    // Changing the layout toggles two buttons, the one let go and the one chosen, so the handler
    // runs twice. It reads the buttons afresh each time, and the last run decides.
    for (QRadioButton* knopf : {rbListe, rbTest, rbKarten})
        connect(knopf, &QRadioButton::toggled, this, MitBericht([this](bool) { LayoutGewaehlt(); }));
    connect(ckbFremdGefragt, &QCheckBox::toggled, this, MitBericht([this](bool) { LayoutGewaehlt(); }));
    connect(btnZurueck, &QPushButton::clicked, this, MitBericht(this, &TfrmDrucken::btnZurueckClick));
    connect(btnVorschau, &QPushButton::clicked, this, MitBericht(this, &TfrmDrucken::btnVorschauClick));
    connect(btnPdf, &QPushButton::clicked, this, MitBericht(this, &TfrmDrucken::btnPdfClick));
    connect(btnDrucken, &QPushButton::clicked, this, MitBericht(this, &TfrmDrucken::btnDruckenClick));
    LayoutGewaehlt();
}

TfrmDrucken::~TfrmDrucken() = default;

// The selection must be set before anything is printed, as preview and print both pass Vorlage to
// the database. "Alle" is spelled out for the page header, where it stands without a label:
// "Lernquirl – Alle Fächer – ...". The label in the window keeps the short form.
void TfrmDrucken::Setzen(const std::string& vorlage, const QString& fach, const QString& kategorie) {
    Vorlage = vorlage;
    Fach = fach == QStringLiteral("Alle") ? QStringLiteral("Alle Fächer") : fach;
    // Both texts go in with one arg() call, so a "%2" inside a subject's name is not taken for the
    // second placeholder.
    lblAuswahl->setText(QStringLiteral("Fach: %1 – Kategorie: %2").arg(fach, kategorie));
}

void TfrmDrucken::FormShow() {
    if (parentWidget())
        UeberFensterMitte(*this, *parentWidget());
    LayoutGewaehlt();
}

void TfrmDrucken::LayoutGewaehlt() {
    lblLayout->setText(Beschreibung(Auftrag()));
    // A disabled box keeps its tick, so it is still there when the user comes back to "Test";
    // Auftrag() ignores it meanwhile.
    ckbFremdGefragt->setEnabled(rbTest->isChecked());
}

// Reads the controls at the moment of the call, including today's date. With the box ticked,
// "Test" gives FremdGefragt true, "Karten" gives false.
TDruckAuftrag TfrmDrucken::Auftrag() const {
    TDruckAuftrag auftrag;
    auftrag.Layout = rbTest->isChecked()     ? TDruckLayout::Test
                     : rbKarten->isChecked() ? TDruckLayout::Karten
                                             : TDruckLayout::Liste;
    auftrag.FremdGefragt = auftrag.Layout == TDruckLayout::Test && ckbFremdGefragt->isChecked();
    auftrag.Fach = Fach;
    auftrag.Datum = QString::fromStdString(uSystem::DatumAlsText(uSystem::Heute()));
    return auftrag;
}

void TfrmDrucken::btnZurueckClick() {
    close();
}

// The preview draws its first pages on the windows' thread. Its own print button only notes that the user
// wants the print: the print runs once the preview is closed, off the windows' thread like the others.
void TfrmDrucken::btnVorschauClick() {
    QPrintPreviewDialog vorschau(DruckerWert.get(), this);
    vorschau.setWindowTitle(QStringLiteral("Vorschau"));
    // Cleared before the preview opens, so that only a wish made in this preview starts a print.
    NachVorschauDrucken = false;
    connect(&vorschau, &QPrintPreviewDialog::paintRequested, this,
            MitBericht(this, &TfrmDrucken::VorschauMalen));
    ModalZeigen(vorschau);
    if (NachVorschauDrucken) {
        NachVorschauDrucken = false;
        DruckStarten(DruckerWert);
    }
}

void TfrmDrucken::VorschauMalen(QPrinter* drucker) {
    // While the preview draws, the printer paints into pictures; any other engine is the print itself.
    if (!drucker->paintEngine() || drucker->paintEngine()->type() != QPaintEngine::Picture) {
        NachVorschauDrucken = true;
        return;
    }
    // No progress function is passed, so the count of 0 is never used. When the page limit is
    // reached, the next page raises an exception inside the receiver, which also ends the walk
    // through the database; Drucken() catches it and closes the pages drawn so far.
    Drucken(
        *drucker, Auftrag(),
        [this](const TVokabelEmpfaenger& jede) { Sitzung.DB.VokabelnDurchlaufen(Vorlage, jede); }, 0, {},
        uGrenzen::VorschauSeiten);
}

void TfrmDrucken::btnPdfClick() {
    TDateidialogAufruf aufruf;
    aufruf.Titel = QStringLiteral("Als PDF-Datei drucken");
    aufruf.Filter = {QStringLiteral("PDF-Dateien (*.pdf)"), QStringLiteral("Alle Dateien (*.*)")};
    aufruf.Standardendung = QStringLiteral("pdf");
    const QString dateiname = DateiSpeichernDialog(aufruf, this);
    if (dateiname.isEmpty())
        return;
    // A printer of its own, so that the print dialog keeps offering the printer chosen there last.
    auto pdf = NeuerDrucker(DruckerWert->pageLayout());
    // Format and file name must both be set before the job starts, because TPdfZiel decides by
    // them whether to write to a part file.
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(dateiname);
    DruckStarten(pdf);
}

void TfrmDrucken::btnDruckenClick() {
    // The dialog writes the user's choices into the shared printer, so they also hold for the next
    // preview, and its page layout for the next PDF.
    QPrintDialog dialog(DruckerWert.get(), this);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    if (ModalZeigen(dialog) == QDialog::Accepted)
        DruckStarten(DruckerWert);
}

// Off the windows' thread, through their own database object, which nothing else uses meanwhile. The
// entries are read as they are printed, once for each pass of the layout.
void TfrmDrucken::DruckStarten(std::shared_ptr<QPrinter> drucker) {
    // The job gets copies of the order and of Vorlage, taken now; later changes in the window do
    // not reach a print that is under way.
    Sitzung.Sicherungen.MitFortschritt(
        QStringLiteral("Vokabeln werden gedruckt …"),
        [drucker, auftrag = Auftrag(), vorlage = Vorlage,
         &db = Sitzung.DB](const uSicherung::TFortschritt& fortschritt) {
            TPdfZiel ziel(*drucker);
            // Serves only the share done. For "Test" Drucken() doubles it, as the entries are read
            // twice: with 300 entries the first report comes after 256 of 600 steps, about 0.43.
            const int64_t anzahl = db.GibAnzahl(vorlage);
            Drucken(
                *drucker, auftrag,
                [&](const TVokabelEmpfaenger& jede) { db.VokabelnDurchlaufen(vorlage, jede); }, anzahl,
                fortschritt);
            // Skipped when Drucken() raises, be it from the device or from the progress function;
            // the part file is then deleted and the chosen one stays untouched.
            ziel.Fertig();
        },
        this,
        [](const std::string& fehler) {
            // An empty text means there is nothing to report; any other is raised again as an
            // exception.
            if (!fehler.empty())
                throw std::runtime_error(fehler);
        },
        windowTitle(), true);
}
