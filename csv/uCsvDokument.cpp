// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/uCsvDokument.h"

#include "csv/uZeichensatz.h"
#include "store/uGrenzen.h"
#include "store/uSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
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

} // namespace

TCsvDokument::TCsvDokument(char trenner, char anfuehrungszeichen)
    : Trenner(trenner), Anfuehrungszeichen(anfuehrungszeichen) {}

void TCsvDokument::Leeren() {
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
    bool ZeileBeginnen() { return Zellen.size() < static_cast<std::size_t>(uGrenzen::TrennerProbeZeilen); }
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
// than one; ";" unless another does so on more rows, as the format has it.
char TrennerErkennen(std::string_view text, char anfuehrung) {
    char bester = ';';
    std::size_t besteZeilen = 0;
    for (const char trenner : {';', '\t', ','}) {
        TZellenZaehler zaehler;
        TZeilenLeser(zaehler, text, trenner, anfuehrung).Lesen();
        const std::size_t zeilen = GleichLangeZeilen(std::move(zaehler.Zellen));
        if (zeilen > besteZeilen) {
            bester = trenner;
            besteZeilen = zeilen;
        }
    }
    return bester;
}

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

    while (text.starts_with('#')) {
        const std::size_t ende = std::min(text.find_first_of("\r\n"), text.size());
        const auto kopf = Kopfzeile(text.substr(0, ende));
        if (!kopf)
            break;
        if (const auto trenner =
                GleichOhneGross(kopf->first, "separator") ? TrennerAusKopf(kopf->second) : std::nullopt) {
            Trenner = *trenner;
            trennerErkennen = false; // the file says it
        }
        ++Kopfzeilen;
        text.remove_prefix(ende < text.size() ? NachZeilenumbruch(text, ende) : ende);
    }
    if (trennerErkennen)
        Trenner = TrennerErkennen(text, Anfuehrungszeichen);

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
    const int datei = open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (datei < 0)
        throw DateiFehler("Unable to open file", pfad);
    std::string inhalt;
    try {
        struct stat info {};
        if (fstat(datei, &info) != 0 || !S_ISREG(info.st_mode))
            throw DateiFehler("Unable to read file", pfad);
        if (static_cast<std::uintmax_t>(info.st_size) > uGrenzen::MaxCsvDateiBytes)
            throw TDateiAbgelehnt(ZuGross);
        // Read at its size in one piece, so that no growing copy ever doubles it.
        inhalt.resize(static_cast<std::size_t>(info.st_size));
        std::size_t gelesen = 0;
        while (true) {
            if (gelesen == inhalt.size()) {
                if (inhalt.size() > uGrenzen::MaxCsvDateiBytes)
                    throw TDateiAbgelehnt(ZuGross);
                inhalt.resize(inhalt.size() + 65536); // it grew while it was read
            }
            const ssize_t anzahl = read(datei, inhalt.data() + gelesen, inhalt.size() - gelesen);
            if (anzahl < 0 && errno == EINTR)
                continue;
            if (anzahl < 0)
                throw DateiFehler("Unable to read file", pfad);
            if (anzahl == 0)
                break;
            gelesen += static_cast<std::size_t>(anzahl);
        }
        inhalt.resize(gelesen);
    } catch (...) {
        close(datei);
        throw;
    }
    close(datei);
    Einlesen(inhalt, &inhalt, trennerErkennen);
}

template <class TZiel> void TCsvDokument::Ausgeben(TZiel& ziel) const {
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
