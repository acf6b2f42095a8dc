// SPDX-License-Identifier: GPL-3.0-or-later
// What the backup tests share: a local time written as text, the whole content and the schema of a database
// file as one text each, to tell two states apart, statements run on a file, and the files a backup folder
// holds.
#pragma once

#include "store/uSicherung.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

// "2024-05-15 12:00:00"
inline uSicherung::TZeit Z(const char* text) {
    using namespace std::chrono;
    int j = 0, mo = 0, t = 0, h = 0, mi = 0, s = 0;
    std::sscanf(text, "%d-%d-%d %d:%d:%d", &j, &mo, &t, &h, &mi, &s);
    return local_days{year{j} / mo / t} + hours{h} + minutes{mi} + seconds{s};
}

// Every table but SQLite's own and the backup's record, row by row in rowid order. The file is opened
// read-write, as the next start of a program opens it, so that a hot journal left by a kill is rolled back.
inline std::string DatenbankInhalt(const std::string& pfad) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(pfad.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "nicht lesbar";
    }
    const auto zeilen = [db](const std::string& sql) {
        std::vector<std::string> ergebnis;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return std::vector<std::string>{std::string("Fehler: ") + sqlite3_errmsg(db)};
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string zeile;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                zeile += (i ? "|" : "") + std::string(text ? text : "NULL");
            }
            ergebnis.push_back(zeile);
        }
        sqlite3_finalize(st);
        return ergebnis;
    };
    std::string inhalt;
    for (const std::string& tabelle :
         zeilen("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                "LIKE 'sqlite_%' AND name <> 'Sicherung' ORDER BY name")) {
        inhalt += "[" + tabelle + "]\n";
        for (const std::string& zeile : zeilen("SELECT * FROM \"" + tabelle + "\" ORDER BY rowid"))
            inhalt += zeile + "\n";
    }
    sqlite3_close(db);
    return inhalt;
}

// Every object of the file as "type name: statement", ordered: what a restore brought along.
inline std::string Schema(const std::string& pfad) {
    sqlite3* db = nullptr;
    std::string schema;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(pfad.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(
            db, "SELECT type || ' ' || name || ': ' || IFNULL(sql, '') FROM sqlite_master ORDER BY 1", -1,
            &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            schema += reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + std::string("\n");
    sqlite3_finalize(st);
    sqlite3_close(db);
    return schema;
}

// Runs statements on the file; SQLite's message where one fails, else empty.
inline std::string Ausfuehren(const std::string& pfad, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(pfad.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* fehler = nullptr;
    const std::string text = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &fehler) == SQLITE_OK
                                 ? std::string()
                                 : std::string(fehler ? fehler : sqlite3_errmsg(db));
    sqlite3_free(fehler);
    sqlite3_close(db);
    return text;
}

inline std::set<std::string> Dateien(const std::filesystem::path& ordner) {
    std::set<std::string> namen;
    std::error_code fehler;
    for (const auto& eintrag : std::filesystem::directory_iterator(ordner, fehler))
        namen.insert(eintrag.path().filename().string());
    return namen;
}
