// SPDX-License-Identifier: GPL-3.0-or-later
// When the trainer backs up by itself: once a day at login, before every change, before a change in the
// management window only when the newest backup is older than the spacing, and the rotation after each
// backup but the one before a restore.
#include "store/uSicherungsPlan.h"
#include "tests/sicherung_hilfen.h"

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono;
using A = TSicherungsAnlass;

TEST(store_sicherungsplan, VorAenderungNurInDerVerwaltungMitAbstand) {
    const uSicherung::TZeit jetzt = Z("2024-05-15 12:00:00");
    const struct {
        const char* Name;
        A Anlass;
        std::optional<uSicherung::TZeit> Neueste;
        bool Faellig;
    } faelle[] = {
        {"import, backup a second ago", A::Import, jetzt - seconds(1), true},
        {"user deleted, backup a second ago", A::BenutzerLoeschen, jetzt - seconds(1), true},
        {"restore, backup a second ago", A::Wiederherstellung, jetzt - seconds(1), true},
        {"management, no backup yet", A::Verwaltung, std::nullopt, true},
        {"management, backup just now", A::Verwaltung, jetzt, false},
        {"management, backup 9:59 ago", A::Verwaltung, jetzt - minutes(10) + seconds(1), false},
        {"management, backup 10:00 ago", A::Verwaltung, jetzt - minutes(10), true},
        {"management, backup from the future", A::Verwaltung, jetzt + minutes(1), true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        EXPECT_EQ(uSicherung::SicherungVorAenderungFaellig(fall.Anlass, fall.Neueste, jetzt), fall.Faellig);
    }
}

TEST(store_sicherungsplan, AnmeldungEinmalAmTagUndAufraeumenAusserVorDerWiederherstellung) {
    const uSicherung::TZeit jetzt = Z("2024-05-15 00:00:00");
    const local_days heute = floor<days>(jetzt);
    EXPECT_TRUE(uSicherung::AnmeldeSicherungFaellig(std::nullopt, jetzt));
    EXPECT_FALSE(uSicherung::AnmeldeSicherungFaellig(heute, jetzt + hours(23) + minutes(59)));
    EXPECT_TRUE(uSicherung::AnmeldeSicherungFaellig(heute - days(1), jetzt));
    EXPECT_TRUE(uSicherung::AnmeldeSicherungFaellig(heute, jetzt + days(1)));

    for (A anlass : {A::Anmeldung, A::Import, A::BenutzerLoeschen, A::Verwaltung})
        EXPECT_TRUE(uSicherung::NachSicherungAufraeumen(anlass));
    EXPECT_FALSE(uSicherung::NachSicherungAufraeumen(A::Wiederherstellung));
}
