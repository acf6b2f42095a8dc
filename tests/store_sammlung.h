// SPDX-License-Identifier: GPL-3.0-or-later
// A small collection that holds what the store's counts, lists and windows of rows must get right: ties
// in every sort key, umlauts, NULLs and empty texts, apostrophes and LIKE wildcards, entries due, due
// later and learned. Beside it the same file without any index, on which the full queries run the way they
// ran before there were indexes: the reference that every faster path must equal.
#pragma once

#include "store/uSqlite.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Every field as the windows show it, the key first.
std::string ZeilenText(const TVokabel& vokabel);
// The texts in the order of their first appearance, as the windows build their lists from entries.
std::vector<std::string> Verschiedene(const std::vector<std::string>& texte);

class SammlungTest : public DatenbankTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The rows of the collection, as SQL values in the column order after VokNr.
    static const std::vector<std::string>& Zeilen();

    // Runs a statement on a connection of its own, as another program would; the reference follows.
    void Ausfuehren(const std::string& sql);
    // The database object over a copy without indexes, made at the first call after a change.
    TVokabelDatenbank& Referenz();
    void ReferenzVerwerfen() { ReferenzDB.reset(); }
    // The texts of a field over the entries the reference returns for a template, in their order.
    std::vector<std::string> ReferenzFeld(const std::string& vorlage, TFeld feld);
    // The reference's VokNr for a template, in the order it returns them.
    std::vector<int32_t> ReferenzNummern(const std::string& vorlage);

private:
    std::filesystem::path ReferenzOrdner;
    std::unique_ptr<TVokabelDatenbank> ReferenzDB;
};
