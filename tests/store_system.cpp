// SPDX-License-Identifier: GPL-3.0-or-later
// Day numbers, the locale's date format and the per-user folder.
#include "store/uSystem.h"
#include "tests/support/uTestUmgebung.h"

#include <cstdlib>

using namespace uSystem;

// Exercises day numbers, the clock, date and number texts, and the per-user data folder. A day
// number counts days from 30 December 1899 with the time of day as its fraction, and the clock and
// text functions share that form. Today, now and the short date format are settings that outlast a
// call, so a test either resets them with std::nullopt or works inside a TTestUmgebung.
TEST(store_system, TagesNummernUndKalender) {
    EXPECT_EQ(TagesNummer(1899, 12, 30), 0);
    EXPECT_EQ(TagesNummer(2024, 1, 1), 45292);
    EXPECT_EQ(TagesNummer(2024, 3, 1) - TagesNummer(2024, 2, 28), 2); // leap year
    int jahr = 0;
    unsigned monat = 0, tag = 0;
    // The fraction .75 is 18:00. It has to be cut off, since rounding would give 2 January.
    Kalenderdatum(45292.75, jahr, monat, tag);
    EXPECT_EQ(jahr, 2024);
    EXPECT_EQ(monat, 1u);
    EXPECT_EQ(tag, 1u);
    EXPECT_FALSE(GueltigesDatum(2023, 2, 29));
    EXPECT_TRUE(GueltigesDatum(2024, 2, 29));
}

TEST(store_system, HeuteLaesstSichFestsetzen) {
    SetHeute(45000);
    EXPECT_EQ(Heute(), 45000);
    // std::nullopt ends the override. Day 45000 is 15 March 2023, so a correctly set clock lies
    // beyond it.
    SetHeute(std::nullopt);
    EXPECT_GT(Heute(), 45000); // the clock again
    // The cast drops any fraction, so equality shows that Heute carries no time of day.
    EXPECT_EQ(Heute(), static_cast<double>(static_cast<long>(Heute())));
}

TEST(store_system, JetztIstHeuteMitDerUhrzeit) {
    SetHeute(45000);
    // The time of day from the clock, on the day that Heute names.
    EXPECT_GE(Jetzt(), 45000);
    // The upper bound is strict because even 23:59:59 is a fraction below 1.
    EXPECT_LT(Jetzt(), 45001);
    SetJetzt(45000.75);
    EXPECT_EQ(Jetzt(), 45000.75);
    // Both overrides are lifted so that later tests in the same process do not inherit a fixed day
    // or time.
    SetJetzt(std::nullopt);
    SetHeute(std::nullopt);
}

TEST(store_system, DatumsformatAusMuster) {
    struct Fall {
        const char* Muster;
        const char* Reihenfolge;
        char Trenner;
        bool Vierstellig;
        bool Nullen;
    };
    // %F and %D are the strftime short forms of %Y-%m-%d and %m/%d/%y and must give the same
    // result as those. %e pads with a space and the minus flag drops the padding, so both count as
    // having no leading zeros.
    const Fall faelle[] = {
        {"%d.%m.%Y", "TMJ", '.', true, true}, {"%m/%d/%y", "MTJ", '/', false, true},
        {"%Y-%m-%d", "JMT", '-', true, true}, {"%F", "JMT", '-', true, true},
        {"%D", "MTJ", '/', false, true},      {"%e.%m.%Y", "TMJ", '.', true, false},
        {"%d/%m/%Y", "TMJ", '/', true, true}, {"%-d.%-m.%Y", "TMJ", '.', true, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Muster);
        const TDatumsformat format = DatumsformatAusMuster(fall.Muster);
        EXPECT_EQ(format.Reihenfolge, fall.Reihenfolge);
        EXPECT_EQ(format.Trenner, fall.Trenner);
        EXPECT_EQ(format.VierstelligesJahr, fall.Vierstellig);
        EXPECT_EQ(format.FuehrendeNullen, fall.Nullen);
    }
    // Something we cannot read leaves the German form.
    EXPECT_EQ(DatumsformatAusMuster("%A").Reihenfolge, "TMJ");
}

TEST(store_system, ZweistelligesJahrLiegtImJahrhundertAbFuenfzigJahrenVorHeute) {
    struct Fall {
        int ZweiStellen, HeuteJahr, Jahr;
    };
    // The window runs from 50 years before the current year to 49 after it. For 2012 that is 1962
    // to 2061, so 61 becomes 2061 and 62 becomes 1962. For 2099 it reaches into the next century,
    // so 48 becomes 2148.
    const Fall faelle[] = {
        {61, 2012, 2061}, {62, 2012, 1962}, {12, 2012, 2012}, {0, 2012, 2000},  {99, 2012, 1999},
        {75, 2026, 2075}, {76, 2026, 1976}, {73, 2024, 2073}, {74, 2024, 1974}, {49, 2000, 2049},
        {50, 2000, 1950}, {0, 2050, 2000},  {99, 2050, 2099}, {48, 2099, 2148}, {49, 2099, 2049},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.ZweiStellen) + " in " + std::to_string(fall.HeuteJahr));
        EXPECT_EQ(ZweistelligesJahr(fall.ZweiStellen, fall.HeuteJahr), fall.Jahr);
    }
}

