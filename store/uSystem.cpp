// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uSystem.h"

#include "store/uGrenzen.h"
#include "store/uUtils.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <langinfo.h>
#include <malloc.h>
#include <pwd.h>
#include <sched.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace uSystem {

namespace {

// The pinned values and the two formats live in function-local statics reached by reference: each
// is built on first use, and the setters assign through the reference. No lock guards them, so a
// setter must not run while another thread reads.
std::optional<double>& GepinntesHeute() {
    static std::optional<double> tag;
    return tag;
}

std::optional<double>& GepinnterZeitpunkt() {
    static std::optional<double> zeitpunkt;
    return zeitpunkt;
}

TDatumsformat& Datumsformat() {
    static TDatumsformat format;
    return format;
}

std::string& Zeitformat() {
    static std::string muster = "%H:%M:%S";
    return muster;
}

// Day zero of the day numbers, so 1 January 1900 is 2. TagesNummer subtracts it and Kalenderdatum
// adds it; the two stay inverse only while they share it.
constexpr std::chrono::sys_days Nullpunkt = std::chrono::sys_days{std::chrono::year{1899} / 12 / 30};

std::string Zweistellig(unsigned wert, bool fuehrendeNull) {
    std::string text = std::to_string(wert);
    // Pads but never cuts: 5 becomes "05", 12 stays as it is.
    if (fuehrendeNull && text.size() < 2)
        text.insert(0, 2 - text.size(), '0');
    return text;
}

std::tm Ortszeit() {
    const std::time_t jetzt = std::time(nullptr);
    std::tm ortszeit{};
    // localtime_r fills a struct of our own, whereas localtime would hand out one shared by the
    // whole process.
    localtime_r(&jetzt, &ortszeit);
    return ortszeit;
}

bool NurZiffern(const std::string& text) {
    // Without this check an empty text would pass the loop, and TextAlsDatum would hand std::stoi
    // a text without digits.
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

void SpeicherEinrichten() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, uGrenzen::MallocArenen);
#endif
}

void SystemInitialisieren() {
    // Has to come before nl_langinfo, which answers for the locale currently set; a program starts
    // in the "C" locale.
    std::setlocale(LC_ALL, "");
    if (const char* muster = nl_langinfo(D_FMT); muster && *muster)
        Datumsformat() = DatumsformatAusMuster(muster);
    if (const char* muster = nl_langinfo(T_FMT); muster && *muster)
        Zeitformat() = muster;
}

namespace {

// Today pinned, else the day of the local time given, so that the day and the time of day come from one
// reading of the clock.
double Tag(const std::tm& ortszeit) {
    if (GepinntesHeute())
        return *GepinntesHeute();
    // tm_year counts from 1900 and tm_mon from 0, so March 2012 arrives as 112 and 2.
    return TagesNummer(ortszeit.tm_year + 1900, static_cast<unsigned>(ortszeit.tm_mon + 1),
                       static_cast<unsigned>(ortszeit.tm_mday));
}

} // namespace

double Heute() {
    return Tag(Ortszeit());
}

void SetHeute(std::optional<double> tag) {
    GepinntesHeute() = tag;
}

double Jetzt() {
    // A pinned moment is returned whole and outranks a pinned day. Heute does not look at it, so a
    // test that needs both to agree pins both.
    if (GepinnterZeitpunkt())
        return *GepinnterZeitpunkt();
    const std::tm ortszeit = Ortszeit();
    // tm_sec may be 60 in a leap second; capped at 59, the sum stays at or below 86399 and the
    // fraction below 1, so the day cannot tip over.
    const int sekunden = ortszeit.tm_hour * 3600 + ortszeit.tm_min * 60 + std::min(ortszeit.tm_sec, 59);
    return Tag(ortszeit) + sekunden / 86400.0;
}

void SetJetzt(std::optional<double> zeitpunkt) {
    GepinnterZeitpunkt() = zeitpunkt;
}

// The reference shows the live format: a later SetKurzesDatumsformat changes what a caller still
// holding it sees.
const TDatumsformat& KurzesDatumsformat() {
    return Datumsformat();
}

