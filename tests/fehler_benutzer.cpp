// SPDX-License-Identifier: GPL-3.0-or-later
// Creating and deleting users against kills: the registry row and the user's table change in one
// transaction, so a kill at any commit leaves both or neither, and a later user of the same name never
// finds old entries.
#include "store/uBenutzer.h"
#include "store/uSqlite.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int CommitsBisZumTod = 0;

// Ends the process inside the commit, before anything of it is durable: what a kill there leaves.
int Sterben(void*) {
    if (--CommitsBisZumTod == 0)
        _exit(0);
    return 0;
}

// Runs the step on a registry of its own in a child that dies at its n-th commit.
void ImKindSterben(const std::string& dbPfad, int n,
                   const std::function<void(TBenutzerDatenbank&)>& schritt) {
    const pid_t kind = fork();
    if (kind == 0) {
        try {
            uSqlite::TVerbindung verbindung(dbPfad);
            TBenutzerDatenbank registry(verbindung);
            CommitsBisZumTod = n;
            sqlite3_commit_hook(verbindung.Handle(), Sterben, nullptr);
            schritt(registry);
        } catch (...) {
            _exit(2);
        }
        _exit(1); // done before the n-th commit
    }
    int status = 0;
    waitpid(kind, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << status;
}

bool TabelleExistiert(const std::string& dbPfad, const std::string& tabelle) {
    uSqlite::TVerbindung verbindung(dbPfad);
    uSqlite::TAnweisung abfrage(verbindung, "SELECT 1 FROM sqlite_master WHERE name = ?");
    abfrage.Binden(1, tabelle);
    return abfrage.Schritt();
}

} // namespace

TEST(fehler_benutzer, EinTodBeimFestschreibenLaesstZeileUndTabelleBeisammen) {
    for (const bool anlegen : {true, false}) {
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(std::string(anlegen ? "Anlegen" : "Löschen") + ", Tod beim Festschreiben " +
                         std::to_string(n));
            TTestUmgebung u;
            std::string pfad;
            {
                auto db = u.NeueDatenbank();
                pfad = db->Datenbankpfad;
                if (!anlegen) {
                    db->Benutzerdatenbank().BenutzerAnlegen("Anna", "x");
                    db->SetBenutzer("Anna");
                    db->VokabelHinzufuegen(TVokabel(0, "Fach", "Kat", "alt", "old", db->Einstellungen.get()));
                }
            }
            ImKindSterben(pfad, n, [&](TBenutzerDatenbank& registry) {
                if (anlegen)
                    registry.BenutzerAnlegen("Anna", "x");
                else
                    registry.BenutzerLoeschen("Anna");
            });

            auto db = u.NeueDatenbank();
            TBenutzerDatenbank& registry = db->Benutzerdatenbank();
            const bool zeile = registry.BenutzerExistiert("Anna");
            EXPECT_EQ(zeile, TabelleExistiert(pfad, "vok_Anna"));
            if (zeile) {
                db->SetBenutzer("Anna");
                EXPECT_EQ(db->GibAlleVokabeln().size(), anlegen ? 0u : 1u);
                continue;
            }
            // The name is free, and a new user of it starts empty.
            ASSERT_TRUE(registry.BenutzerAnlegen("Anna", "y"));
            db->SetBenutzer("Anna");
            EXPECT_TRUE(db->GibAlleVokabeln().empty());
        }
    }
}
