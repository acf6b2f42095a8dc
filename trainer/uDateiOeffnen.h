// SPDX-License-Identifier: GPL-3.0-or-later
// Files that come to the trainer from outside: named on the command line (a file manager's "open with"),
// handed over by a second trainer of the same account and data folder, or dropped onto the main or the
// import window. Each ends in the import window with the file loaded, as if its name had been typed into
// "Datei auswählen:", once the user is logged in and no other window is in the way.
//
// The hand-over goes through a local socket in a folder only the account may enter (the session's runtime
// folder, else one of its own in the temporary folder), and each side checks that the other runs under the
// same account: a stranger can neither send a file nor receive a name.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;
class QMimeData;
class QWidget;
class TfrmImport;
class TSitzung;

// The file named by the trainer's arguments (without the program's own name), as an absolute path; empty
// where none is named. "--" ends the options; a file:// address stands for its local file.
QString DateiAusArgumenten(const QStringList& argumente);

// A file the import reads, by its name: CSV, TSV or KVTML, a regular file.
bool IstImportDatei(const QString& pfad);
// The one local file a drag carries, where the import reads it; empty for anything else (no address, an
// address that is no local file, several files, a file of another kind).
QString ImportDateiAus(const QMimeData& daten);
// The window and every control in it take drops of a file the import reads and hand it to bei, after the
// drop has ended; drags of other addresses are refused, text drags into a text field stay as they were.
void DateiAblageAnnehmen(QWidget& fenster, std::function<void(const QString&)> bei);

// The socket of the trainers on this data folder, in the account's private folder; empty where there is no
// such folder (one that others may enter, a link, a folder of another account).
QString UebergabeName(const QString& datenordner);

class TDateiOeffnen : public QObject {
public:
    // A child of the session's main window, which must be made already.
    explicit TDateiOeffnen(TSitzung& sitzung, QObject* eltern = nullptr);
    ~TDateiOeffnen() override;

    // The import window opens with the file as soon as it can; a later file takes the place of one that is
    // still waiting.
    void Oeffnen(const QString& pfad);
    const QString& Wartend() const { return WartendePfad; }

    // Hands the file to the trainer that listens on this data folder; true once that one has taken it.
    bool Uebergeben(const QString& pfad) const;
    // Takes the files that later trainers hand over; false where another trainer listens already or there
    // is no private folder.
    bool Lauschen();

private:
    TSitzung& Sitzung;
    QString WartendePfad;
    QPointer<QWidget> Beobachtet; // the window in the way, whose closing the file waits for
    QLocalServer* Server = nullptr;
    QString Name() const;
    void Zustellen();
    void ImportMitDatei(TfrmImport& import, const QString& pfad);
    void NachVorn();
    void Annehmen(QLocalSocket* verbindung);
};