void SetKurzesDatumsformat(const TDatumsformat& format) {
    Datumsformat() = format;
}

TDatumsformat DatumsformatAusMuster(const std::string& muster) {
    TDatumsformat format;
    // The default "TMJ" must go first, or anhaengen would find every letter already present and
    // add none.
    format.Reihenfolge.clear();
    bool trennerGefunden = false;
    bool tagOhneNull = false;
    bool monatOhneNull = false;
    auto anhaengen = [&](char teil) {
        if (format.Reihenfolge.find(teil) == std::string::npos)
            format.Reihenfolge += teil;
    };
    for (std::size_t i = 0; i < muster.size(); ++i) {
        if (muster[i] != '%') {
            // Only the first literal after a field that is not a blank becomes the separator. "%d.
            // %m. %Y" yields '.', and the blanks are dropped.
            if (!trennerGefunden && !format.Reihenfolge.empty() && muster[i] != ' ') {
                format.Trenner = muster[i];
                trennerGefunden = true;
            }
            continue;
        }
        if (++i >= muster.size())
            break;
        bool ohneNull = false;
        // glibc's flags: "%-d" drops the leading zero, "%Ed"/"%Od" are alternative forms of the same field.
        while (i < muster.size() && (muster[i] == '-' || muster[i] == '_' || muster[i] == '0' ||
                                     muster[i] == 'E' || muster[i] == 'O')) {
            // '_' asks for padding with blanks instead of zeros, so it counts as no leading zero
            // too.
            if (muster[i] == '-' || muster[i] == '_')
                ohneNull = true;
            ++i;
        }
        if (i >= muster.size())
            break;
        switch (muster[i]) {
        case 'd':
            anhaengen('T');
            tagOhneNull = ohneNull;
            break;
        case 'e':
            anhaengen('T');
            // %e pads the day with a blank, never with a zero.
            tagOhneNull = true;
            break;
        case 'm':
            anhaengen('M');
            monatOhneNull = ohneNull;
            break;
        case 'Y':
            anhaengen('J');
            format.VierstelligesJahr = true;
            break;
        case 'y':
            anhaengen('J');
            format.VierstelligesJahr = false;
            break;
        case 'D': // %m/%d/%y
            format.Reihenfolge = "MTJ";
            format.Trenner = '/';
            format.VierstelligesJahr = false;
            // Keeps a literal later in the pattern from replacing the separator that the combined
            // field brings along.
            trennerGefunden = true;
            break;
        case 'F': // %Y-%m-%d
            format.Reihenfolge = "JMT";
            format.Trenner = '-';
            format.VierstelligesJahr = true;
            trennerGefunden = true;
            break;
        default:
            break;
        }
    }
    // anhaengen refuses repeats, so three letters mean day, month and year once each. A pattern
    // lacking one, such as "%d.%m.", gives the complete default instead of a partial format.
    if (format.Reihenfolge.size() != 3)
        return TDatumsformat{};
    // One flag serves both fields: "%-d.%m.%Y" drops the zero from the month as well.
    format.FuehrendeNullen = !tagOhneNull && !monatOhneNull;
    return format;
}

std::string LangesZeitformat() {
    return Zeitformat();
}

void SetLangesZeitformat(const std::string& muster) {
    Zeitformat() = muster;
}

void SpeicherZurueckgeben() {
    malloc_trim(0);
}

unsigned Prozessorkerne() {
    cpu_set_t maske;
    CPU_ZERO(&maske);
    if (sched_getaffinity(0, sizeof(maske), &maske) == 0)
        return std::max(1, CPU_COUNT(&maske));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string BenutzerDatenOrdner() {
    std::string ordner;
    // A relative XDG_DATA_HOME is passed over like an unset one, so the folder does not depend on
    // the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        ordner = xdg;
    } else {
        // HOME comes first, then the user database entry for the real user id. If neither names a
        // home, heim stays empty and the result is "/.local/share".
        std::string heim;
        if (const char* home = std::getenv("HOME"); home && *home)
            heim = home;
        else if (const passwd* eintrag = getpwuid(getuid()); eintrag && eintrag->pw_dir)
            heim = eintrag->pw_dir;
        ordner = heim + "/.local/share";
    }
    // "/data//" becomes "/data"; the size check keeps a lone "/" from becoming empty.
    while (ordner.size() > 1 && ordner.back() == '/')
        ordner.pop_back();
    return ordner;
}

