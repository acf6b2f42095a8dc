// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/uCsvDokument.h"

#include "csv/uZeichensatz.h"
#include "store/uGrenzen.h"
#include "store/uSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

std::runtime_error DateiFehler(const char* was, const std::string& pfad) {
    return std::runtime_error(std::string(was) + " \"" + pfad + "\"");
}

bool IstZeilenumbruch(char c) {
    return c == '\r' || c == '\n';
}

// Steps over one line break (CR LF, CR or LF) at pos.
std::size_t NachZeilenumbruch(std::string_view text, std::size_t pos) {
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

bool IstLeerraum(char c) {
    return c == ' ' || c == '\t';
}

// Every line break of the text as CR LF.
std::string ZeilenumbruecheVereinheitlichen(std::string_view text) {
    std::string ergebnis;
    ergebnis.reserve(text.size() + 2);
    for (std::size_t pos = 0; pos < text.size();) {
        if (IstZeilenumbruch(text[pos])) {
            ergebnis += "\r\n";
            pos = NachZeilenumbruch(text, pos);
        } else {
            ergebnis += text[pos++];
        }
    }
    return ergebnis;
}

constexpr const char* ZuGross = "Die Datei ist zu groß: höchstens 2 GiB werden importiert.";
static_assert(uGrenzen::MaxCsvDateiBytes + 1 == std::uintmax_t{2} << 30, "the message names the limit");
constexpr const char* KeineTextdatei = "Die Datei ist keine Textdatei.";

bool GleichOhneGross(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A header line "#key:value" as other trainers write them before their rows ("#separator:tab",
// "#html:false", "#tags column:3"); the key is letters, digits, blanks, "_" and "-".
std::optional<std::pair<std::string_view, std::string_view>> Kopfzeile(std::string_view zeile) {
    if (!zeile.starts_with('#'))
        return std::nullopt;
    const std::size_t doppelpunkt = zeile.find(':');
    if (doppelpunkt == std::string_view::npos || doppelpunkt == 1)
        return std::nullopt;
    const std::string_view schluessel = zeile.substr(1, doppelpunkt - 1);
    for (const char c : schluessel)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '_' && c != '-')
            return std::nullopt;
    return std::pair{schluessel, zeile.substr(doppelpunkt + 1)};
}

std::optional<char> TrennerAusKopf(std::string_view wert) {
    if (GleichOhneGross(wert, "tab"))
        return '\t';
    if (GleichOhneGross(wert, "comma"))
        return ',';
    if (GleichOhneGross(wert, "semicolon"))
        return ';';
    return std::nullopt;
}

// Collects the encoded bytes of a written file.
struct TKodierer {
    char Trenner, Anfuehrung;
    std::string Text;
    bool ZeileBegonnen = false;
    void ZelleSchreiben(std::string_view zelle) {
        if (ZeileBegonnen)
            Text += Trenner;
        TCsvSchreiber::ZelleKodieren(Text, zelle, Trenner, Anfuehrung, Text.empty());
        ZeileBegonnen = true;
    }
    void ZeileBeenden() {
        Text += "\r\n";
        ZeileBegonnen = false;
    }
};

// What tells a file from another and from its older self.
struct TDateiKennung {
    dev_t Geraet = 0;
    ino_t Knoten = 0;
    off_t Groesse = 0;
    timespec Geaendert{};
    bool operator==(const TDateiKennung& b) const {
        return Geraet == b.Geraet && Knoten == b.Knoten && Groesse == b.Groesse &&
               Geaendert.tv_sec == b.Geaendert.tv_sec && Geaendert.tv_nsec == b.Geaendert.tv_nsec;
    }
};

TDateiKennung KennungAus(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

// Closes the descriptor it is given, whichever way the block is left.
struct TOffeneDatei {
    int Nummer;
    ~TOffeneDatei() {
        if (Nummer >= 0)
            close(Nummer);
    }
};

// Reads up to `anzahl` bytes from `stelle` on; fewer only at the end of the file.
std::size_t StueckLesen(int datei, char* ziel, std::size_t anzahl, std::size_t stelle,
                        const std::string& pfad) {
    std::size_t gelesen = 0;
    while (gelesen < anzahl) {
        const ssize_t n =
            pread(datei, ziel + gelesen, anzahl - gelesen, static_cast<off_t>(stelle + gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw DateiFehler("Unable to read file", pfad);
        if (n == 0)
            break;
        gelesen += static_cast<std::size_t>(n);
    }
    return gelesen;
}

// All of a file, at its size in one piece, so that no growing copy ever doubles it.
std::string GanzLesen(int datei, const std::string& pfad, std::size_t groesse) {
    std::string inhalt(groesse, '\0');
    std::size_t gelesen = 0;
    while (true) {
        if (gelesen == inhalt.size()) {
            if (inhalt.size() > uGrenzen::MaxCsvDateiBytes)
                throw TDateiAbgelehnt(ZuGross);
            inhalt.resize(inhalt.size() + 65536); // it grew while it was read
        }
        const std::size_t anzahl =
            StueckLesen(datei, inhalt.data() + gelesen, inhalt.size() - gelesen, gelesen, pfad);
        gelesen += anzahl;
        if (gelesen < inhalt.size())
            break;
    }
    inhalt.resize(gelesen);
    return inhalt;
}

// Where a block of rows begins: its first row, and where that begins in the file.
struct TBlockAnfang {
    int Zeile;
    std::size_t Stelle;
};

} // namespace

struct TCsvDokument::TDatei {
    std::string Pfad;
    TDateiKennung Kennung;
    bool Windows1252; // its cells are converted as each block is read
    std::vector<TBlockAnfang> Bloecke;
    // The block read last, as a document of its own whose rows are padded to the whole file's longest.
    int BlockNr = -1;
    TCsvDokument Inhalt;

    // The bytes from `von` to `bis`, read only while the file is the one gone through.
    std::string Lesen(std::size_t von, std::size_t bis) const {
        const TOffeneDatei datei{open(Pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
        if (datei.Nummer < 0 || !DieselbeDatei(datei.Nummer))
            throw TDateiGeaendert();
        std::string bytes(bis - von, '\0');
        if (StueckLesen(datei.Nummer, bytes.data(), bytes.size(), von, Pfad) != bytes.size() ||
            !DieselbeDatei(datei.Nummer))
            throw TDateiGeaendert();
        return bytes;
    }
    bool DieselbeDatei(int datei) const {
        struct stat info {};
        return fstat(datei, &info) == 0 && S_ISREG(info.st_mode) && KennungAus(info) == Kennung;
    }
};

TCsvDokument::~TCsvDokument() = default;
TCsvDokument::TCsvDokument(TCsvDokument&&) noexcept = default;
TCsvDokument& TCsvDokument::operator=(TCsvDokument&&) noexcept = default;

TDateiGeaendert::TDateiGeaendert()
    : std::runtime_error("Die Datei wurde seit dem Lesen geändert. Bitte wählen Sie sie neu.") {}

TCsvDokument::TCsvDokument(char trenner, char anfuehrungszeichen, std::size_t leseBytes)
    : Trenner(trenner), Anfuehrungszeichen(anfuehrungszeichen),
      LeseBytes(std::max<std::size_t>(leseBytes, 1)) {}

void TCsvDokument::Leeren() {
    Datei.reset();
    Puffer = std::string();
    Zeilenmarken = {};
    Zeilen = 0;
    MaxZellen = 0;
    Aufgefuellt = false;
    MerkZeile = -1;
    LetzteZelleStelle = 0;
    LetzteSpalte = -1;
    Kopfzeilen = 0;
}

TCsvDokument::TZellenKopf TCsvDokument::KopfLesen(std::size_t stelle) const {
    uint64_t wert = 0;
    for (int verschiebung = 0;; verschiebung += 7) {
        const auto byte = static_cast<unsigned char>(Puffer[stelle++]);
        wert |= static_cast<uint64_t>(byte & 0x7F) << verschiebung;
        if (!(byte & 0x80))
            break;
    }
    return {static_cast<std::size_t>(wert >> 2), (wert & 1) != 0, (wert & 2) != 0, stelle};
}

void TCsvDokument::KopfAnhaengen(std::size_t laenge, bool zeilenende, bool ohneZelle) {
    LetzteZelleStelle = Puffer.size();
    uint64_t wert = (static_cast<uint64_t>(laenge) << 2) | (zeilenende ? 1 : 0) | (ohneZelle ? 2 : 0);
    do {
        const auto byte = static_cast<unsigned char>(wert & 0x7F);
        wert >>= 7;
        Puffer += static_cast<char>(wert ? byte | 0x80 : byte);
    } while (wert);
    if (!ohneZelle) {
        ++LetzteSpalte;
        MaxZellen = std::max(MaxZellen, LetzteSpalte + 1);
    }
}

void TCsvDokument::ZelleAnfuegen(std::string_view text, bool zeilenende) {
    KopfAnhaengen(text.size(), zeilenende, false);
    Puffer.append(text);
}

void TCsvDokument::ZeileBeginnen() {
    if (Zeilen % ZeilenSchritt == 0)
        Zeilenmarken.push_back(Puffer.size());
    ++Zeilen;
    LetzteSpalte = -1;
}

std::size_t TCsvDokument::NaechsteZeile(std::size_t stelle) const {
    while (true) {
        const TZellenKopf kopf = KopfLesen(stelle);
        stelle = kopf.Daten + kopf.Laenge;
        if (kopf.Zeilenende)
            return stelle;
    }
}

std::size_t TCsvDokument::ZeilenAnfang(int zeile) const {
    int von = zeile / ZeilenSchritt * ZeilenSchritt;
    std::size_t stelle = Zeilenmarken[static_cast<std::size_t>(zeile / ZeilenSchritt)];
    if (MerkZeile >= von && MerkZeile <= zeile) {
        von = MerkZeile;
        stelle = MerkStelle;
    }
    for (; von < zeile; ++von)
        stelle = NaechsteZeile(stelle);
    if (MerkZeile != zeile) {
        MerkSpalte = 0;
        MerkZellStelle = stelle;
    }
    MerkZeile = zeile;
    MerkStelle = stelle;
    return stelle;
}

void TCsvDokument::SetZelle(int spalte, int zeile, std::string_view wert) {
    if (spalte < 0 || zeile < 0)
        return;
    if (Datei)
        InSpeicherHolen();
    if (Aufgefuellt || zeile < Zeilen - 1 || (zeile == Zeilen - 1 && spalte <= LetzteSpalte)) {
        NeuAufbauen(spalte, zeile, wert);
        return;
    }
    if (zeile == Zeilen - 1) {
        Puffer[LetzteZelleStelle] = static_cast<char>(Puffer[LetzteZelleStelle] & ~1); // no longer the last
    } else {
        // Rows in between get no cell at all.
        while (Zeilen < zeile) {
            ZeileBeginnen();
            KopfAnhaengen(0, true, true);
        }
        ZeileBeginnen();
    }
    while (LetzteSpalte + 1 < spalte)
        ZelleAnfuegen({}, false);
    ZelleAnfuegen(wert, true);
}

// A cell set out of order: the cells are taken apart and laid down again with it. No builder of a document
// does this; it is here so that every cell can be set.
void TCsvDokument::NeuAufbauen(int spalte, int zeile, std::string_view wert) {
    std::vector<std::vector<std::string>> tabelle(static_cast<std::size_t>(std::max(Zeilen, zeile + 1)));
    std::size_t stelle = 0;
    for (int r = 0; r < Zeilen; ++r) {
        while (true) {
            const TZellenKopf kopf = KopfLesen(stelle);
            if (!kopf.OhneZelle)
                tabelle[static_cast<std::size_t>(r)].emplace_back(Puffer, kopf.Daten, kopf.Laenge);
            stelle = kopf.Daten + kopf.Laenge;
            if (kopf.Zeilenende)
                break;
        }
    }
    auto& zellen = tabelle[static_cast<std::size_t>(zeile)];
    if (static_cast<std::size_t>(spalte) >= zellen.size())
        zellen.resize(static_cast<std::size_t>(spalte) + 1);
    zellen[static_cast<std::size_t>(spalte)] = wert;

    const bool aufgefuellt = Aufgefuellt;
    const int kopfzeilen = Kopfzeilen;
    Leeren();
    Aufgefuellt = aufgefuellt;
    Kopfzeilen = kopfzeilen;
    for (const auto& z : tabelle) {
        ZeileBeginnen();
        if (z.empty())
            KopfAnhaengen(0, true, true);
        for (std::size_t i = 0; i < z.size(); ++i)
            ZelleAnfuegen(z[i], i + 1 == z.size());
    }
}

std::string_view TCsvDokument::Zelle(int spalte, int zeile) const {
    if (spalte < 0 || zeile < 0 || zeile >= Zeilen)
        return {};
    if (Datei) {
        const auto [block, erste] = Block(zeile);
        return block.Zelle(spalte, zeile - erste);
    }
    std::size_t stelle = ZeilenAnfang(zeile);
    int i = 0;
    if (MerkSpalte <= spalte) {
        i = MerkSpalte;
        stelle = MerkZellStelle;
    }
    for (;; ++i) {
        const TZellenKopf kopf = KopfLesen(stelle);
        if (kopf.OhneZelle)
            return {};
        if (i == spalte) {
            MerkSpalte = i;
            MerkZellStelle = stelle;
            return std::string_view(Puffer).substr(kopf.Daten, kopf.Laenge);
        }
        if (kopf.Zeilenende)
            return {};
        stelle = kopf.Daten + kopf.Laenge;
    }
}

int TCsvDokument::Zeilenanzahl() const {
    return Zeilen;
}

int TCsvDokument::Zellenanzahl(int zeile) const {
    if (zeile < 0 || zeile >= Zeilen)
        return 0;
    if (Aufgefuellt)
        return MaxZellen;
    std::size_t stelle = ZeilenAnfang(zeile);
    for (int anzahl = 1;; ++anzahl) {
        const TZellenKopf kopf = KopfLesen(stelle);
        if (kopf.OhneZelle)
            return 0;
        if (kopf.Zeilenende)
            return anzahl;
        stelle = kopf.Daten + kopf.Laenge;
    }
}

int TCsvDokument::MaxZellenanzahl() const {
    return MaxZellen;
}

void TCsvDokument::ZellenDurchgehen(int zeile,
                                    const std::function<bool(std::string_view zelle)>& jede) const {
    if (zeile < 0 || zeile >= Zeilen)
        return;
    if (Datei) {
        const auto [block, erste] = Block(zeile);
        block.ZellenDurchgehen(zeile - erste, jede);
        return;
    }
    std::size_t stelle = ZeilenAnfang(zeile);
    int zellen = 0;
    while (true) {
        const TZellenKopf kopf = KopfLesen(stelle);
        if (kopf.OhneZelle)
            break;
        ++zellen;
        if (!jede(std::string_view(Puffer).substr(kopf.Daten, kopf.Laenge)))
            return;
        if (kopf.Zeilenende)
            break;
        stelle = kopf.Daten + kopf.Laenge;
    }
    for (; Aufgefuellt && zellen < MaxZellen; ++zellen)
        if (!jede({}))
            return;
}

bool TCsvDokument::ZeileLeer(int zeile) const {
    if (zeile < 0 || zeile >= Zeilen)
        return true;
    if (Datei) {
        const auto [block, erste] = Block(zeile);
        return block.ZeileLeer(zeile - erste);
    }
    std::size_t stelle = ZeilenAnfang(zeile);
    while (true) {
        const TZellenKopf kopf = KopfLesen(stelle);
        if (kopf.Laenge > 0)
            return false;
        if (kopf.Zeilenende)
            return true;
        stelle = kopf.Daten;
    }
}

namespace {

// Reads the rows of a text whose header lines are gone, cell by cell into a target: the document, or a
// count of the cells of each row. A quoted cell is taken apart in a buffer of its own; any other is handed
// on straight from the text. The target's ZeileBeginnen says whether to read another row.
template <class TZiel> class TZeilenLeser {
public:
    TZeilenLeser(TZiel& ziel, std::string_view text, char trenner, char anfuehrung)
        : Ziel(ziel), Text(text), Trenner(trenner), Anfuehrung(anfuehrung) {}

    void Lesen() {
        const std::size_t n = Text.size();
        std::size_t pos = 0;
        if (n == 0 || !Ziel.ZeileBeginnen())
            return;
        while (pos < n) {
            bool angefuehrt = false;
            if (Text[pos] == Anfuehrung) {
                Zwischen.clear();
                pos = AngefuehrtLesen(pos + 1);
                angefuehrt = true;
            }
            // The rest of the cell: all of an unquoted one, or what follows the closing quote.
            const std::size_t anfang = pos;
            while (pos < n && Text[pos] != Trenner && !IstZeilenumbruch(Text[pos]))
                ++pos;
            std::string_view zelle = Text.substr(anfang, pos - anfang);
            if (angefuehrt) {
                Zwischen.append(zelle);
                zelle = Zwischen;
            }
            if (pos >= n) {
                Ziel.Anfuegen(zelle, true);
                break;
            }
            if (Text[pos] == Trenner) {
                Ziel.Anfuegen(zelle, false);
                // A separator as the last byte of the file still gives a last, empty cell.
                if (++pos == n)
                    Ziel.Anfuegen({}, true);
                continue;
            }
            Ziel.Anfuegen(zelle, true);
            pos = NachZeilenumbruch(Text, pos);
            if (pos < n && !Ziel.ZeileBeginnen())
                break;
        }
    }

private:
    TZiel& Ziel;
    std::string_view Text;
    char Trenner, Anfuehrung;
    std::string Zwischen;

    // Reads the text of a quoted cell from just after its opening quote; returns the position after the
    // closing quote.
    std::size_t AngefuehrtLesen(std::size_t pos) {
        const std::size_t n = Text.size();
        while (pos < n) {
            std::size_t ende = pos;
            while (ende < n && Text[ende] != Anfuehrung && !IstZeilenumbruch(Text[ende]))
                ++ende;
            Zwischen.append(Text.substr(pos, ende - pos));
            pos = ende;
            if (pos == n)
                break;
            if (IstZeilenumbruch(Text[pos])) {
                Zwischen += "\r\n";
                pos = NachZeilenumbruch(Text, pos);
            } else if (pos + 1 < n && Text[pos + 1] == Anfuehrung) {
                Zwischen += Anfuehrung;
                pos += 2;
            } else {
                return pos + 1;
            }
        }
        return pos; // no closing quote: the cell ends with the file
    }
};

// The cells of each of the first rows.
struct TZellenZaehler {
    std::vector<int> Zellen;
    int Zeile = 0;
    bool Voll = false; // all of them, and the text goes on after the last
    bool ZeileBeginnen() {
        Voll = Zellen.size() >= static_cast<std::size_t>(uGrenzen::TrennerProbeZeilen);
        return !Voll;
    }
    void Anfuegen(std::string_view, bool zeilenende) {
        ++Zeile;
        if (zeilenende)
            Zellen.push_back(std::exchange(Zeile, 0));
    }
};

// How many rows share the number of cells, more than one, that most of them have.
std::size_t GleichLangeZeilen(std::vector<int> zellen) {
    std::sort(zellen.begin(), zellen.end());
    std::size_t meiste = 0;
    for (auto von = zellen.begin(); von != zellen.end();) {
        const auto bis = std::upper_bound(von, zellen.end(), *von);
        if (*von > 1)
            meiste = std::max(meiste, static_cast<std::size_t>(bis - von));
        von = bis;
    }
    return meiste;
}

// The separator of ";", a tab and "," that gives the most of the first rows the same number of cells, more
// than one; ";" unless another does so on more rows, as the format has it. Nothing when the text is only
// the start of the file (not ganz) and ends before the first rows do.
std::optional<char> TrennerErkennen(std::string_view text, char anfuehrung, bool ganz = true) {
    char bester = ';';
    std::size_t besteZeilen = 0;
    for (const char trenner : {';', '\t', ','}) {
        TZellenZaehler zaehler;
        TZeilenLeser(zaehler, text, trenner, anfuehrung).Lesen();
        if (!ganz && !zaehler.Voll)
            return std::nullopt;
        const std::size_t zeilen = GleichLangeZeilen(std::move(zaehler.Zellen));
        if (zeilen > besteZeilen) {
            bester = trenner;
            besteZeilen = zeilen;
        }
    }
    return bester;
}

// The header lines at the start of a text: how many, the separator one names, and the bytes they take.
struct TKopfzeilen {
    int Anzahl = 0;
    std::optional<char> Trenner;
    std::size_t Laenge = 0;
};

// Nothing when the text is only the start of the file (not ganz) and a header line may go on beyond it.
std::optional<TKopfzeilen> KopfzeilenLesen(std::string_view text, bool ganz) {
    TKopfzeilen kopf;
    while (true) {
        const std::string_view rest = text.substr(kopf.Laenge);
        if (!ganz && rest.empty())
            return std::nullopt; // the next line may be one
        if (!rest.starts_with('#'))
            break;
        const std::size_t ende = std::min(rest.find_first_of("\r\n"), rest.size());
        // A CR at the end may be followed by its LF.
        if (!ganz && ende + 1 >= rest.size())
            return std::nullopt;
        const auto zeile = Kopfzeile(rest.substr(0, ende));
        if (!zeile)
            break;
        if (GleichOhneGross(zeile->first, "separator"))
            if (const auto trenner = TrennerAusKopf(zeile->second))
                kopf.Trenner = trenner; // the file says it
        ++kopf.Anzahl;
        kopf.Laenge += ende < rest.size() ? NachZeilenumbruch(rest, ende) : ende;
    }
    return kopf;
}

// Where a file's rows begin, and how many cells the longest has, from its bytes handed on in pieces: the
// rules of TZeilenLeser, byte by byte, without the cells.
class TZeilenZaehlwerk {
public:
    TZeilenZaehlwerk(char trenner, char anfuehrung, std::size_t blockBytes)
        : Trenner(trenner), Anfuehrung(anfuehrung), BlockBytes(blockBytes) {}

    int Zeilen = 0;
    int MaxZellen = 0;
    // Where every block begins: at the first row that begins BlockBytes after the block before it, or later.
    std::vector<TBlockAnfang> Bloecke;

    // The bytes from `stelle` of the file on.
    void Weiter(std::string_view bytes, std::size_t stelle) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            Byte(bytes[i], stelle + i);
    }
    void Ende() {
        if (Zustand != TZustand::ZeilenAnfang && Zustand != TZustand::NachCR)
            ZeileBeenden();
    }

private:
    enum class TZustand { ZeilenAnfang, NachCR, ZellAnfang, Frei, Angefuehrt, AnfuehrungGesehen };
    char Trenner, Anfuehrung;
    std::size_t BlockBytes;
    TZustand Zustand = TZustand::ZeilenAnfang;
    int Zellen = 0;

    void ZeileBeenden() {
        MaxZellen = std::max(MaxZellen, Zellen + 1);
        Zellen = 0;
    }

    void Byte(char c, std::size_t stelle) {
        switch (Zustand) {
        case TZustand::NachCR:
            Zustand = TZustand::ZeilenAnfang;
            if (c == '\n')
                return;
            [[fallthrough]];
        case TZustand::ZeilenAnfang:
            if (Bloecke.empty() || stelle - Bloecke.back().Stelle >= BlockBytes)
                Bloecke.push_back({Zeilen, stelle});
            ++Zeilen;
            [[fallthrough]];
        case TZustand::ZellAnfang:
            if (c == Anfuehrung) {
                Zustand = TZustand::Angefuehrt;
                return;
            }
            [[fallthrough]];
        case TZustand::Frei:
            Frei(c);
            return;
        case TZustand::Angefuehrt:
            if (c == Anfuehrung)
                Zustand = TZustand::AnfuehrungGesehen;
            return;
        case TZustand::AnfuehrungGesehen:
            if (c == Anfuehrung)
                Zustand = TZustand::Angefuehrt; // two stand for one
            else
                Frei(c);
            return;
        }
    }

    void Frei(char c) {
        if (c == Trenner) {
            ++Zellen;
            Zustand = TZustand::ZellAnfang;
        } else if (IstZeilenumbruch(c)) {
            ZeileBeenden();
            Zustand = c == '\r' ? TZustand::NachCR : TZustand::ZeilenAnfang;
        } else {
            Zustand = TZustand::Frei;
        }
    }
};

} // namespace

// The cells as the reader hands them on, into the document. Windows-1252 is turned into UTF-8 cell by cell,
// which works because the separator, the quote and the line breaks are the same bytes in both.
struct TCsvDokument::TAnhaenger {
    TCsvDokument& D;
    bool Windows1252;

    bool ZeileBeginnen() {
        D.ZeileBeginnen();
        return true;
    }
    void Anfuegen(std::string_view zelle, bool zeilenende) {
        if (!Windows1252) {
            D.ZelleAnfuegen(zelle, zeilenende);
            return;
        }
        D.KopfAnhaengen(Windows1252Laenge(zelle), zeilenende, false);
        Windows1252Anhaengen(D.Puffer, zelle);
    }
};

void TCsvDokument::Einlesen(std::string_view bytes, std::string* freigeben, bool trennerErkennen) {
    Leeren();
    Aufgefuellt = true;
    const TZeichensatz zeichensatz = ZeichensatzErkennen(bytes);
    Zeichensatz = ZeichensatzName(zeichensatz);
    std::string_view text = bytes;
    std::string dekodiert;
    if (zeichensatz == TZeichensatz::Utf16LE || zeichensatz == TZeichensatz::Utf16BE) {
        dekodiert = Utf16NachUtf8(bytes.substr(2), zeichensatz == TZeichensatz::Utf16BE);
        if (freigeben)
            *freigeben = std::string();
        text = dekodiert;
    } else if (text.starts_with(Utf8Bom)) {
        // Spreadsheets put it before "CSV UTF-8"; kept, it would cling to the first cell.
        text.remove_prefix(Utf8Bom.size());
    }
    // No character of a text is NUL: such bytes are a program, a picture or an unknown character set.
    if (text.find('\0') != std::string_view::npos) {
        Leeren();
        throw TDateiAbgelehnt(KeineTextdatei);
    }

    const TKopfzeilen kopf = *KopfzeilenLesen(text, true);
    Kopfzeilen = kopf.Anzahl;
    text.remove_prefix(kopf.Laenge);
    if (kopf.Trenner)
        Trenner = *kopf.Trenner;
    else if (trennerErkennen)
        Trenner = *TrennerErkennen(text, Anfuehrungszeichen);

    const bool windows1252 = zeichensatz == TZeichensatz::Windows1252;
    const std::size_t laenge = windows1252 ? Windows1252Laenge(text) : text.size();
    // A cell's length takes one byte where its separator stood, or two from 32 bytes of text on.
    Puffer.reserve(laenge + laenge / 32 + 16);
    Zeilenmarken.reserve(laenge / 64 / ZeilenSchritt + 1);
    TAnhaenger anhaenger{*this, windows1252};
    TZeilenLeser(anhaenger, text, Trenner, Anfuehrungszeichen).Lesen();
}

void TCsvDokument::LadenAusText(std::string_view bytes, bool trennerErkennen) {
    Einlesen(bytes, nullptr, trennerErkennen);
}

void TCsvDokument::Laden(const std::string& pfad, bool trennerErkennen) {
    // A pipe would block the program and a device such as /dev/zero never end: only plain files are read.
    // O_NONBLOCK lets the open of a pipe put there meanwhile return, so that fstat turns it away.
    if (uSystem::Dateiart(pfad) == uSystem::TDateiart::Andere)
        throw DateiFehler("Unable to read file", pfad);
    const TOffeneDatei datei{open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (datei.Nummer < 0)
        throw DateiFehler("Unable to open file", pfad);
    struct stat info {};
    if (fstat(datei.Nummer, &info) != 0 || !S_ISREG(info.st_mode))
        throw DateiFehler("Unable to read file", pfad);
    if (static_cast<std::uintmax_t>(info.st_size) > uGrenzen::MaxCsvDateiBytes)
        throw TDateiAbgelehnt(ZuGross);
    if (Durchsehen(datei.Nummer, pfad, trennerErkennen))
        return;
    std::string inhalt = GanzLesen(datei.Nummer, pfad, static_cast<std::size_t>(info.st_size));
    Einlesen(inhalt, &inhalt, trennerErkennen);
}

namespace {

struct TDurchgang {
    bool Utf8 = true; // else Windows-1252, whose separators, quotes and line breaks are those of UTF-8
    std::size_t Bytes = 0;
};

// Once through the file from its start, piece by piece: whether it is UTF-8 without NUL, and where its rows
// begin, from zeilenAnfang on.
TDurchgang Durchgehen(int datei, const std::string& pfad, std::size_t leseBytes, std::size_t zeilenAnfang,
                      TZeilenZaehlwerk& zaehlwerk) {
    TDurchgang durchgang;
    // A character cut off at the end of a piece is checked with the next, before it.
    constexpr std::size_t MaxZeichenRest = 3;
    std::string puffer(MaxZeichenRest + leseBytes, '\0');
    std::size_t rest = 0;
    std::size_t& stelle = durchgang.Bytes;
    while (true) {
        const std::size_t anzahl = StueckLesen(datei, puffer.data() + rest, leseBytes, stelle, pfad);
        if (anzahl == 0)
            break;
        const std::string_view stueck = std::string_view(puffer).substr(rest, anzahl);
        if (stueck.find('\0') != std::string_view::npos)
            throw TDateiAbgelehnt(KeineTextdatei);
        if (stelle + anzahl > zeilenAnfang) {
            const std::size_t ab = stelle < zeilenAnfang ? zeilenAnfang - stelle : 0;
            zaehlwerk.Weiter(stueck.substr(ab), stelle + ab);
        }
        stelle += anzahl;
        if (stelle > uGrenzen::MaxCsvDateiBytes)
            throw TDateiAbgelehnt(ZuGross);
        if (!durchgang.Utf8)
            continue;
        const std::string_view geprueft = std::string_view(puffer).substr(0, rest + anzahl);
        const std::size_t gueltig = GueltigesUtf8Laenge(geprueft);
        rest = geprueft.size() - gueltig;
        durchgang.Utf8 = rest <= MaxZeichenRest;
        if (!durchgang.Utf8)
            rest = 0;
        std::memmove(puffer.data(), geprueft.data() + gueltig, rest);
    }
    zaehlwerk.Ende();
    durchgang.Utf8 = durchgang.Utf8 && rest == 0;
    return durchgang;
}

} // namespace

// Goes through a file piece by piece: its header lines and separator from its start, then where its rows
// and blocks begin. False, with the document as it was, for a UTF-16 file, which is converted as a whole.
bool TCsvDokument::Durchsehen(int datei, const std::string& pfad, bool trennerErkennen) {
    struct stat info {};
    if (fstat(datei, &info) != 0)
        throw DateiFehler("Unable to read file", pfad);
    const TDateiKennung kennung = KennungAus(info);
    const auto groesse = static_cast<std::size_t>(info.st_size);

    // The start of the file, as much of it as its header lines and first rows take.
    std::string anfang;
    std::optional<TKopfzeilen> kopf;
    std::optional<char> trenner = Trenner;
    std::size_t ohneBom = 0;
    for (std::size_t laenge = LeseBytes;; laenge *= 2) {
        const std::size_t gewollt = std::min(groesse, laenge);
        anfang.resize(gewollt);
        anfang.resize(StueckLesen(datei, anfang.data(), gewollt, 0, pfad));
        const bool ganz = anfang.size() < gewollt || gewollt == groesse;
        if (!ganz && anfang.size() < Utf8Bom.size())
            continue; // too short to tell a byte order mark
        // UTF-16 is converted as a whole.
        if (anfang.starts_with("\xFF\xFE") || anfang.starts_with("\xFE\xFF"))
            return false;
        ohneBom = std::string_view(anfang).starts_with(Utf8Bom) ? Utf8Bom.size() : 0;
        const std::string_view text = std::string_view(anfang).substr(ohneBom);
        kopf = KopfzeilenLesen(text, ganz);
        if (kopf) {
            trenner = kopf->Trenner     ? kopf->Trenner
                      : trennerErkennen ? TrennerErkennen(text.substr(kopf->Laenge), Anfuehrungszeichen, ganz)
                                        : Trenner;
            if (trenner)
                break;
        }
    }
    anfang = std::string();

    TZeilenZaehlwerk zaehlwerk(*trenner, Anfuehrungszeichen, LeseBytes);
    const TDurchgang durchgang = Durchgehen(datei, pfad, LeseBytes, ohneBom + kopf->Laenge, zaehlwerk);
    if (fstat(datei, &info) != 0 || !(KennungAus(info) == kennung) || durchgang.Bytes != groesse)
        throw TDateiGeaendert(); // written to while it was read

    Leeren();
    Aufgefuellt = true;
    Zeichensatz = ZeichensatzName(durchgang.Utf8 ? TZeichensatz::Utf8 : TZeichensatz::Windows1252);
    Kopfzeilen = kopf->Anzahl;
    Trenner = *trenner;
    Zeilen = zaehlwerk.Zeilen;
    MaxZellen = zaehlwerk.MaxZellen;
    Datei = std::make_unique<TDatei>(TDatei{pfad, kennung, !durchgang.Utf8, std::move(zaehlwerk.Bloecke), -1,
                                            TCsvDokument(Trenner, Anfuehrungszeichen, LeseBytes)});
    return true;
}

std::pair<const TCsvDokument&, int> TCsvDokument::Block(int zeile) const {
    TDatei& d = *Datei;
    const auto nach = std::upper_bound(d.Bloecke.begin(), d.Bloecke.end(), zeile,
                                       [](int z, const auto& block) { return z < block.Zeile; });
    const auto nr = static_cast<int>(nach - d.Bloecke.begin()) - 1;
    const int erste = d.Bloecke[static_cast<std::size_t>(nr)].Zeile;
    if (nr == d.BlockNr)
        return {d.Inhalt, erste};
    d.BlockNr = -1;
    const bool letzter = nach == d.Bloecke.end();
    const std::string bytes = d.Lesen(d.Bloecke[static_cast<std::size_t>(nr)].Stelle,
                                      letzter ? static_cast<std::size_t>(d.Kennung.Groesse) : nach->Stelle);
    TCsvDokument& inhalt = d.Inhalt;
    inhalt.Leeren();
    inhalt.Aufgefuellt = true;
    inhalt.Puffer.reserve(bytes.size() + bytes.size() / 32 + 16);
    TAnhaenger anhaenger{inhalt, d.Windows1252};
    TZeilenLeser(anhaenger, bytes, Trenner, Anfuehrungszeichen).Lesen();
    // The bytes give the rows they gave when the file was gone through, or the file is not that one.
    if (inhalt.Zeilen != (letzter ? Zeilen : nach->Zeile) - erste || inhalt.MaxZellen > MaxZellen)
        throw TDateiGeaendert();
    inhalt.MaxZellen = MaxZellen;
    d.BlockNr = nr;
    return {d.Inhalt, erste};
}

// A cell set into a document that reads its file: the file's cells come into memory first.
void TCsvDokument::InSpeicherHolen() {
    std::string bytes = Datei->Lesen(0, static_cast<std::size_t>(Datei->Kennung.Groesse));
    Einlesen(bytes, &bytes, false);
}

void TCsvDokument::DateiPruefen() const {
    if (!Datei)
        return;
    const TOffeneDatei datei{open(Datei->Pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (datei.Nummer < 0 || !Datei->DieselbeDatei(datei.Nummer))
        throw TDateiGeaendert();
}

bool TCsvDokument::AusDatei() const {
    return Datei != nullptr;
}

template <class TZiel> void TCsvDokument::Ausgeben(TZiel& ziel) const {
    if (Datei) {
        for (const auto& block : Datei->Bloecke)
            Block(block.Zeile).first.Ausgeben(ziel);
        return;
    }
    std::size_t stelle = 0;
    for (int zeile = 0; zeile < Zeilen; ++zeile) {
        int zellen = 0;
        while (true) {
            const TZellenKopf kopf = KopfLesen(stelle);
            if (!kopf.OhneZelle) {
                ziel.ZelleSchreiben(std::string_view(Puffer).substr(kopf.Daten, kopf.Laenge));
                ++zellen;
            }
            stelle = kopf.Daten + kopf.Laenge;
            if (kopf.Zeilenende)
                break;
        }
        for (; zellen < MaxZellen; ++zellen)
            ziel.ZelleSchreiben({});
        ziel.ZeileBeenden();
    }
}

std::string TCsvDokument::AlsText() const {
    TKodierer kodierer{Trenner, Anfuehrungszeichen, {}};
    Ausgeben(kodierer);
    return std::move(kodierer.Text);
}

void TCsvDokument::Speichern(const std::string& pfad) const {
    TCsvSchreiber schreiber(pfad, Trenner, Anfuehrungszeichen);
    Ausgeben(schreiber);
    schreiber.Abschliessen();
}

void TCsvSchreiber::ZelleKodieren(std::string& ziel, std::string_view roh, char trenner, char anfuehrung,
                                  bool amDateianfang) {
    if (roh.empty())
        return;
    bool umbruch = false, sonder = false;
    for (char c : roh) {
        if (IstZeilenumbruch(c))
            umbruch = true;
        else if (c == trenner || c == anfuehrung)
            sonder = true;
    }
    std::string vereinheitlicht;
    if (umbruch)
        vereinheitlicht = ZeilenumbruecheVereinheitlichen(roh);
    const std::string_view text = umbruch ? std::string_view(vereinheitlicht) : roh;
    // The reader skips a byte order mark at the start of the file and takes a first line "#key:value" as a
    // header; quoted, a first cell keeps either.
    const bool anfangLesbar = !amDateianfang || (!text.starts_with(Utf8Bom) && !text.starts_with('#'));
    if (!umbruch && !sonder && !IstLeerraum(text.front()) && !IstLeerraum(text.back()) && anfangLesbar) {
        ziel += text;
        return;
    }
    ziel += anfuehrung;
    for (char c : text) {
        if (c == anfuehrung)
            ziel += c;
        ziel += c;
    }
    ziel += anfuehrung;
}

TCsvSchreiber::TCsvSchreiber(const std::string& pfad, char trenner, char anfuehrungszeichen)
    : Pfad(pfad), Ziel(pfad), Trenner(trenner), Anfuehrung(anfuehrungszeichen) {
    // Only a plain file is replaced: a named pipe or device picked by mistake would block or swallow it.
    if (uSystem::Dateiart(pfad) == uSystem::TDateiart::Andere)
        throw DateiFehler("Unable to create file", pfad);
    // The user chose the link's name, so the file it points to is the one replaced.
    std::error_code fehler;
    if (std::filesystem::is_symlink(pfad, fehler)) {
        const auto echt = std::filesystem::canonical(pfad, fehler);
        if (!fehler)
            Ziel = echt.string();
    }
    struct stat alt {};
    const bool ersetzen = stat(Ziel.c_str(), &alt) == 0 && S_ISREG(alt.st_mode);
    // A file that may not be written stays as it is, as it would if it were overwritten in place.
    if (ersetzen && access(Ziel.c_str(), W_OK) != 0)
        throw DateiFehler("Unable to create file", pfad);
    // A name of its own that nothing else has: never an existing file, never a link.
    for (int versuch = 0; versuch < uGrenzen::CsvNamensVersuche && Datei < 0; ++versuch) {
        Neu = Ziel + ".neu-" + std::to_string(getpid()) + "-" + std::to_string(versuch);
        Datei = open(Neu.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (Datei < 0 && errno != EEXIST)
            break;
    }
    if (Datei < 0)
        throw DateiFehler("Unable to create file", pfad);
    // A file that is replaced keeps its mode; a new one gets the umask's, as any new file.
    if (ersetzen && fchmod(Datei, alt.st_mode & 07777) != 0) {
        close(std::exchange(Datei, -1));
        unlink(Neu.c_str());
        throw DateiFehler("Unable to create file", pfad);
    }
}

TCsvSchreiber::~TCsvSchreiber() {
    if (Datei >= 0) {
        close(Datei);
        unlink(Neu.c_str());
    }
}

void TCsvSchreiber::ZelleSchreiben(std::string_view zelle) {
    if (ZeileBegonnen)
        Puffer += Trenner;
    ZelleKodieren(Puffer, zelle, Trenner, Anfuehrung, AmAnfang);
    ZeileBegonnen = true;
    AmAnfang = false;
}

void TCsvSchreiber::ZeileBeenden() {
    Puffer += "\r\n";
    ZeileBegonnen = false;
    AmAnfang = false;
    if (Puffer.size() >= 65536)
        Leeren();
}

void TCsvSchreiber::BytesSchreiben(std::string_view bytes) {
    Puffer += bytes;
    AmAnfang = false;
    if (Puffer.size() >= 65536)
        Leeren();
}

void TCsvSchreiber::Leeren() {
    std::size_t geschrieben = 0;
    while (geschrieben < Puffer.size()) {
        const ssize_t anzahl = write(Datei, Puffer.data() + geschrieben, Puffer.size() - geschrieben);
        if (anzahl < 0 && errno == EINTR)
            continue;
        if (anzahl <= 0)
            Schreibfehler();
        geschrieben += static_cast<std::size_t>(anzahl);
    }
    Puffer.clear();
}

void TCsvSchreiber::Schreibfehler() {
    close(Datei);
    Datei = -1;
    unlink(Neu.c_str());
    throw DateiFehler("Unable to write file", Pfad);
}

void TCsvSchreiber::Abschliessen() {
    if (Datei < 0)
        return;
    Leeren();
    // On the disk before it takes the old file's place, so that a crash leaves the old file or the new one.
    if (fsync(Datei) != 0)
        Schreibfehler();
    const int datei = std::exchange(Datei, -1);
    if (close(datei) != 0 || std::rename(Neu.c_str(), Ziel.c_str()) != 0) {
        unlink(Neu.c_str());
        throw DateiFehler("Unable to write file", Pfad);
    }
}
