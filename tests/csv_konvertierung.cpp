// SPDX-License-Identifier: GPL-3.0-or-later
// The two cell conversions of the import: whole numbers and dates, each as a table of cells and results.
#include "csv/uImportExport.h"
#include "store/uSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The error message, or "" when the conversion succeeded with `wert`.
template <typename F> std::string Fehlertext(F umwandlung) {
    try {
        // The converted value is dropped, since callers want only the message here. A
        // std::runtime_error is turned into text, while an exception of another type passes
        // through and fails the test.
        umwandlung();
        return "";
    } catch (const std::runtime_error& fehler) {
        return fehler.what();
    }
}

// The optional keeps a cell that converts to 0 apart from one that fails: "-0" holds 0, "" holds
// nothing.
struct TGanzzahlFall {
    std::string Zelle;
    std::optional<int32_t> Wert; // empty: the conversion fails
};

} // namespace

TEST(csv_konvertierung, Ganzzahl) {
    // The sign stands before the base prefix, so "-$10" is -16, while "- 1" and "++1" fail.
    // Leading blanks and tabs are skipped, but a trailing blank or a leading line feed is an
    // error. The magnitude 2147483648 fits only with a minus: "-$80000000" is INT32_MIN and
    // "$80000000" fails. Length counts too: 254 zeros and a "1" make 255 characters and pass, one
    // zero more fails.
    const std::vector<TGanzzahlFall> faelle = {
        {"1", 1},
        {"0", 0},
        {"-0", 0},
        {"+5", 5},
        {"-7", -7},
        {"  12", 12},
        {"\t \t3", 3},
        {"007", 7},
        {"9", 9},
        {"$1F", 31},
        {"$ff", 255},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0XaB", 171},
        {"-0x10", -16},
        {"-$10", -16},
        {"%101", 5},
        {"-%1", -1},
        {"&17", 15},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"+$7FFFFFFF", 2147483647},
        {"-$80000000", INT32_MIN},
        {std::string(254, '0') + "1", 1},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"- 1", std::nullopt},
        {"++1", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"x", std::nullopt},
        {"%2", std::nullopt},
        {"&8", std::nullopt},
        {"$G", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$80000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"\n1", std::nullopt},
        {"Kartei", std::nullopt},
        {std::string(255, '0') + "1", std::nullopt},
        {std::string("1\0", 2), std::nullopt},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE("\"" + fall.Zelle + "\"");
        if (fall.Wert) {
            EXPECT_EQ(GanzzahlAusZelle(fall.Zelle), *fall.Wert);
        } else {
            // Passing the expected text through c_str() cuts it at the first NUL, just as what()
            // does. For the cell of "1" and a NUL both sides are therefore a quote and the 1,
            // without the rest of the sentence. A cell that converts against expectation gives ""
            // and so fails the comparison.
            EXPECT_EQ(Fehlertext([&] { GanzzahlAusZelle(fall.Zelle); }),
                      std::string("\"" + fall.Zelle + "\" is an invalid integer").c_str());
        }
    }
}

namespace {

// Conversions of dates depend on two settings in uSystem, the short date pattern and the current
// day. Both outlive a single test, so the fixture sets them before each test and TearDown puts the
// pattern back and withdraws the day.
class csv_datum : public ::testing::Test {
protected:
    void SetUp() override { Muster("%d.%m.%Y"); }
    void TearDown() override {
        uSystem::SetHeute(std::nullopt);
        uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster("%d.%m.%Y"));
    }
    // Sets pattern and day together, so a test that changes only the pattern goes back to 15 June
    // 2012, even if an earlier call had chosen another day.
    void Muster(const char* muster, int jahr = 2012, unsigned monat = 6, unsigned tag = 15) {
        uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster(muster));
        uSystem::SetHeute(uSystem::TagesNummer(jahr, monat, tag));
    }

    // Year 0 can serve as the mark for failure because no valid result has it: "1.1.0000" is
    // itself a rejected cell.
    struct TFall {
        std::string Zelle;
        char Trenner;
        int Jahr = 0; // 0: the conversion fails with Fehler
        unsigned Monat = 0, Tag = 0;
        std::string Fehler = "";
    };
    // Ungueltig is the complete message, whereas Format is only a marker that Pruefen replaces by
    // a sentence quoting the cell.
    static constexpr const char* Ungueltig = "Invalid date";
    static constexpr const char* Format = "format";

    // Runs each row under the pattern and day in force at the call, so Muster has to come first.
    void Pruefen(const std::vector<TFall>& faelle) {
        for (const auto& fall : faelle) {
            SCOPED_TRACE("\"" + fall.Zelle + "\" with '" + fall.Trenner + "'");
            if (fall.Jahr != 0) {
                EXPECT_EQ(DatumAusZelle(fall.Zelle, fall.Trenner),
                          uSystem::TagesNummer(fall.Jahr, fall.Monat, fall.Tag));
                continue;
            }
            // For the cell "5a.3.2012" the marker becomes "5a.3.2012" in quotes, followed by " is
            // not a valid date format". Other texts are compared as they stand.
            const std::string erwartet =
                fall.Fehler == Format ? "\"" + fall.Zelle + "\" is not a valid date format" : fall.Fehler;
            // what() ends at a NUL of the cell (found by fuzzing).
            EXPECT_EQ(Fehlertext([&] { DatumAusZelle(fall.Zelle, fall.Trenner); }), erwartet.c_str());
        }
    }
};

} // namespace