TEST(store_system, DatumAlsTextUndZurueck) {
    TTestUmgebung umgebung; // German format, today 1 Jan 2024
    const double maerz = TagesNummer(2012, 3, 5);
    EXPECT_EQ(DatumAlsText(maerz), "05.03.2012");
    // Half a day is noon. The time is written only when there is a fraction; the whole day above
    // has none.
    EXPECT_EQ(DatumAlsText(maerz + 0.5), "05.03.2012 12:00:00");
    EXPECT_EQ(TextAlsDatum("05.03.2012"), maerz);
    EXPECT_EQ(TextAlsDatum("  5.3.2012 "), maerz);
    EXPECT_EQ(TextAlsDatum("5.3.12"), maerz); // two-digit year near today
    EXPECT_EQ(TextAlsDatum("5.3.99"), TagesNummer(1999, 3, 5));
    // The same hundred years as an imported file: from 1974 to 2073 in 2024.
    EXPECT_EQ(TextAlsDatum("1.1.74"), TagesNummer(1974, 1, 1));
    EXPECT_EQ(TextAlsDatum("1.1.73"), TagesNummer(2073, 1, 1));
    // The year is padded to four digits so that it survives the way back: a bare 61 would be read
    // as 2061 in 2024.
    EXPECT_EQ(DatumAlsText(TagesNummer(61, 1, 1)), "01.01.0061");
    EXPECT_EQ(TextAlsDatum("01.01.0061"), TagesNummer(61, 1, 1));
    // Numbers are judged at their full value. Cut to eight bits, 9999 and 271 would both become
    // day 15 and 257 would become month 1, all of them valid.
    for (const char* falsch : {"", "   ", "31.02.2012", "05-03-2012", "5.3", "1.2.3.4", "a.b.c", "05.13.2012",
                               "9999.01.2012", "271.01.2012", "01.257.2012", "0.1.2012"}) {
        SCOPED_TRACE(falsch);
        EXPECT_FALSE(TextAlsDatum(falsch).has_value());
    }

    // The format steers writing and reading alike, so each change is checked in both directions.
    // Here the year has two digits, and 12 still comes back as 2012.
    SetKurzesDatumsformat(DatumsformatAusMuster("%m/%d/%y"));
    EXPECT_EQ(DatumAlsText(maerz), "03/05/12");
    EXPECT_EQ(TextAlsDatum("03/05/12"), maerz);
    SetKurzesDatumsformat(DatumsformatAusMuster("%Y-%m-%d"));
    EXPECT_EQ(DatumAlsText(maerz), "2012-03-05");
    EXPECT_EQ(TextAlsDatum("2012-03-05"), maerz);
}

TEST(store_system, ZahlAlsTextImAllgemeinenFormat) {
    EXPECT_EQ(ZahlAlsText(45292, 10), "45292");
    EXPECT_EQ(ZahlAlsText(0.5, 10), "0.5");
    EXPECT_EQ(ZahlAlsText(-3, 10), "-3");
    // The second argument counts significant digits, hence ten threes. Shorter values get no
    // trailing zeros.
    EXPECT_EQ(ZahlAlsText(1.0 / 3.0, 10), "0.3333333333");
}

TEST(store_system, BenutzerDatenOrdner) {
    TTestUmgebung umgebung;
    EXPECT_EQ(BenutzerDatenOrdner(), umgebung.DatenHeim.string());
    // A trailing slash is dropped, so callers can append "/name" without doubling it.
    setenv("XDG_DATA_HOME", (umgebung.DatenHeim.string() + "/").c_str(), 1);
    EXPECT_EQ(BenutzerDatenOrdner(), umgebung.DatenHeim.string());
    // Copied into a string because the pointer from getenv may become invalid with the next
    // setenv.
    const std::string heim = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", umgebung.Wurzel.c_str(), 1);
    // Without this variable the folder is derived from HOME, which now points into the test's own
    // root.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(BenutzerDatenOrdner(), umgebung.Wurzel.string() + "/.local/share");
    setenv("XDG_DATA_HOME", "relativ/ordner", 1); // not absolute: ignored
    EXPECT_EQ(BenutzerDatenOrdner(), umgebung.Wurzel.string() + "/.local/share");
    // The environment belongs to the whole process, so HOME is put back for later tests.
    setenv("HOME", heim.c_str(), 1);
}
