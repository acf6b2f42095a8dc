#include "store/uIniDatei.h"

#include "store/uUtils.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The section name of a header line "[name]", or nothing for any other line.
std::optional<std::string> Abschnittsname(const std::string& zeile) {
    const std::string text = OhneRandLeerzeichen(zeile);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return std::nullopt;
    return OhneRandLeerzeichen(text.substr(1, text.size() - 2));
}

bool IstKommentar(const std::string& text) {
    return !text.empty() && (text[0] == ';' || text[0] == '#');
}

constexpr const char* KeineRegulaereDatei = "keine reguläre Datei";
constexpr const char* ZuGross = "größer als 1 MiB";
static_assert(MaxEinstellungsBytes == 1024 * 1024, "the message names the limit");

[[noreturn]] void Lesefehler(const std::string& pfad, const std::string& grund) {
    throw std::runtime_error("Die Einstellungsdatei kann nicht gelesen werden: " + pfad + ": " + grund);
}

// Closes the descriptor when the scope is left, also by an error.
struct TDeskriptor {
    int Nummer;
    ~TDeskriptor() {
        if (Nummer >= 0)
            close(Nummer);
    }
    // Closes now and tells whether the system took the close.
    bool Schliessen() {
        const int nummer = Nummer;
        Nummer = -1;
        return close(nummer) == 0;
    }
};

