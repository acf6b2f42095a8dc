// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/uTestUmgebung.h"
#include "toolkit/uDateidialog.h"
#include "toolkit/uMeldung.h"
#include "toolkit_boxen.h"

#include <QFileDialog>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Tests the save and open dialogs, first with the real QFileDialog, which a handler set up
// beforehand operates from inside its event loop, then with a function put in its place. The
// requests come from CsvAufruf, which varies only the start name. Message boxes and the replaced
// dialog are program-wide hooks, so each test that sets one clears it at its end.
TDateidialogAufruf CsvAufruf(const QString& start) {
    return {QStringLiteral("Exportieren"),
            {QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("Alle Dateien (*)")},
            QStringLiteral("csv"),
            start};
}

TEST(toolkit_Dateidialog, SpeichernHaengtEndungAnFragtNichtNachUndVerlangtDenOrdner) {
    TTestUmgebung umgebung;
    const QString ordner = QString::fromStdString(umgebung.Wurzel.string());
    // This file makes the second case below a choice of an existing name; a question about
    // overwriting through the message function would land in meldungen.
    DateiSchreiben(umgebung.Wurzel / "alt.csv", "x");
    std::vector<TMeldungsAufruf> meldungen;
    SetMeldungsFunktion([&](const TMeldungsAufruf& aufruf) {
        meldungen.push_back(aufruf);
        return TAntwort::OK;
    });

    // "liste" has no ending and gets ".csv" from the request; "alt.csv" has one and must not
    // become "alt.csv.csv".
    struct TFall {
        const char* Eingabe;
        QString Ergebnis;
    } faelle[] = {
        {"liste", ordner + "/liste.csv"}, {"alt.csv", ordner + "/alt.csv"}, // exists: no question
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Eingabe);
        QString filter;
        // Starts as the opposite of what is expected, so the check fails if the handler never gets
        // to the dialog.
        bool nativ = true;
        BeimNaechstenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            filter = dialog->selectedNameFilter();
            nativ = !dialog->testOption(QFileDialog::DontUseNativeDialog);
            dialog->selectFile(ordner + "/" + fall.Eingabe);
            // accept is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so the file dialog's own checks still run.
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_EQ(DateiSpeichernDialog(CsvAufruf(ordner + "/start.csv")), fall.Ergebnis);
        EXPECT_EQ(filter, QStringLiteral("CSV-Dateien (*.csv)"));
        EXPECT_FALSE(nativ);
    }
    EXPECT_TRUE(meldungen.empty());

    // The folder "fehlt" does not exist, so accept has to show one message and leave the dialog
    // open. That is read before reject, which closes it and makes the result an empty string.
    bool nochOffen = false;
    BeimNaechstenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(ordner + "/fehlt/liste.csv");
        static_cast<QDialog*>(dialog)->accept();
        nochOffen = dialog->isVisible();
        dialog->reject();
    });
    EXPECT_EQ(DateiSpeichernDialog(CsvAufruf(QString())), QString());
    EXPECT_TRUE(nochOffen);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].Text.contains(QStringLiteral("existiert nicht")))
        << meldungen[0].Text.toStdString();
    SetMeldungsFunktion({});
}

TEST(toolkit_Dateidialog, SternPunktSternHeisstAlleDateien) {
    TTestUmgebung umgebung;
    TDateidialogAufruf aufruf = CsvAufruf(QString::fromStdString(umgebung.Wurzel.string()));
    // Only a whole pattern "*.*" turns into "*", also beside others: "*.csv *.*" becomes "*.csv
    // *". In "*.*.bak" it is just the beginning of a longer pattern, which stays unchanged.
    aufruf.Filter = QStringList{"Alle Dateien (*.*)", "CSV oder alles (*.csv *.*)", "Sicherungen (*.*.bak)"};
    // Saving and opening must both convert the filters. The dialog is rejected each time, since
    // only its filter list matters here.
    for (bool speichern : {true, false}) {
        SCOPED_TRACE(speichern);
        QStringList filter;
        QString gewaehlt;
        BeimNaechstenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            filter = dialog->nameFilters();
            gewaehlt = dialog->selectedNameFilter();
            dialog->reject();
        });
        if (speichern)
            DateiSpeichernDialog(aufruf);
        else
            DateiOeffnenDialog(aufruf);
        EXPECT_EQ(filter.join(" | ").toStdString(),
                  "Alle Dateien (*) | CSV oder alles (*.csv *) | Sicherungen (*.*.bak)");
        EXPECT_EQ(gewaehlt.toStdString(), "Alle Dateien (*)");
    }
}

TEST(toolkit_Dateidialog, ErsetzteFunktionBekommtAufrufUndArt) {
    std::vector<bool> arten;
    // Returning the start name shows that the request arrives and that the answer comes back
    // unchanged. The flag is true for saving and false for opening, which gives the list true,
    // false for the two calls.
    SetDateidialogFunktion([&](const TDateidialogAufruf& aufruf, bool speichern) {
        arten.push_back(speichern);
        return aufruf.Startname;
    });
    EXPECT_EQ(DateiSpeichernDialog(CsvAufruf(QStringLiteral("a.csv"))), QStringLiteral("a.csv"));
    EXPECT_EQ(DateiOeffnenDialog(CsvAufruf(QStringLiteral("b.csv"))), QStringLiteral("b.csv"));
    SetDateidialogFunktion({});
    EXPECT_EQ(arten, (std::vector<bool>{true, false}));
}

} // namespace
