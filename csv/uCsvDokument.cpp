#include "csv/uCsvDokument.h"

#include "store/uSystem.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

const std::string LeereZelle;
constexpr std::string_view Bom = "\xEF\xBB\xBF";

struct DateiSchliessen {
    void operator()(std::FILE* datei) const { std::fclose(datei); }
};
using TDatei = std::unique_ptr<std::FILE, DateiSchliessen>;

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

} // namespace

TCsvDokument::TCsvDokument(char trenner, char anfuehrungszeichen)
    : Trenner(trenner), Anfuehrungszeichen(anfuehrungszeichen) {}

void TCsvDokument::Leeren() {
    Zeilen.clear();
    MaxZellen = 0;
    Aufgefuellt = false;
}

void TCsvDokument::SetZelle(int spalte, int zeile, std::string wert) {
    if (spalte < 0 || zeile < 0)
        return;
    if (static_cast<std::size_t>(zeile) >= Zeilen.size())
        Zeilen.resize(static_cast<std::size_t>(zeile) + 1);
    auto& zellen = Zeilen[static_cast<std::size_t>(zeile)];
    if (static_cast<std::size_t>(spalte) >= zellen.size())
        zellen.resize(static_cast<std::size_t>(spalte) + 1);
    zellen[static_cast<std::size_t>(spalte)] = std::move(wert);
    if (spalte + 1 > MaxZellen)
        MaxZellen = spalte + 1;
}

const std::string& TCsvDokument::Zelle(int spalte, int zeile) const {
    if (spalte < 0 || zeile < 0 || static_cast<std::size_t>(zeile) >= Zeilen.size())
        return LeereZelle;
    const auto& zellen = Zeilen[static_cast<std::size_t>(zeile)];
    if (static_cast<std::size_t>(spalte) >= zellen.size())
        return LeereZelle;
    return zellen[static_cast<std::size_t>(spalte)];
}

int TCsvDokument::Zeilenanzahl() const {
    return static_cast<int>(Zeilen.size());
}

int TCsvDokument::Zellenanzahl(int zeile) const {
    if (zeile < 0 || static_cast<std::size_t>(zeile) >= Zeilen.size())
        return 0;
    if (Aufgefuellt)
        return MaxZellen;
    return static_cast<int>(Zeilen[static_cast<std::size_t>(zeile)].size());
}

int TCsvDokument::MaxZellenanzahl() const {
    return MaxZellen;
}

void TCsvDokument::Laden(const std::string& pfad) {
    // A pipe would block the program and a device such as /dev/zero never end: only plain files are read.
    if (uSystem::Dateiart(pfad) == uSystem::TDateiart::Andere)
        throw DateiFehler("Unable to read file", pfad);
    TDatei datei(std::fopen(pfad.c_str(), "rb"));
    if (!datei)
        throw DateiFehler("Unable to open file", pfad);
    std::string inhalt;
    char puffer[65536];
    std::size_t gelesen;
    while ((gelesen = std::fread(puffer, 1, sizeof puffer, datei.get())) > 0)
        inhalt.append(puffer, gelesen);
    if (std::ferror(datei.get()))
        throw DateiFehler("Unable to read file", pfad);
    LadenAusText(inhalt);
}

void TCsvDokument::LadenAusText(std::string_view text) {
    Leeren();
    Aufgefuellt = true;
    // Spreadsheets put a byte order mark before "CSV UTF-8"; kept, it would cling to the first cell.
    if (text.starts_with(Bom))
        text.remove_prefix(Bom.size());
    const std::size_t n = text.size();
    std::size_t pos = 0;
    std::vector<std::string> zeile;
    while (pos < n) {
        std::string zelle;
        if (text[pos] == Anfuehrungszeichen)
            pos = AngefuehrtLesen(text, pos + 1, zelle);
        // The rest of the cell: all of an unquoted one, or what follows the closing quote.
        const std::size_t anfang = pos;
        while (pos < n && text[pos] != Trenner && !IstZeilenumbruch(text[pos]))
            ++pos;
        zelle.append(text.substr(anfang, pos - anfang));
        zeile.push_back(std::move(zelle));
        if (pos >= n)
            break;
        if (text[pos] == Trenner) {
            ++pos;
            // A separator as the last byte of the file still gives a last, empty cell.
            if (pos == n)
                zeile.emplace_back();
            continue;
        }
        pos = NachZeilenumbruch(text, pos);
        ZeileAnfuegen(zeile);
    }
    if (!zeile.empty())
        ZeileAnfuegen(zeile);
}