// A regular file only, and not more of it than the limit: a link to /dev/zero must not grow without end,
// and a FIFO must not hang the program.
std::string DateiInhalt(const std::string& pfad) {
    // Links are followed: a settings file may be kept elsewhere. O_NONBLOCK lets the open of a FIFO
    // return, so that fstat can turn it away.
    TDeskriptor datei{open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (datei.Nummer < 0)
        Lesefehler(pfad, std::strerror(errno));
    struct stat info {};
    if (fstat(datei.Nummer, &info) != 0)
        Lesefehler(pfad, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        Lesefehler(pfad, KeineRegulaereDatei);
    if (static_cast<std::uintmax_t>(info.st_size) > MaxEinstellungsBytes)
        Lesefehler(pfad, ZuGross);
    std::string inhalt(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t gelesen = 0;
    // One byte more than the limit tells a file that grew meanwhile.
    while (true) {
        if (gelesen == inhalt.size())
            inhalt.resize(std::min(inhalt.size() + 4096, MaxEinstellungsBytes + 1));
        const ssize_t anzahl = read(datei.Nummer, inhalt.data() + gelesen, inhalt.size() - gelesen);
        if (anzahl < 0 && errno == EINTR)
            continue;
        if (anzahl < 0)
            Lesefehler(pfad, std::strerror(errno));
        if (anzahl == 0)
            break;
        gelesen += static_cast<std::size_t>(anzahl);
        if (gelesen > MaxEinstellungsBytes)
            Lesefehler(pfad, ZuGross);
    }
    inhalt.resize(gelesen);
    return inhalt;
}

std::string Fehlertext(const std::string& was, const std::string& pfad, int fehlernummer) {
    return was + " " + pfad + ": " + std::strerror(fehlernummer);
}

// Writes the whole text; false with errno set when the file cannot be made or written. A new file that
// failed halfway is removed again.
bool DateiSchreiben(const std::string& pfad, const std::string& inhalt, bool neu) {
    FILE* datei = std::fopen(pfad.c_str(), "wb");
    if (!datei)
        return false;
    bool gut =
        std::fwrite(inhalt.data(), 1, inhalt.size(), datei) == inhalt.size() && std::fflush(datei) == 0;
    if (gut && neu)
        gut = fsync(fileno(datei)) == 0;
    const int fehler = errno;
    gut = std::fclose(datei) == 0 && gut;
    if (!gut) {
        if (neu)
            std::remove(pfad.c_str());
        errno = fehler ? fehler : EIO;
    }
    return gut;
}

} // namespace

TIniDatei::TIniDatei(const std::string& inhalt) {
    // Editors that save UTF-8 may put a byte order mark before the first section; it is kept, not read.
    std::size_t anfang = 0;
    if (inhalt.compare(0, Bom.size(), Bom) == 0) {
        MitBom = true;
        anfang = Bom.size();
    }
    while (anfang < inhalt.size()) {
        const std::size_t ende = inhalt.find('\n', anfang);
        if (ende == std::string::npos) {
            Zeilen.push_back(inhalt.substr(anfang));
            EndetMitZeilenumbruch = false;
            break;
        }
        Zeilen.push_back(inhalt.substr(anfang, ende - anfang));
        anfang = ende + 1;
    }
    CrLf = !Zeilen.empty() && !Zeilen.front().empty() && Zeilen.front().back() == '\r';
}

TIniDatei TIniDatei::AusDatei(const std::string& pfad) {
    return TIniDatei(DateiInhalt(pfad));
}

void TIniDatei::InDatei(const std::string& pfad) const {
    const std::string inhalt = Text();
    // A read-only file stays as it is.
    if (access(pfad.c_str(), F_OK) == 0 && access(pfad.c_str(), W_OK) != 0)
        throw std::runtime_error(
            Fehlertext("Die Einstellungsdatei kann nicht geschrieben werden:", pfad, errno));
    // Written beside it and then renamed over it, so that a write failing halfway (a full disk) leaves
    // the old file whole. A folder that allows no new file gets the file written in place.
    const std::string neu = pfad + ".neu";
    if (DateiSchreiben(neu, inhalt, true)) {
        struct stat alt {};
        if (stat(pfad.c_str(), &alt) == 0)
            chmod(neu.c_str(), alt.st_mode & 07777);
        if (std::rename(neu.c_str(), pfad.c_str()) == 0)
            return;
        const int fehler = errno;
        std::remove(neu.c_str());
        throw std::runtime_error(
            Fehlertext("Die Einstellungsdatei kann nicht geschrieben werden:", pfad, fehler));
    }
    if (errno != EACCES && errno != EROFS && errno != EPERM)
        throw std::runtime_error(
            Fehlertext("Die Einstellungsdatei kann nicht geschrieben werden:", pfad, errno));
    if (!DateiSchreiben(pfad, inhalt, false))
        throw std::runtime_error(
            Fehlertext("Die Einstellungsdatei kann nicht geschrieben werden:", pfad, errno));
}

std::string TIniDatei::Text() const {
    std::string text = MitBom ? Bom : std::string();
    for (std::size_t i = 0; i < Zeilen.size(); ++i) {
        text += Zeilen[i];
        if (i + 1 < Zeilen.size() || EndetMitZeilenumbruch)
            text += '\n';
    }
    return text;
}

std::optional<TIniDatei::TFund> TIniDatei::Finden(const std::string& abschnitt,
                                                  const std::string& schluessel) const {
    bool imAbschnitt = false;
    for (std::size_t i = 0; i < Zeilen.size(); ++i) {
        if (const auto name = Abschnittsname(Zeilen[i])) {
            imAbschnitt = GleichOhneAsciiGross(*name, abschnitt);
            continue;
        }
        if (!imAbschnitt)
            continue;
        const std::string text = OhneRandLeerzeichen(Zeilen[i]);
        const std::size_t gleich = text.find('=');
        if (IstKommentar(text) || gleich == std::string::npos)
            continue;
        if (GleichOhneAsciiGross(OhneRandLeerzeichen(text.substr(0, gleich)), schluessel))
            return TFund{i, OhneRandLeerzeichen(text.substr(gleich + 1))};
    }
    return std::nullopt;
}

std::optional<std::string> TIniDatei::Lesen(const std::string& abschnitt,
                                            const std::string& schluessel) const {
    if (auto fund = Finden(abschnitt, schluessel))
        return std::move(fund->Wert);
    return std::nullopt;
}

std::optional<int32_t> TIniDatei::GanzzahlLesen(const std::string& abschnitt,
                                                const std::string& schluessel) const {
    const auto wert = Lesen(abschnitt, schluessel);
    if (!wert || wert->empty())
        return std::nullopt;
    const char* anfang = wert->data();
    const char* ende = anfang + wert->size();
    if (*anfang == '+' && ende - anfang > 1 && anfang[1] != '-')
        ++anfang;
    int32_t zahl = 0;
    const auto ergebnis = std::from_chars(anfang, ende, zahl);
    if (ergebnis.ec != std::errc{} || ergebnis.ptr != ende)
        return std::nullopt;
    return zahl;
}

int32_t TIniDatei::GanzzahlLesen(const std::string& abschnitt, const std::string& schluessel,
                                 int32_t vorgabe) const {
    return GanzzahlLesen(abschnitt, schluessel).value_or(vorgabe);
}

void TIniDatei::Schreiben(const std::string& abschnitt, const std::string& schluessel,
                          const std::string& wert) {
    const std::string zeilenende = CrLf ? "\r" : "";
    if (const auto fund = Finden(abschnitt, schluessel)) {
        std::string& zeile = Zeilen[fund->Zeile];
        const bool mitCr = !zeile.empty() && zeile.back() == '\r';
        const std::string alterSchluessel = OhneRandLeerzeichen(zeile.substr(0, zeile.find('=')));
        zeile = alterSchluessel + "=" + wert + (mitCr ? "\r" : "");
        return;
    }
    const std::string neueZeile = schluessel + "=" + wert + zeilenende;
    // After the last non-blank line of the first section of that name.
    std::optional<std::size_t> einfuegenNach;
    bool imAbschnitt = false;
    for (std::size_t i = 0; i < Zeilen.size(); ++i) {
        if (const auto name = Abschnittsname(Zeilen[i])) {
            if (einfuegenNach)
                break;
            imAbschnitt = GleichOhneAsciiGross(*name, abschnitt);
            if (imAbschnitt)
                einfuegenNach = i;
            continue;
        }
        if (imAbschnitt && !OhneRandLeerzeichen(Zeilen[i]).empty())
            einfuegenNach = i;
    }
    if (einfuegenNach) {
        if (*einfuegenNach + 1 == Zeilen.size())
            EndetMitZeilenumbruch = true;
        Zeilen.insert(Zeilen.begin() + static_cast<std::ptrdiff_t>(*einfuegenNach + 1), neueZeile);
        return;
    }
    if (!Zeilen.empty() && !OhneRandLeerzeichen(Zeilen.back()).empty())
        Zeilen.push_back(zeilenende);
    Zeilen.push_back("[" + abschnitt + "]" + zeilenende);
    Zeilen.push_back(neueZeile);
    EndetMitZeilenumbruch = true;
}
