// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile texts in every field and every name: SQL metacharacters, long pastes, 4-byte UTF-8 characters,
// control characters, names of blanks only. Each is stored as typed (cut to 255 bytes at a whole
// character) and read back, and none changes what a statement does.
#include "store/uBenutzer.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string Digest = "d41d8cd98f00b204e9800998ecf8427e";

bool GueltigesUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        int laenge = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (laenge == 0 || i + laenge > text.size())
            return false;
        for (int k = 1; k < laenge; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return false;
        i += laenge;
    }
    return true;
}

std::string Wiederholt(const std::string& stueck, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += stueck;
    return text;
}

const std::vector<std::string>& BoeseTexte() {
    static const std::vector<std::string> texte = {
        "Robert'); DROP TABLE \"Benutzer\";--",
        "\" OR 1=1 --",
        "'; DELETE FROM \"vok_Anna\"; SELECT '",
        "%_[]*?\\",
        "<benutzer> <datumStr> <qryFach>",
        Wiederholt("Paste ", 10000),
        Wiederholt("\xF0\x9F\x98\x80", 10000),           // 4-byte characters, the cut falls inside one
        std::string("a\x01\x02\t\r\n\x1b[31mb\x7f", 12), // control characters
        std::string("nul\0byte", 8),
        "   ",
        "",
        "Ärger über Öl, Straße",
    };
    return texte;
}

std::string Gekuerzt(const std::string& text) {
    std::string ergebnis = text.substr(0, std::min<std::size_t>(text.size(), 255));
    while (!GueltigesUtf8(ergebnis))
        ergebnis.pop_back();
    return ergebnis;
}

} // namespace

TEST_F(DatenbankTest, BoeseTexteInJedemFeldKommenUnveraendertZurueck) {
    for (const std::string& text : BoeseTexte()) {
        SCOPED_TRACE(text.substr(0, 40));
        Hinzufuegen(text, text, text, text);
    }
    TVokabelListe liste = DB->GibAlleVokabeln();
    ASSERT_EQ(liste.size(), BoeseTexte().size());
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const std::string erwartet = Gekuerzt(BoeseTexte()[i]);
        SCOPED_TRACE(erwartet.substr(0, 40));
        for (const std::string* feld :
             {&liste[i]->Fach, &liste[i]->Kategorie, &liste[i]->Bekannt, &liste[i]->Fremd}) {
            EXPECT_TRUE(GueltigesUtf8(*feld));
            EXPECT_LE(feld->size(), 255u);
            EXPECT_EQ(*feld, erwartet);
        }
    }
    // The subjects went in as literals: a filter on one finds exactly its entry.
    for (const std::string& text : BoeseTexte()) {
        if (text.size() > 255 || text.find('\0') != std::string::npos)
            continue;
        SCOPED_TRACE(text);
        EXPECT_EQ(DB->GibAnzahl("SELECT * FROM <benutzer> WHERE Fach = " + SqlText(text)), 1);
    }
}

TEST_F(DatenbankTest, BoeseBenutzernamenSindBenutzerWieAndere) {
    auto& registry = DB->Benutzerdatenbank();
    for (const std::string& name : BoeseTexte()) {
        if (name.empty() || name.size() > 255 || name.find('\0') != std::string::npos)
            continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(registry.BenutzerAnlegen(name, Digest));
        ASSERT_TRUE(registry.BenutzerExistiert(name));
        EXPECT_TRUE(registry.PasswortKorrekt(name, Digest));
        DB->SetBenutzer(name);
        Hinzufuegen("Fach", "Kategorie", name, "x");
        EXPECT_EQ(DB->GibAlleVokabeln().size(), 1u);
        ASSERT_TRUE(registry.BenutzerLoeschen(name));
        EXPECT_FALSE(registry.BenutzerExistiert(name));
    }
    // Anna and her table survived every one of them.
    DB->SetBenutzer("Anna");
    EXPECT_NO_THROW(DB->GibAlleVokabeln());
    EXPECT_EQ(registry.Benutzerliste, TStringArray{"Anna"});
}