TDateiart Dateiart(const std::string& pfad) {
    std::error_code fehler;
    // With an error_code passed, a failed lookup does not throw but comes back as a file type that
    // the switch sorts.
    switch (std::filesystem::status(pfad, fehler).type()) {
    case std::filesystem::file_type::none:
    case std::filesystem::file_type::not_found:
        return TDateiart::Fehlt;
    case std::filesystem::file_type::regular:
        return TDateiart::Regulaer;
    default:
        return TDateiart::Andere;
    }
}

// Expects a date that GueltigesDatum accepts, which TextAlsDatum checks beforehand. 5 March 2012
// gives 40973; days before 30 December 1899 are negative.
double TagesNummer(int jahr, unsigned monat, unsigned tag) {
    const std::chrono::sys_days datum{std::chrono::year{jahr} / std::chrono::month{monat} /
                                      std::chrono::day{tag}};
    return static_cast<double>((datum - Nullpunkt).count());
}

bool GueltigesDatum(int jahr, unsigned monat, unsigned tag) {
    // The calendar types keep day and month in one byte: 271 would wrap round to 15 before ok() sees it.
    if (monat < 1 || monat > 12 || tag < 1 || tag > 31)
        return false;
    // ok() knows the month lengths and leap years: 29 February passes for 2012 and fails for 2011.
    return (std::chrono::year{jahr} / std::chrono::month{monat} / std::chrono::day{tag}).ok();
}

void Kalenderdatum(double tagesNummer, int& jahr, unsigned& monat, unsigned& tag) {
    // floor, not a plain cast, which would round towards zero: -0.25 belongs to day -1, 29
    // December 1899, and not to day 0.
    const auto tage = std::chrono::days{static_cast<long>(std::floor(tagesNummer))};
    const std::chrono::year_month_day datum{Nullpunkt + tage};
    jahr = static_cast<int>(datum.year());
    monat = static_cast<unsigned>(datum.month());
    tag = static_cast<unsigned>(datum.day());
}

std::string DatumAlsText(double tagesNummer) {
    const TDatumsformat& format = KurzesDatumsformat();
    int jahr = 0;
    unsigned monat = 0, tag = 0;
    Kalenderdatum(tagesNummer, jahr, monat, tag);
    std::string text;
    // text is empty only before the first field, so separators stand between fields and not at the
    // ends. Any letter other than T and M is taken as the year.
    for (char teil : format.Reihenfolge) {
        if (!text.empty())
            text += format.Trenner;
        if (teil == 'T')
            text += Zweistellig(tag, format.FuehrendeNullen);
        else if (teil == 'M')
            text += Zweistellig(monat, format.FuehrendeNullen);
        else if (format.VierstelligesJahr)
            // Padded, so that year 61 reads back as 0061 and not as a two-digit 2061.
            text += jahr >= 0 && jahr < 1000 ? std::string(jahr < 10    ? 3
                                                           : jahr < 100 ? 2
                                                                        : 1,
                                                           '0') +
                                                   std::to_string(jahr)
                                             : std::to_string(jahr);
        else
            text += Zweistellig(static_cast<unsigned>(((jahr % 100) + 100) % 100), true);
    }
    // The same floor as in Kalenderdatum, so date and time fit together: -0.25 leaves 0.75, which
    // is 18:00 on day -1.
    const double anteil = tagesNummer - std::floor(tagesNummer);
    // Most times of day have no exact binary fraction; cutting off instead of rounding could show
    // a second too few.
    const long sekunden = std::lround(anteil * 86400.0);
    // Midnight prints the date alone. So does a fraction that rounds up to 86400, which would
    // otherwise give hour 24; the date is not moved on.
    if (sekunden > 0 && sekunden < 86400) {
        std::tm zeit{};
        zeit.tm_hour = static_cast<int>(sekunden / 3600);
        zeit.tm_min = static_cast<int>(sekunden / 60 % 60);
        zeit.tm_sec = static_cast<int>(sekunden % 60);
        char puffer[64];
        // strftime returns 0 when the result is empty or does not fit the buffer; the date then
        // stands alone.
        if (const std::size_t laenge =
                std::strftime(puffer, sizeof puffer, LangesZeitformat().c_str(), &zeit))
            text += ' ' + std::string(puffer, laenge);
    }
    return text;
}

