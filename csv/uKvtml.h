// SPDX-License-Identifier: GPL-3.0-or-later
// KVTML 2.0, the XML vocabulary files of other trainers, read into the rows of a CSV document in the field
// order, so that an import with the import window's defaults stores them: subject the document's title,
// category the lesson's name (nested lessons joined by " / "), both cut to the length the store keeps,
// known and foreign text the first and second language, box 1, created and due today. Qt Core only
// (QXmlStreamReader), no windows.
#pragma once

#include "csv/uCsvDokument.h"

#include <string>
#include <string_view>

// A name ending in ".kvtml", in any case.
bool IstKvtmlName(const std::string& pfad);

// Replaces the document's content with the entries of the file. Raises "Unable to open file "<pfad>""
// and TDateiAbgelehnt (in German) for a file that is not well-formed XML (with its line, and the column
// of the first byte that is no UTF-8 in a UTF-8 file) or no KVTML 2.0.
void KvtmlLaden(const std::string& pfad, TCsvDokument& dokument);
void KvtmlLadenAusText(std::string_view bytes, TCsvDokument& dokument);
