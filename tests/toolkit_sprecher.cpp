// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's speech engine without sound: where no engine can start, the speaker says why and never hangs,
// not even on a speech service that does not answer; and the choice of the engine's language for a code.
#include "toolkit/uQtSprecher.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextToSpeech>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

const QString KeinModul =
    QStringLiteral("Vorlesen ist nicht möglich: Es ist keine Sprachausgabe installiert.");
const QString KeinDienst =
    QStringLiteral("Vorlesen ist nicht möglich: Der Sprachdienst speech-dispatcher ist nicht erreichbar.");

bool SpeechdDa() {
    return QTextToSpeech::availableEngines().contains(QStringLiteral("speechd"));
}

// Points the speech-dispatcher module at the address for the test's time, so that no service is started.
class Sprachdienst {
public:
    explicit Sprachdienst(const QString& adresse) {
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + adresse).toLocal8Bit().constData(), 1);
    }
    ~Sprachdienst() { unsetenv("SPEECHD_ADDRESS"); }
};

// Waits for the end of the start, which runs in the speaker's own thread.
void StartAbwarten(TQtSprecher& sprecher) {
    QSignalSpy geaendert(&sprecher, &ISprecher::Geaendert);
    EXPECT_EQ(sprecher.Grund(), QStringLiteral("Die Sprachausgabe wird gestartet ..."));
    EXPECT_FALSE(sprecher.Verfuegbar());
    ASSERT_TRUE(geaendert.wait(20000));
}

} // namespace

TEST(toolkit_sprecher, UnbekanntesModul) {
    TQtSprecher sprecher(QStringLiteral("keines"));
    StartAbwarten(sprecher);
    EXPECT_FALSE(sprecher.Verfuegbar());
    EXPECT_EQ(sprecher.Grund(), KeinModul);
    sprecher.Sprechen(QStringLiteral("nichts"), "en"); // does nothing
}

// The speech-dispatcher module with no service at its address: the start fails. Where the module is not
// installed, that is the reason given.
TEST(toolkit_sprecher, SprachdienstFehlt) {
    Sprachdienst dienst(QStringLiteral("/nonexistent/lernquirl/speechd.sock"));
    TQtSprecher sprecher(QStringLiteral("speechd"));
    StartAbwarten(sprecher);
    EXPECT_FALSE(sprecher.Verfuegbar());
    EXPECT_EQ(sprecher.Grund(), SpeechdDa() ? KeinDienst : KeinModul);
    sprecher.Sprechen(QStringLiteral("nichts"), "");
}

// A service that takes the connection and never answers: after the time limit the speaker says so, and
// the window thread never waits; once the connection breaks, the start ends with its own reason.
TEST(toolkit_sprecher, SprachdienstAntwortetNicht) {
    if (!SpeechdDa())
        GTEST_SKIP() << "no speech-dispatcher module for Qt installed";
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString adresse = ordner.filePath(QStringLiteral("speechd.sock"));
    const int dienst = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(dienst, 0);
    sockaddr_un ort{};
    ort.sun_family = AF_UNIX;
    std::strncpy(ort.sun_path, adresse.toLocal8Bit().constData(), sizeof(ort.sun_path) - 1);
    ASSERT_EQ(bind(dienst, reinterpret_cast<sockaddr*>(&ort), sizeof(ort)), 0);
    ASSERT_EQ(listen(dienst, 4), 0); // a connection waits in the backlog, never accepted

    Sprachdienst umgebung(adresse);
    TQtSprecher sprecher(QStringLiteral("speechd"), 300);
    QSignalSpy geaendert(&sprecher, &ISprecher::Geaendert);
    ASSERT_TRUE(geaendert.wait(5000));
    EXPECT_FALSE(sprecher.Verfuegbar());
    const QString keineAntwort =
        QStringLiteral("Vorlesen ist nicht möglich: Die Sprachausgabe antwortet nicht.");
    EXPECT_EQ(sprecher.Grund(), keineAntwort);

    // What the module makes of the broken connection is its own affair; the start has ended.
    close(dienst);
    ASSERT_TRUE(geaendert.wait(20000));
    EXPECT_FALSE(sprecher.Verfuegbar());
    EXPECT_TRUE(sprecher.Grund().startsWith(QStringLiteral("Vorlesen ist nicht möglich: ")));
    EXPECT_NE(sprecher.Grund(), keineAntwort);
}

TEST(toolkit_sprecher, PassendeSprache) {
    const QList<QLocale> vorhanden{QLocale(QStringLiteral("fr_BE")), QLocale(QStringLiteral("fr_FR")),
                                   QLocale(QStringLiteral("en_GB")), QLocale(QStringLiteral("la_VA")),
                                   QLocale(QStringLiteral("pt_BR")), QLocale::c()};
    struct TFall {
        const char* Code;
        const char* Sprache; // "" for none: the engine's own voice
    };
    const std::vector<TFall> faelle{
        {"fr", "fr_FR"},    // the locale that QLocale completes the language to
        {"fr_BE", "fr_BE"}, // exactly the one asked for
        {"fr-CH", "fr_BE"}, // else the first of the language
        {"en", "en_GB"},    {"en_US", "en_GB"}, {"la", "la_VA"},  {" pt ", "pt_BR"},
        {"es", ""}, // no voice for it
        {"", ""},           {"xx", ""},         {"Englisch", ""}, {"C", ""},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Code);
        const auto sprache = PassendeSprache(vorhanden, QString::fromUtf8(fall.Code));
        EXPECT_EQ(sprache ? sprache->name() : QString(), QString::fromUtf8(fall.Sprache));
    }
    EXPECT_FALSE(PassendeSprache({}, QStringLiteral("en")));
}