void TCsvDokument::ZeileAnfuegen(std::vector<std::string>& zeile) {
    MaxZellen = std::max(MaxZellen, static_cast<int>(zeile.size()));
    Zeilen.push_back(std::move(zeile));
    zeile.clear();
}

std::size_t TCsvDokument::AngefuehrtLesen(std::string_view text, std::size_t pos, std::string& zelle) const {
    const std::size_t n = text.size();
    while (pos < n) {
        std::size_t ende = pos;
        while (ende < n && text[ende] != Anfuehrungszeichen && !IstZeilenumbruch(text[ende]))
            ++ende;
        zelle.append(text.substr(pos, ende - pos));
        pos = ende;
        if (pos == n)
            break;
        if (IstZeilenumbruch(text[pos])) {
            zelle += "\r\n";
            pos = NachZeilenumbruch(text, pos);
        } else if (pos + 1 < n && text[pos + 1] == Anfuehrungszeichen) {
            zelle += Anfuehrungszeichen;
            pos += 2;
        } else {
            return pos + 1;
        }
    }
    return pos; // no closing quote: the cell ends with the file
}

namespace {

// Every line break of the text as CR LF.
std::string ZeilenumbruecheVereinheitlichen(const std::string& text) {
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

bool IstLeerraum(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

namespace {

// Appends one cell by the writing rules: line breaks as CR LF, then quoted where a reader would not get the
// text back otherwise.
void ZelleAnhaengen(std::string& ziel, const std::string& roh, char trenner, char anfuehrung,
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
    const std::string& text = umbruch ? vereinheitlicht : roh;
    // The reader skips a byte order mark at the start of the file; quoted, a first cell keeps its own.
    if (!umbruch && !sonder && !IstLeerraum(text.front()) && !IstLeerraum(text.back()) &&
        !(amDateianfang && text.starts_with(Bom))) {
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

} // namespace

std::string TCsvDokument::AlsText() const {
    std::string ergebnis;
    for (const auto& zellen : Zeilen) {
        for (int spalte = 0; spalte < MaxZellen; ++spalte) {
            if (spalte > 0)
                ergebnis += Trenner;
            if (static_cast<std::size_t>(spalte) < zellen.size())
                ZelleAnhaengen(ergebnis, zellen[static_cast<std::size_t>(spalte)], Trenner,
                               Anfuehrungszeichen, &zellen == &Zeilen.front() && spalte == 0);
        }
        ergebnis += "\r\n";
    }
    return ergebnis;
}

void TCsvDokument::Speichern(const std::string& pfad) const {
    const std::string inhalt = AlsText();
    // Only a plain file is written: a named pipe or device picked by mistake would block or swallow it.
    if (uSystem::Dateiart(pfad) == uSystem::TDateiart::Andere)
        throw DateiFehler("Unable to create file", pfad);
    TDatei datei(std::fopen(pfad.c_str(), "wb"));
    if (!datei)
        throw DateiFehler("Unable to create file", pfad);
    const bool geschrieben = std::fwrite(inhalt.data(), 1, inhalt.size(), datei.get()) == inhalt.size();
    if (!geschrieben || std::fclose(datei.release()) != 0)
        throw DateiFehler("Unable to write file", pfad);
}
