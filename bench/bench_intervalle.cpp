// SPDX-License-Identifier: GPL-3.0-or-later
// The history's own reads at 1 000 000 history rows of one learner with 10 000 entries (a hundred
// judgements each, over 400 days): the index an older file gets after the login, the progress window's
// figures with the hard words, and "Intervalle prüfen" (every review answer with its time since the previous
// judgement, then the five curves). Medians of 5 runs; each read runs off the windows' thread in the program,
// so these are the times until the window fills in, not stalls.
#include "bench/uMessen.h"
#include "store/uBenutzer.h"
#include "store/uLernverlauf.h"
#include "store/uSqlite.h"
#include "store/uSystem.h"
#include "store/uVergessenskurve.h"
#include "store/uVokabelDatenbank.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

namespace {

constexpr int Eintraege = 10000;
constexpr int Zeilen = 1000000;

void Anlegen(TVokabelDatenbank& db) {
    db.Benutzerdatenbank().BenutzerAnlegen("Bench", "");
    db.SetBenutzer("Bench");
    const double heute = uSystem::Heute();
    {
        TSchreibGruppe gruppe(db);
        for (int i = 0; i < Eintraege; ++i)
            db.VokabelHinzufuegen(TVokabel(0, "Englisch", "", "Wort " + std::to_string(i),
                                           "word " + std::to_string(i), 1 + i % 5, heute - 500, heute,
                                           db.Einstellungen.get()));
        gruppe.Abschliessen();
    }
    TVokabel erste(1, "Englisch", "", "Wort 0", "word 0", 1, heute - 500, heute, db.Einstellungen.get());
    db.UrteilSpeichern(erste, TUrteil{true, 1, TModus::Abfrage});
    // The rest straight into the file, as an older copy of the program left it: without the second index.
    uSqlite::TVerbindung roh(db.Datenbankpfad);
    roh.Ausfuehren("DROP INDEX ix_Verlauf_Benutzer_Zeitpunkt_VokNr");
    roh.Ausfuehren("BEGIN");
    uSqlite::TAnweisung einfuegen(roh,
                                  "INSERT INTO Verlauf (Benutzer, VokNr, Zeitpunkt, Richtig, KarteiVorher, "
                                  "KarteiNachher, Modus) VALUES (1, ?, ?, ?, ?, ?, ?)");
    std::mt19937 zufall(815);
    for (int i = 1; i < Zeilen; ++i) {
        const int vorher = static_cast<int>(zufall() % 5) + 1;
        const bool richtig = zufall() % 4 != 0;
        einfuegen.Binden(1, static_cast<int64_t>(zufall() % Eintraege) + 1);
        einfuegen.Binden(2, heute - static_cast<double>(zufall() % 400) + (zufall() % 86400) / 86400.0);
        einfuegen.Binden(3, int64_t{richtig ? 1 : 0});
        einfuegen.Binden(4, int64_t{vorher});
        einfuegen.Binden(5, int64_t{richtig ? std::min(vorher + 1, 6) : 1});
        einfuegen.Binden(6, int64_t{zufall() % 4 == 0 ? 1 : 0});
        einfuegen.Ausfuehren();
    }
    roh.Ausfuehren("COMMIT");
}

double MedianVon(const std::function<void()>& arbeit) {
    std::vector<double> zeiten;
    for (int lauf = 0; lauf < 5; ++lauf)
        zeiten.push_back(uMessen::Millisekunden(arbeit));
    return uMessen::Median(zeiten);
}

} // namespace

int main() {
    const std::filesystem::path wurzel = uMessen::Arbeitsordner();
    auto einstellungen = std::make_unique<TEinstellungen>((wurzel / "programm" / "Lernquirl").string());
    einstellungen->Laden();
    auto db = std::make_unique<TVokabelDatenbank>(std::move(einstellungen));
    Anlegen(*db);

    const double index = uMessen::Millisekunden(
        [&] { TVokabelDatenbank::IndizesAnlegen(db->Datenbankpfad, db->AktuellerBenutzer); });
    std::size_t schwierige = 0;
    const double verlauf = MedianVon([&] { schwierige = db->GibLernverlauf().Schwierige.size(); });
    uVergessenskurve::TPruefung pruefung;
    const double intervalle =
        MedianVon([&] { pruefung = uVergessenskurve::Auswerten(db->GibIntervallAntworten()); });
    const double vorschlag = MedianVon([&] {
        uVergessenskurve::Vorschlagen(pruefung, {0, 3, 10, 30, 90}, 0.9);
    });

    int64_t antworten = 0;
    for (const TKarteiPruefung& p : pruefung)
        antworten += p.Antworten;
    std::printf("%d history rows, %d entries\n", Zeilen, Eintraege);
    std::printf("  index of an older file, made after the login   %8.1f ms\n", index);
    std::printf("  progress figures with %zu hard words            %8.1f ms\n", schwierige, verlauf);
    std::printf("  \"Intervalle prüfen\": %lld answers read, fitted %8.1f ms\n",
                static_cast<long long>(antworten), intervalle);
    std::printf("  another share aimed at (suggestions only)      %8.3f ms\n", vorschlag);
    std::printf("peak %.0f MiB\n", uMessen::SpitzeMiB());
    db.reset();
    std::filesystem::remove_all(wurzel);
    return 0;
}
