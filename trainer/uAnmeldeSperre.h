// SPDX-License-Identifier: GPL-3.0-or-later
// A user is logged in to a data file by one trainer at a time: the login holds a lock for that user beside
// the database, so that two trainers never write back each other's stale entries. The lock is the system's
// lock on an open lock file, which the system drops when the process ends, however it ends: a file left by
// a killed trainer is only a file, and the next login of any account that shares the folder takes it over.
#pragma once

#include <string>
#include <sys/types.h>

enum class TSperrStand {
    Genommen,
    Vergeben, // another login holds it
    // No lock file can be made there (a folder without write permission) or the file system has no locks:
    // the login goes ahead unguarded; nothing can be written into a database in such a folder anyway.
    Ungeschuetzt,
    // Something that is no lock file of ours stands at the lock's path (a folder, a link, a file the login
    // may not open) and cannot be told from a holder or taken away: the login goes ahead unguarded and says
    // so, naming the path.
    ImWeg,
};

class TAnmeldeSperre {
public:
    TAnmeldeSperre() = default;
    ~TAnmeldeSperre(); // releases the lock
    TAnmeldeSperre(const TAnmeldeSperre&) = delete;
    TAnmeldeSperre& operator=(const TAnmeldeSperre&) = delete;

    // Releases the lock held so far and takes the one of the user on the database file.
    TSperrStand Nehmen(const std::string& datenbankpfad, const std::string& benutzer);
    void Freigeben();

private:
    int Datei = -1;
    std::string Pfad;
    pid_t Halter = 0;
};

// Beside the database, named by a digest of the user name, so that any name gives a short, safe file name.
std::string SperrDateiPfad(const std::string& datenbankpfad, const std::string& benutzer);
