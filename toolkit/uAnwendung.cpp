// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uAnwendung.h"

#include "toolkit/uFarben.h"
#include "toolkit/uZugriffstasten.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <cstdlib>
#include <exception>

namespace {

TFehlerberichtFunktion Fehlerbericht;
std::function<void()> ProgrammEndeFunktion;

QString ProgrammTitel() {
    if (auto* anwendung = dynamic_cast<TAnwendung*>(QCoreApplication::instance()))
        return anwendung->Titel;
    return QCoreApplication::applicationName();
}

// Over the window the user was working in, so that the box is not lost behind it.
QWidget* BoxEltern() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

TFehlerAntwort FehlerboxZeigen(const QString& titel, const QString& text) {
    QMessageBox box(QMessageBox::Critical, titel, text, QMessageBox::NoButton, BoxEltern());
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* abbrechen = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    // Escape or closing the box must not kill the program: only a deliberate Cancel does.
    box.setEscapeButton(ok);
    ZugriffstastenVergeben(box);
    box.exec();
    return box.clickedButton() == abbrechen ? TFehlerAntwort::Cancel : TFehlerAntwort::OK;
}

} // namespace

TAnwendung::TAnwendung(int& argc, char** argv, const QString& titel)
    : QApplication(argc, argv), Titel(titel) {
    // Only the name: a display name would be appended to every window title on X11.
    setApplicationName(titel);
    // The installed icon and menu entry; from a build folder the theme has no such icon and Qt's own shows.
    setDesktopFileName(QStringLiteral("lernquirl"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("lernquirl")));
    PaletteAusUmgebung(*this);
    // Qt's own dialogs (file dialog, calendar, context menus) speak the user's language.
    auto* uebersetzer = new QTranslator(this);
    if (uebersetzer->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(uebersetzer);
    else
        delete uebersetzer;
}

QString FehlerberichtText(const std::string& meldung) {
    // A message box ends its text at a NUL; a cell read from a file may hold one. It is shown as U+2400.
    QString text = QString::fromStdString(meldung).replace(QChar(0), QChar(0x2400));
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text + QStringLiteral(
                      "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
}

void FehlerMelden(const std::string& meldung) {
    const QString titel = ProgrammTitel();
    const QString text = FehlerberichtText(meldung);
    const TFehlerAntwort antwort = Fehlerbericht ? Fehlerbericht(titel, text) : FehlerboxZeigen(titel, text);
    if (antwort == TFehlerAntwort::Cancel)
        std::_Exit(EXIT_FAILURE);
}

void SetFehlerbericht(TFehlerberichtFunktion funktion) {
    Fehlerbericht = std::move(funktion);
}

void ProgrammBeenden() {
    if (ProgrammEndeFunktion)
        ProgrammEndeFunktion();
    else
        QCoreApplication::exit(0); // leaves every nested modal loop as well
}

void SetProgrammEndeFunktion(std::function<void()> funktion) {
    ProgrammEndeFunktion = std::move(funktion);
}
