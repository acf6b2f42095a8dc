// SPDX-License-Identifier: GPL-3.0-or-later
// The help of both programs: F1 in a window shows that window's page of the program's resources
// (":/hilfe/<seite>.html") in the one help window, a small window beside the others that does not block
// them; its "Über Lernquirl" tells the version, the licence, the data folder in use and the versions of Qt
// and SQLite.
#pragma once

#include "toolkit/uFormular.h"

#include <QDialog>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

class QPushButton;

// The browser of the help window: the pages come from the resources, the about page is made when asked; a
// screen reader reads it as a document.
class THilfeText : public QTextBrowser {
    Q_OBJECT
public:
    explicit THilfeText(QWidget* eltern = nullptr);
    QVariant loadResource(int art, const QUrl& name) override;
};

class TfrmHilfe : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmHilfe(QWidget* eltern = nullptr);

    void FormShow() override {}

    THilfeText* txtHilfe;
    QPushButton* btnZurueck;
    QPushButton* btnUeber;
    QPushButton* btnSchliessen;

    void SeiteZeigen(const QString& seite);
    void btnUeberClick();
};

// The address of a help page and of the about page.
QUrl HilfeSeite(const QString& seite);
extern const QUrl UeberSeite;

// F1 in the window, wherever its focus is, shows the page.
void HilfeTaste(QWidget& fenster, const QString& seite);
// Shows the page in the help window over the given window, which must not block it: the help window
// belongs to the window that asked last.
void HilfeZeigen(const QString& seite, QWidget& fenster);
// The help window, or null until help was first asked for (and again once the window it belonged to is
// gone).
TfrmHilfe* Hilfefenster();

// The folder whose data the program uses, for the about page; set once the program has found it.
void SetDatenordner(const QString& ordner);
// The about page: a heading and one line each for version, licence, data folder, Qt and SQLite.
QString UeberText();
