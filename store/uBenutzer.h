// SPDX-License-Identifier: GPL-3.0-or-later
// The user registry: the list of user names, creating and deleting users with their vocabulary tables,
// and the password check against the stored digest.
#pragma once

#include "store/uUtils.h"

#include <cstdint>
#include <string>

namespace uSqlite {
class TVerbindung;
}

class TBenutzerDatenbank {
public:
    // Creates the table Benutzer when it is missing and reads the names.
    explicit TBenutzerDatenbank(uSqlite::TVerbindung& verbindung);
    ~TBenutzerDatenbank();

    TStringArray Benutzerliste; // ordered by name, byte-wise

    bool BenutzerExistiert(const std::string& name) const;
    // True where BenutzerAnlegen would refuse the name as taken: it is listed, or differs from a listed
    // name only in ASCII case (both would name the same table), once cut to the stored length.
    bool NameVergeben(const std::string& name) const;
    // False for the empty name and for a name NameVergeben calls taken. Raises an error and changes
    // nothing when a table of the user's table name exists already. The row and the table are made in
    // one transaction, and deleting removes both in one.
    bool BenutzerAnlegen(const std::string& name, const std::string& passwortDigest);
    bool BenutzerLoeschen(const std::string& name);
    bool PasswortKorrekt(const std::string& name, const std::string& passwortDigest);
    // The registry row's ID, which stays the user's for good (a new user of the same name gets a new one);
    // 0 for a name without a row.
    int64_t BenutzerID(const std::string& name) const;
    static std::string TabellenName(const std::string& name);
    void BenutzerLaden();

    // The indexes of a user's table, added where missing (older files have none). They only add: a copy
    // of the program that does not know them still reads and writes the file, and keeps them up to date.
    // The due entries by review date; subject and category, the grid's first order and the source of the
    // distinct lists; the box, for the statistics.
    void IndizesAnlegen(const std::string& name);
    static std::string IndexName(const std::string& name, const char* zweck);
    static constexpr const char* IndexFaellig = "Faellig";
    static constexpr const char* IndexFach = "Fach";
    static constexpr const char* IndexKartei = "Kartei";

private:
    uSqlite::TVerbindung& Verbindung;
    void BenutzertabelleAnlegen();
    bool TabelleExistiert(const std::string& tabelle) const;
    void VokabeltabelleAnlegen(const std::string& name);
};
