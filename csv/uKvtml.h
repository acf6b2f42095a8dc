// SPDX-License-Identifier: GPL-3.0-or-later
// KVTML 2.0, the XML vocabulary files of other trainers, both ways. Read into the rows of a CSV document in
// the field order, so that an import with the import window's defaults stores them: subject the document's
// title, category the lesson's name (nested lessons joined by " / "), both cut to the length the store
// keeps, known and foreign text two of the file's languages (the first two unless chosen), box 1, created
// and due today; a file this program wrote keeps its boxes and query dates. Written from entries as they
// come, into a file that takes its place when whole. Qt Core only (QXmlStreamReader), no windows.
#pragma once

#include "csv/uCsvDokument.h"
#include "store/uVokabelDatenbank.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A name ending in ".kvtml", in any case.
bool IstKvtmlName(const std::string& pfad);

// A language of a file: an identifier it declares, or the id of a translation it does not declare.
struct TKvtmlSprache {
    std::string Id, Name, Locale;
};

// Which translations give the known and the foreign text, by their identifiers' ids; an id that no
// translation has (an empty one: none) leaves that text empty.
struct TKvtmlWahl {
    std::string Bekannt, Fremd;
    bool operator==(const TKvtmlWahl&) const = default;
};

// What a file read tells beside its rows.
struct TKvtmlDatei {
    std::vector<TKvtmlSprache> Sprachen; // in the order the file declares them, then those it only uses
    TKvtmlWahl Wahl;                     // as read: the one asked for, else the first two identifiers
    int Uebersprungen = 0;               // entries without either chosen text, which give no row
    bool VonLernquirl = false;           // written by this program: boxes and query dates are read
};

// Replaces the document's content with the entries of the file. Raises "Unable to open file "<pfad>""
// and TDateiAbgelehnt (in German) for a file that is not well-formed XML (with its line, and the column
// of the first byte that is no UTF-8 in a UTF-8 file) or no KVTML 2.0.
TKvtmlDatei KvtmlLaden(const std::string& pfad, TCsvDokument& dokument,
                       const std::optional<TKvtmlWahl>& wahl = std::nullopt);
TKvtmlDatei KvtmlLadenAusText(std::string_view bytes, TCsvDokument& dokument,
                              const std::optional<TKvtmlWahl>& wahl = std::nullopt);

// The generator a written file names, by which the reader knows it again.
inline constexpr std::string_view KvtmlGenerator = "Lernquirl";

// The head of a written file: its title, and the language code of the foreign texts (empty where unknown).
struct TKvtmlKopf {
    std::string Titel;
    std::string SpracheFremd;
};

// Writes the entries that `durchlaufen` hands one by one to the function it is given: identifier 0 the
// known texts, 1 the foreign ones with box and query date as their grade, the categories as lessons
// ("A / B" nested). Only the lessons' entry numbers are kept until the end. The file takes its place when
// all is written: an error on the way (among them "Unable to create file "<pfad>"") leaves an earlier file
// of that name as it was.
void KvtmlExportieren(const std::string& pfad, const TKvtmlKopf& kopf,
                      const std::function<void(const TVokabelEmpfaenger&)>& durchlaufen);
