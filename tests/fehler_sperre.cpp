// SPDX-License-Identifier: GPL-3.0-or-later
// The login's lock against killed trainers and other accounts: a trainer killed while it holds a user keeps
// no account out that shares the program folder, two accounts still exclude each other, and whatever else
// stands at the lock's path is told apart from a holder. Trainers are forked processes, other accounts run
// as "nobody" (which only root can become).
#include "tests/support/uTestUmgebung.h"
#include "trainer/uAnmeldeSperre.h"

#include <gtest/gtest.h>

#include <QLockFile>
#include <QString>

#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t Root = 0;
constexpr uid_t Niemand = 65534;
const fs::perms LesenUndSchreiben = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;

void KontoWechseln(uid_t konto) {
    if (konto != geteuid() && (setgroups(0, nullptr) != 0 || setgid(konto) != 0 || setuid(konto) != 0))
        _exit(90);
}

// A trainer in a process of its own and in the given account, with the umask of a desktop session: it takes
// the lock of `benutzer` and holds it until it ends. `nehmen` takes it; the default is this program's lock.
class TTrainer {
public:
    using TNehmen = std::function<TSperrStand(const std::string&, const std::string&)>;

    TTrainer(uid_t konto, const std::string& datenbank, const std::string& benutzer,
             const TNehmen& nehmen = {}) {
        int rohr[2];
        if (pipe(rohr) != 0)
            throw std::runtime_error("pipe");
        Pid = fork();
        if (Pid == 0) {
            close(rohr[0]);
            umask(022);
            KontoWechseln(konto);
            TAnmeldeSperre sperre;
            const TSperrStand stand =
                nehmen ? nehmen(datenbank, benutzer) : sperre.Nehmen(datenbank, benutzer);
            const char antwort = static_cast<char>('0' + static_cast<int>(stand));
            if (write(rohr[1], &antwort, 1) != 1)
                _exit(91);
            for (;;)
                pause();
        }
        close(rohr[1]);
        char antwort = 0;
        const bool gelesen = read(rohr[0], &antwort, 1) == 1;
        close(rohr[0]);
        if (!gelesen)
            throw std::runtime_error("the trainer ended before it took the lock");
        Stand = static_cast<TSperrStand>(antwort - '0');
    }
    ~TTrainer() { Beenden(SIGKILL); }
    TTrainer(const TTrainer&) = delete;
    TTrainer& operator=(const TTrainer&) = delete;

    void Beenden(int signal) {
        if (Pid <= 0)
            return;
        kill(Pid, signal);
        waitpid(Pid, nullptr, 0);
        Pid = -1;
    }

    TSperrStand Stand;

private:
    pid_t Pid = -1;
};

// How an older copy of the trainer took its lock.
TSperrStand AeltereFassungNehmen(const std::string& datenbank, const std::string& benutzer) {
    auto* sperre = new QLockFile(QString::fromStdString(SperrDateiPfad(datenbank, benutzer))); // never let go
    return sperre->tryLock(0) ? TSperrStand::Genommen : TSperrStand::Vergeben;
}

struct TGeteilterOrdner {
    TTestUmgebung Umgebung;
    std::string Datenbank;
    std::string Sperrdatei;

    // The program folder as accounts share it, with a database that each may write.
    explicit TGeteilterOrdner(fs::perms ordnerRechte) {
        fs::permissions(Umgebung.Wurzel, fs::perms::others_exec, fs::perm_options::add);
        fs::permissions(Umgebung.Programmordner, ordnerRechte);
        Datenbank = (Umgebung.Programmordner / "vokabeln.db").string();
        DateiSchreiben(Datenbank, "");
        fs::permissions(Datenbank, LesenUndSchreiben);
        Sperrdatei = SperrDateiPfad(Datenbank, "Anna");
    }
};

} // namespace

