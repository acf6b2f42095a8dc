// SPDX-License-Identifier: GPL-3.0-or-later
// An INI document that keeps every line it does not change: comments, foreign sections and keys, blank
// lines and even garbage survive a write. Sections and keys match without regard to ASCII case; blanks
// around keys and values are ignored.
#pragma once

#include "store/uGrenzen.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A larger settings file is refused unread.
using uGrenzen::MaxEinstellungsBytes;

class TIniDatei {
public:
    TIniDatei() = default;
    explicit TIniDatei(const std::string& inhalt);

    // Reads the file, following links; raises an error with the path when it cannot be read, is no
    // regular file or is larger than MaxEinstellungsBytes.
    static TIniDatei AusDatei(const std::string& pfad);
    // Writes the whole document, replacing a link at that name by a regular file; raises an error with
    // the path and the system's reason on failure. A new file gets `neueRechte` less the umask, a
    // replaced one keeps its mode.
    void InDatei(const std::string& pfad, unsigned neueRechte = 0666) const;
    // Reads the file anew (a missing one as an empty document), lets `aendern` change it and writes it
    // back as InDatei does, all under a lock of the file's folder that every program writing the file
    // takes: of two programs that change the file at once, each keeps what the other wrote meanwhile.
    // Waits up to uGrenzen::EinstellungsWartezeit for the other one and then raises an error with the
    // path; where the system gives no such lock, it goes on without one.
    static void Aendern(const std::string& pfad, unsigned neueRechte,
                        const std::function<void(TIniDatei&)>& aendern);

    std::string Text() const;

    // The first value of the key within the sections of that name, in file order.
    std::optional<std::string> Lesen(const std::string& abschnitt, const std::string& schluessel) const;
    // A value that is not a decimal integer (or exceeds 32 bits) counts as missing.
    std::optional<int32_t> GanzzahlLesen(const std::string& abschnitt, const std::string& schluessel) const;
    int32_t GanzzahlLesen(const std::string& abschnitt, const std::string& schluessel, int32_t vorgabe) const;
    // True when the document has a section of that name, even an empty one.
    bool HatAbschnitt(const std::string& abschnitt) const;

    // Changes the first line of the key in place, or adds the key at the end of the first section of that
    // name, or adds the section at the end of the document.
    void Schreiben(const std::string& abschnitt, const std::string& schluessel, const std::string& wert);

private:
    std::vector<std::string> Zeilen; // without their '\n'; a '\r' before it stays part of the line
    bool EndetMitZeilenumbruch = true;
    bool CrLf = false;
    bool MitBom = false;
    static inline const std::string Bom = "\xEF\xBB\xBF";

    struct TFund {
        std::size_t Zeile;
        std::string Wert;
    };
    std::optional<TFund> Finden(const std::string& abschnitt, const std::string& schluessel) const;
};
