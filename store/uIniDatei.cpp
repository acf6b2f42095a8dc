// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uIniDatei.h"

#include "store/uText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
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

[[noreturn]] void Schreibfehler(const std::string& pfad, const std::string& grund) {
    throw std::runtime_error("Die Einstellungsdatei kann nicht geschrieben werden: " + pfad + ": " + grund);
}

[[noreturn]] void Schreibfehler(const std::string& pfad, int fehlernummer) {
    Schreibfehler(pfad, std::strerror(fehlernummer));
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

// Writes the whole text from the start of the file; false with errno set.
bool AllesSchreiben(int datei, const std::string& inhalt) {
    std::size_t geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        const ssize_t anzahl = pwrite(datei, inhalt.data() + geschrieben, inhalt.size() - geschrieben,
                                      static_cast<off_t>(geschrieben));
        if (anzahl < 0 && errno == EINTR)
            continue;
        if (anzahl <= 0) {
            if (anzahl == 0)
                errno = EIO;
            return false;
        }
        geschrieben += static_cast<std::size_t>(anzahl);
    }
    return true;
}

// The errors by which a folder refuses a new file or the removal of one.
bool OrdnerNimmtNichts(int fehlernummer) {
    return fehlernummer == EACCES || fehlernummer == EROFS || fehlernummer == EPERM;
}

// Overwrites the file where it is, for a folder that takes no new file. Never with O_TRUNC: a kill or a
// full disk between the cut and the write would leave an empty file, and without its settings file the
// program folder's data is silently left for a new, empty database in the per-user folder. So the room
// for a longer text is reserved first (a full disk is refused while the old file is whole), the new text
// goes over the old from the start, and only then is the file cut to its length. A write that still
// breaks off midway leaves the beginning of the new text before the rest of the old one: never shorter
// than before, and every key the new text got before the break is read from it, as a key is taken from
// its first line. Refusing to write in place instead would leave an installation whose settings file is
// writable in a read-only program folder without any way to save its settings.
void ImOrtSchreiben(const std::string& pfad, const std::string& inhalt, int anlegeFehler) {
    // No link is followed for writing; a FIFO or device fails or is turned away below.
    TDeskriptor datei{open(pfad.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (datei.Nummer < 0)
        Schreibfehler(pfad, errno == ENOENT ? anlegeFehler : errno);
    struct stat info {};
    if (fstat(datei.Nummer, &info) != 0)
        Schreibfehler(pfad, errno);
    if (!S_ISREG(info.st_mode))
        Schreibfehler(pfad, KeineRegulaereDatei);
    const auto laenge = static_cast<off_t>(inhalt.size());
    if (laenge > info.st_size && fallocate(datei.Nummer, FALLOC_FL_KEEP_SIZE, 0, laenge) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        Schreibfehler(pfad, errno);
    if (!AllesSchreiben(datei.Nummer, inhalt) || fsync(datei.Nummer) != 0 ||
        ftruncate(datei.Nummer, laenge) != 0 || fsync(datei.Nummer) != 0)
        Schreibfehler(pfad, errno);
    if (!datei.Schliessen())
        Schreibfehler(pfad, errno);
}

// The lock that every writer of the file takes around its read and its write is one of the folder: the
// file itself is replaced by each write, and a lock file of its own could not be made in a folder that
// takes no new file. The system lets go of it when its holder ends, also by a kill. A folder that cannot
// be opened gives no descriptor: the write then tells what is wrong with it.
int OrdnerOeffnen(const std::string& pfad) {
    const std::string ordner = std::filesystem::path(pfad).parent_path().string();
    return open(ordner.empty() ? "." : ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void OrdnerSperren(int ordner, const std::string& pfad) {
    const auto ende = std::chrono::steady_clock::now() + uGrenzen::EinstellungsWartezeit;
    while (flock(ordner, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        // A file system without such locks (some network shares) is written as before, without one.
        if (errno != EWOULDBLOCK)
            return;
        if (std::chrono::steady_clock::now() >= ende)
            Schreibfehler(pfad, "ein anderes Programm schreibt sie gerade");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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

void TIniDatei::InDatei(const std::string& pfad, unsigned neueRechte) const {
    const std::string inhalt = Text();
    // A read-only file stays as it is.
    if (access(pfad.c_str(), F_OK) == 0 && access(pfad.c_str(), W_OK) != 0)
        Schreibfehler(pfad, errno);
    // Written beside it and then renamed over it, so that a write failing halfway (a full disk) leaves
    // the old file whole. The file beside it is always made anew: a leftover of a killed write, or a link
    // planted at its name, is removed first, and O_EXCL with O_NOFOLLOW refuses whatever appears there
    // meanwhile, so nothing a link points to is ever written. A link at the file's own name is replaced.
    const std::string neu = pfad + ".neu";
    TDeskriptor datei{-1};
    if (unlink(neu.c_str()) == 0 || errno == ENOENT)
        datei.Nummer = open(neu.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, neueRechte);
    if (datei.Nummer < 0) {
        const int anlegeFehler = errno;
        // A folder that allows no new file gets the file written in place.
        if (!OrdnerNimmtNichts(anlegeFehler))
            Schreibfehler(pfad, anlegeFehler);
        ImOrtSchreiben(pfad, inhalt, anlegeFehler);
        return;
    }
    // A file that is replaced keeps its mode.
    struct stat alt {};
    const bool alteRechte = lstat(pfad.c_str(), &alt) == 0 && S_ISREG(alt.st_mode);
    if ((!alteRechte || fchmod(datei.Nummer, alt.st_mode & 07777) == 0) &&
        AllesSchreiben(datei.Nummer, inhalt) && fsync(datei.Nummer) == 0 && datei.Schliessen() &&
        std::rename(neu.c_str(), pfad.c_str()) == 0)
        return;
    const int fehler = errno;
    unlink(neu.c_str());
    Schreibfehler(pfad, fehler);
}

void TIniDatei::Aendern(const std::string& pfad, unsigned neueRechte,
                        const std::function<void(TIniDatei&)>& aendern) {
    const TDeskriptor ordner{OrdnerOeffnen(pfad)};
    if (ordner.Nummer >= 0)
        OrdnerSperren(ordner.Nummer, pfad);
    std::error_code fehler;
    TIniDatei ini = std::filesystem::exists(pfad, fehler) ? AusDatei(pfad) : TIniDatei();
    aendern(ini);
    ini.InDatei(pfad, neueRechte);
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

bool TIniDatei::HatAbschnitt(const std::string& abschnitt) const {
    return std::any_of(Zeilen.begin(), Zeilen.end(), [&abschnitt](const std::string& zeile) {
        const auto name = Abschnittsname(zeile);
        return name && GleichOhneAsciiGross(*name, abschnitt);
    });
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