TEST(SperreKonten, GetoeteterTrainerSperrtKeinAnderesKontoAus) {
    if (geteuid() != Root)
        GTEST_SKIP() << "only root can run a trainer in another account";
    using enum TSperrStand;
    const fs::perms alle = fs::perms::all;
    struct Fall {
        const char* name;
        fs::perms ordner;
        TTrainer::TNehmen nehmen;
    };
    const std::vector<Fall> faelle = {
        {"geteilter Ordner", alle, {}},
        // Each account may remove only its own files there.
        {"Ordner mit Sticky-Bit", alle | fs::perms::sticky_bit, {}},
        {"Sperre einer älteren Fassung", alle, AeltereFassungNehmen},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TGeteilterOrdner ordner(fall.ordner);
        auto getoetet = std::make_unique<TTrainer>(Root, ordner.Datenbank, "Anna", fall.nehmen);
        ASSERT_EQ(getoetet->Stand, Genommen);
        EXPECT_EQ(TTrainer(Niemand, ordner.Datenbank, "Anna").Stand, Vergeben);
        if (!fall.nehmen) { // every account that may write the database may write its lock
            EXPECT_EQ(fs::status(ordner.Sperrdatei).permissions(), LesenUndSchreiben);
        }
        getoetet.reset();
        ASSERT_TRUE(fs::exists(ordner.Sperrdatei));

        TTrainer anderesKonto(Niemand, ordner.Datenbank, "Anna");
        EXPECT_EQ(anderesKonto.Stand, Genommen);
        EXPECT_EQ(TTrainer(Root, ordner.Datenbank, "Anna").Stand, Vergeben);
        EXPECT_EQ(TTrainer(Niemand, ordner.Datenbank, "Bert").Stand, Genommen);
        // as at the end of a desktop session
        anderesKonto.Beenden(SIGTERM);
        EXPECT_EQ(TTrainer(Root, ordner.Datenbank, "Anna").Stand, Genommen);
    }
}

TEST(SperreImWeg, WasKeineSperreIstWirdVonEinemHalterUnterschieden) {
    using enum TSperrStand;
    struct Fall {
        const char* name;
        std::function<void(const std::string& pfad, const fs::path& ordner)> anlegen;
        TSperrStand stand;
        bool nurRoot = false;
    };
    const std::vector<Fall> faelle = {
        {"Ordner", [](const std::string& pfad, const fs::path&) { fs::create_directory(pfad); }, ImWeg},
        {"Verweis auf eine freie Datei",
         [](const std::string& pfad, const fs::path& ordner) {
             DateiSchreiben(ordner / "ziel", "");
             fs::create_symlink(ordner / "ziel", pfad);
         },
         ImWeg},
        {"Verweis ins Leere",
         [](const std::string& pfad, const fs::path& ordner) { fs::create_symlink(ordner / "ziel", pfad); },
         ImWeg},
        {"FIFO", [](const std::string& pfad, const fs::path&) { ASSERT_EQ(mkfifo(pfad.c_str(), 0666), 0); },
         ImWeg},
        // However young and whatever it holds: a file that nobody locks is free.
        {"frische fremde Datei",
         [](const std::string& pfad, const fs::path&) { DateiSchreiben(pfad, "x\ny\n"); }, Genommen},
        {"Datei, die das Konto nicht öffnen darf",
         [](const std::string& pfad, const fs::path&) {
             DateiSchreiben(pfad, "");
             fs::permissions(pfad, fs::perms::owner_read | fs::perms::owner_write);
         },
         ImWeg, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (fall.nurRoot && geteuid() != Root)
            continue;
        TGeteilterOrdner ordner(fs::perms::all);
        const fs::path ziel = ordner.Umgebung.Wurzel / "ziel";
        fall.anlegen(ordner.Sperrdatei, ziel.parent_path());
        const fs::file_type vorher = fs::symlink_status(ordner.Sperrdatei).type();
        const bool zielVorher = fs::exists(ziel);
        EXPECT_EQ(TTrainer(geteuid() == Root ? Niemand : geteuid(), ordner.Datenbank, "Anna").Stand,
                  fall.stand);
        // left as it was: a link is not followed, nothing is removed
        EXPECT_EQ(fs::symlink_status(ordner.Sperrdatei).type(), vorher);
        EXPECT_EQ(fs::exists(ziel), zielVorher);
    }
}