int ZweistelligesJahr(int zweiStellen, int heuteJahr) {
    const int anfang = heuteJahr - 50;
    // The integer division keeps the century of anfang. For 2012, anfang is 1962: 61 becomes 1961,
    // lies before it and moves to 2061, while 62 becomes 1962 and stays.
    const int jahr = zweiStellen + anfang / 100 * 100;
    return jahr < anfang ? jahr + 100 : jahr;
}

std::optional<double> TextAlsDatum(const std::string& eingabe) {
    const std::string text = OhneRandLeerzeichen(eingabe);
    if (text.empty())
        return std::nullopt;
    const TDatumsformat& format = KurzesDatumsformat();
    std::string teile[3];
    std::size_t anzahl = 0;
    std::size_t anfang = 0;
    while (true) {
        const std::size_t ende = text.find(format.Trenner, anfang);
        // Checked before the store below, so a fourth part never runs past the array; "5.3.2012."
        // fails here because of its last separator.
        if (anzahl == 3)
            return std::nullopt;
        teile[anzahl++] =
            OhneRandLeerzeichen(text.substr(anfang, ende == std::string::npos ? ende : ende - anfang));
        if (ende == std::string::npos)
            break;
        anfang = ende + 1;
    }
    if (anzahl != 3)
        return std::nullopt;
    int jahr = -1;
    unsigned monat = 0, tag = 0;
    std::size_t jahrStellen = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& teil = teile[i];
        // Four digits at most keep std::stoi within range. Signs fail here, and so do empty parts
        // as in "5..2012".
        if (!NurZiffern(teil) || teil.size() > 4)
            return std::nullopt;
        const int wert = std::stoi(teil);
        // Needs three letters in Reihenfolge. DatumsformatAusMuster ensures that; a format given
        // to SetKurzesDatumsformat must bring them itself.
        switch (format.Reihenfolge[i]) {
        case 'T':
            tag = static_cast<unsigned>(wert);
            break;
        case 'M':
            monat = static_cast<unsigned>(wert);
            break;
        default:
            jahr = wert;
            jahrStellen = teil.size();
            break;
        }
    }
    // The digits typed decide, not the value: "12" gets a century, "0012" stays the year 12. That
    // is why DatumAlsText pads four-digit years.
    if (jahrStellen <= 2) {
        int heuteJahr = 0;
        unsigned m = 0, t = 0;
        // Going through Heute lets a pinned day steer the century as well.
        Kalenderdatum(Heute(), heuteJahr, m, t);
        jahr = ZweistelligesJahr(jahr, heuteJahr);
    }
    if (!GueltigesDatum(jahr, monat, tag))
        return std::nullopt;
    return TagesNummer(jahr, monat, tag);
}

std::string ZahlAlsText(double zahl, int stellen) {
    // std::to_chars is printf's "%.*g" without the locale: a German LC_NUMERIC must not turn 0.5 into "0,5".
    char puffer[64];
    const auto ergebnis =
        std::to_chars(puffer, puffer + sizeof puffer, zahl, std::chars_format::general, stellen);
    // Fails when stellen asks for more characters than the buffer holds; the caller then gets an
    // empty text.
    if (ergebnis.ec != std::errc{})
        return {};
    return std::string(puffer, ergebnis.ptr);
}

} // namespace uSystem
