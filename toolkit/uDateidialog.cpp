// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uDateidialog.h"

#include "toolkit/uMeldung.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

TDateidialogFunktion DateidialogFunktion;

// Saving into a folder that does not exist would only fail later, after the dialog has gone.
class TSpeichernDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList dateien = selectedFiles();
        if (!dateien.isEmpty()) {
            const QFileInfo datei(dateien.first());
            if (!datei.isDir() && !datei.absoluteDir().exists()) {
                Meldung(QStringLiteral("Der Ordner \"%1\" existiert nicht.")
                            .arg(QDir::toNativeSeparators(datei.absolutePath())),
                        windowTitle(), TSymbol::Warnung, TKnoepfe::OK, this);
                return;
            }
        }
        QFileDialog::accept();
    }
};

// "*.*" means every file, as in "Alle Dateien (*.*)"; Qt would match only names with a dot in them.
QStringList QtFilter(const QStringList& filter) {
    static const QRegularExpression alleDateien(QStringLiteral("(?<=[(\\s])\\*\\.\\*(?=[\\s)])"));
    QStringList ergebnis;
    for (QString eintrag : filter)
        ergebnis << eintrag.replace(alleDateien, QStringLiteral("*"));
    return ergebnis;
}

void Vorbereiten(QFileDialog& dialog, const TDateidialogAufruf& aufruf) {
    // Qt's own dialog rather than the desktop's, so that it is the same, translated one everywhere.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!aufruf.Filter.isEmpty()) {
        const QStringList filter = QtFilter(aufruf.Filter);
        dialog.setNameFilters(filter);
        dialog.selectNameFilter(filter.first());
    }
    if (!aufruf.Startname.isEmpty()) {
        const QFileInfo start(aufruf.Startname);
        if (start.isDir()) {
            dialog.setDirectory(start.absoluteFilePath());
        } else {
            if (aufruf.Startname.contains(QLatin1Char('/')) && start.absoluteDir().exists())
                dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
    }
}

QString Gewaehlt(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

QString DateiSpeichernDialog(const TDateidialogAufruf& aufruf, QWidget* eltern) {
    if (DateidialogFunktion)
        return DateidialogFunktion(aufruf, true);
    TSpeichernDialog dialog(eltern, aufruf.Titel);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller decides what happens to an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(aufruf.Standardendung);
    // As the desktop's dialogs do: a name typed without an extension gets the one of the chosen type.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &aufruf](const QString& filter) {
            static const QRegularExpression eineEndung(QStringLiteral("\\(\\*\\.(\\w+)\\)$"));
            const QRegularExpressionMatch endung = eineEndung.match(filter);
            dialog.setDefaultSuffix(endung.hasMatch() ? endung.captured(1) : aufruf.Standardendung);
        });
    Vorbereiten(dialog, aufruf);
    return Gewaehlt(dialog);
}

QString DateiOeffnenDialog(const TDateidialogAufruf& aufruf, QWidget* eltern) {
    if (DateidialogFunktion)
        return DateidialogFunktion(aufruf, false);
    QFileDialog dialog(eltern, aufruf.Titel);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    Vorbereiten(dialog, aufruf);
    return Gewaehlt(dialog);
}

void SetDateidialogFunktion(TDateidialogFunktion funktion) {
    DateidialogFunktion = std::move(funktion);
}