// Today is 15 June 2012: two-digit years lie in 1962 to 2061.
TEST_F(csv_datum, DeutschesFormat) {
    // Parts left out come from today: "5.3" takes the year 2012, "5" also takes June. A cell of
    // the wrong shape gives the format error, one with three numbers that form no day gives
    // "Invalid date". The month 257 must fail as well; cut to one byte it would be 1 and pass as
    // January. Of a long year only four digits count, so "1.2.20123" lies in 2012.
    Pruefen({
        {"05.03.2012", '.', 2012, 3, 5},
        {"5.3.12", '.', 2012, 3, 5},
        {"5.3", '.', 2012, 3, 5},
        {"5.3.", '.', 2012, 3, 5},
        {"5", '.', 2012, 6, 5},
        {"31.02.2012", '.', 0, 0, 0, Ungueltig},
        {"05-03-2012", '.', 0, 0, 0, Format},
        {"05.03.2012", '-', 0, 0, 0, Format},
        {"05-03-2012", '-', 2012, 3, 5},
        {"05/03/2012", '/', 2012, 3, 5},
        {"5 3 2012", ' ', 2012, 3, 5},
        {" 5 . 3 . 2012", '.', 2012, 3, 5},
        {"1.2.2012.", '.', 2012, 2, 1},
        {"29.2.2012", '.', 2012, 2, 29},
        {"29.2.2011", '.', 0, 0, 0, Ungueltig},
        {"1.13.2012", '.', 0, 0, 0, Ungueltig},
        {"0.1.2012", '.', 0, 0, 0, Ungueltig},
        {"32.1.2012", '.', 0, 0, 0, Ungueltig},
        {"9999.1.2012", '.', 0, 0, 0, Ungueltig},
        {"1.257.2012", '.', 0, 0, 0, Ungueltig},
        {"31.12.9999", '.', 9999, 12, 31},
        {"1.1.0001", '.', 1, 1, 1},
        {"1.1.0000", '.', 0, 0, 0, Ungueltig},
        {"12345.1.2012", '.', 0, 0, 0, Ungueltig}, // only 1234 counts
        {"1.2.20123", '.', 2012, 2, 1},
        {"", '.', 0, 0, 0, Format},
        {" ", '.', 0, 0, 0, Ungueltig},
        {"1..2012", '.', 0, 0, 0, Format},
        {".1.2012", '.', 0, 0, 0, Format},
        {"..", '.', 0, 0, 0, Format},
        {"1.2.3.4", '.', 0, 0, 0, Format},
        {"1.2.2012.5", '.', 0, 0, 0, Format},
        {"5a.3.2012", '.', 0, 0, 0, Format},
        {"05.03.2012\t", '.', 0, 0, 0, Format},
        {"05.03.2012\r\n", '.', 0, 0, 0, Format},
        {std::string("\xFF\x0C\0\0", 4), '.', 0, 0, 0, Format},
        {std::string("5.3\0", 4), '.', 0, 0, 0, Format},
    });
}

TEST_F(csv_datum, ZweistelligeJahre) {
    // The window starts 50 years before today: 2012 - 50 = 1962, so 62 is 1962 and 61 is 2061. The
    // number of digits decides whether it applies: "0" becomes 2000, but "061" is the year 61.
    Pruefen({
        {"1.1.61", '.', 2061, 1, 1},
        {"1.1.62", '.', 1962, 1, 1},
        {"1.1.12", '.', 2012, 1, 1},
        {"1.1.99", '.', 1999, 1, 1},
        {"1.1.00", '.', 2000, 1, 1},
        {"1.1.0", '.', 2000, 1, 1},
        {"1.1.061", '.', 61, 1, 1},
        {"1.1.0061", '.', 61, 1, 1},
    });
    Muster("%d.%m.%Y", 2024, 1, 1); // y0 = 1974
    Pruefen({
        {"1.1.73", '.', 2073, 1, 1},
        {"1.1.74", '.', 1974, 1, 1},
    });
}

// A trailing space leaves the last group open: only two groups count, the year becomes the current one.
TEST_F(csv_datum, LeerzeichenAmEnde) {
    // The day lies in 2024 so that the year taken from today differs from the 2012 in the cell.
    // With the fixture's own day both rows would give the same date.
    Muster("%d.%m.%Y", 2024, 1, 1);
    Pruefen({
        {"05.03.2012 ", '.', 2024, 3, 5},
        {"05.03.2012", '.', 2012, 3, 5},
    });
}

TEST_F(csv_datum, ReihenfolgeDesGebietsschemas) {
    // The pattern fixes only the order of the parts, the separator comes from the call. With the
    // month first, "31/12/2012" asks for month 31 and fails, and the %y does not hinder a
    // four-digit year.
    Muster("%m/%d/%y");
    Pruefen({
        {"03/05/12", '/', 2012, 3, 5},
        {"3/5", '/', 2012, 3, 5},
        {"31/12/2012", '/', 0, 0, 0, Ungueltig},
    });
    // With the year in front, two numbers are month and day and a single one is the day, so
    // "03-05" is 5 March and "7" is 7 June 2012.
    Muster("%Y-%m-%d");
    Pruefen({
        {"2012-03-05", '-', 2012, 3, 5},
        {"12-03-05", '-', 2012, 3, 5},
        {"03-05", '-', 2012, 3, 5},
        {"7", '-', 2012, 6, 7},
    });
}
