// SPDX-License-Identifier: GPL-3.0-or-later
// A user is logged in to a data file by one trainer at a time: the login holds a lock file for that user
// beside the database, so that two trainers never write back each other's stale entries. A lock left by a
// trainer that was killed is stale and taken over.
#pragma once

#include <memory>
#include <string>

class QLockFile;

class TAnmeldeSperre {
public:
    TAnmeldeSperre();
    ~TAnmeldeSperre(); // releases the lock
    TAnmeldeSperre(const TAnmeldeSperre&) = delete;
    TAnmeldeSperre& operator=(const TAnmeldeSperre&) = delete;

    // Releases the lock held so far and takes the one of the user on the database file. False only when
    // another login holds it. Where no lock file can be made at all (a folder without write permission)
    // the login goes ahead unguarded: nothing can be written into that database anyway.
    bool Nehmen(const std::string& datenbankpfad, const std::string& benutzer);
    void Freigeben();

private:
    std::unique_ptr<QLockFile> Sperre;
};

// Beside the database, named by a digest of the user name, so that any name gives a short, safe file name.
std::string SperrDateiPfad(const std::string& datenbankpfad, const std::string& benutzer);
