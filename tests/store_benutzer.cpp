// SPDX-License-Identifier: GPL-3.0-or-later
// The user registry against a real file: order, creating and deleting with tables, passwords, hostile names.
#include "store/uBenutzer.h"
#include "store/uSqlite.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

namespace {

// Handed to the registry as plain text. The lower-case letters matter: store_Passwort passes the
// same digits in upper case and expects a refusal.
const std::string Digest = "5f4dcc3b5aa765d61d8327deb882cf99";

// Members are built in the order they are declared, so the environment exists before the database
// opened from it, and they are destroyed in reverse. Registry refers to an object obtained from
// *DB: once a test resets DB, it must not use Registry again but go through
// DB->Benutzerdatenbank().
struct BenutzerTest : ::testing::Test {
    TTestUmgebung Umgebung;
    std::unique_ptr<TVokabelDatenbank> DB = Umgebung.NeueDatenbank();
    TBenutzerDatenbank& Registry = DB->Benutzerdatenbank();

    // Reads through a second connection of its own, so it sees what has been committed to the file
    // and not what the registry merely holds in memory. A query without a row gives -1, which
    // cannot be mistaken for a count of 0.
    int64_t Zahl(const std::string& sql) const {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        uSqlite::TAnweisung abfrage(andere, sql);
        return abfrage.Schritt() ? abfrage.Ganzzahl(0) : -1;
    }
    int64_t Zeilen() const { return Zahl("SELECT COUNT(*) FROM Benutzer"); }
    // An underscore is a wildcard in LIKE, so it is escaped to stand for itself. sqlite_master
    // lists indexes too, but those of a user's table begin with idx_ and are not counted.
    int64_t Tabellen() const {
        return Zahl("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'vok!_%' ESCAPE '!'");
    }
};

} // namespace

TEST_F(BenutzerTest, store_ReihenfolgeByteweise) {
    for (const char* name : {"Zoe", "anna", "Bert", "Ömer", "zack"})
        EXPECT_TRUE(Registry.BenutzerAnlegen(name, Digest));
    // The order follows the UTF-8 bytes, not the alphabet: B (0x42) and Z (0x5A) come before a
    // (0x61) and z (0x7A), and Ö starts with 0xC3, so it comes last.
    EXPECT_EQ(Registry.Benutzerliste, (TStringArray{"Bert", "Zoe", "anna", "zack", "Ömer"}));
    // A fresh object reads the same list from the file.
    DB.reset();
    // Registry still refers to the destroyed object here, which is why the next check asks the new
    // database for its registry.
    DB = Umgebung.NeueDatenbank();
    EXPECT_EQ(DB->Benutzerdatenbank().Benutzerliste, (TStringArray{"Bert", "Zoe", "anna", "zack", "Ömer"}));
}

TEST_F(BenutzerTest, store_AnlegenUndDoppelteNamen) {
    ASSERT_TRUE(Registry.BenutzerAnlegen("Anna", Digest));
    EXPECT_TRUE(Registry.BenutzerExistiert("Anna"));
    // A count of 0 shows that the table exists and is empty. With no such table, SQLite would
    // refuse the query.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM vok_Anna"), 0);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM Benutzer WHERE Benutzer = 'Anna' AND Passwort = '" + Digest + "'"),
              1);
    // Exact duplicates, names differing only in ASCII case, and the empty name write nothing.
    for (const char* name : {"Anna", "anna", "ANNA", "aNnA", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Registry.BenutzerAnlegen(name, Digest));
        EXPECT_EQ(Zeilen(), 1);
        EXPECT_EQ(Tabellen(), 1);
    }
    EXPECT_EQ(Registry.Benutzerliste, (TStringArray{"Anna"}));
    // Non-ASCII letters are told apart by SQLite, so these are different users.
    EXPECT_TRUE(Registry.BenutzerAnlegen("Änne", Digest));
    EXPECT_TRUE(Registry.BenutzerAnlegen("änne", Digest));
    EXPECT_EQ(Tabellen(), 3);
}

TEST_F(BenutzerTest, store_NameVergeben) {
    ASSERT_TRUE(Registry.BenutzerAnlegen("Anna", Digest));
    ASSERT_TRUE(Registry.BenutzerAnlegen(std::string(300, 'n'), Digest));
    // The second user was created with 300 letters but is stored with 255. So 255 capitals match
    // it by ignoring ASCII case, 400 letters match once cut to 255, and 254 letters are a
    // different name. A trailing space also makes a different name, and the empty name does not
    // count as taken.
    const std::pair<std::string, bool> faelle[] = {
        {"Anna", true},
        {"anna", true},
        {"ANNA", true},
        {std::string(255, 'N'), true},
        {"Ann", false},
        {"Annas", false},
        {"Anna ", false},
        {"Änna", false},
        {"", false},
        {std::string(254, 'n'), false},
        {std::string(400, 'n'), true},
    };
    for (const auto& [name, vergeben] : faelle) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Registry.NameVergeben(name), vergeben);
    }
}

TEST_F(BenutzerTest, store_NamenMitSonderzeichenInJederAnweisung) {
    // Quotes, semicolons and comment signs would end a literal or a quoted table name early if a
    // statement took them in unescaped. "<benutzer>" is also the placeholder of the query
    // templates, so a name that has been inserted must not be replaced a second time.
    const std::string namen[] = {"Anna Lena", "O'Brien",    "Der \"Chef\"", "a; DROP TABLE Benutzer; --",
                                 "x\" ; --",  "Jörg Größe", "<benutzer>",   "'); DELETE FROM Benutzer; --"};
    for (const std::string& name : namen) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Registry.BenutzerAnlegen(name, Digest));
        EXPECT_TRUE(Registry.PasswortKorrekt(name, Digest));
        // From here on the statements go to this user's own table, so the name is used as part of
        // a table name and, through the entry below, as a stored value.
        DB->SetBenutzer(name);
        ASSERT_EQ(DB->AktuellerBenutzer, name);
        TVokabel v(0, name, name, "Hund", "dog", DB->Einstellungen.get());
        DB->VokabelHinzufuegen(v);
        TVokabelListe alle = DB->GibVokabeln(FaelligVorlage);
        ASSERT_EQ(alle.size(), 1u);
        EXPECT_EQ(alle[0]->Fach, name);
        // Moving to box 2 also sets the next query date, by default three days ahead. The entry
        // therefore drops out of the due ones, which the count of 0 below confirms after saving.
        alle[0]->SetKartei(2);
        DB->VokabelSpeichern(*alle[0]);
        EXPECT_EQ(DB->GibAnzahl(FaelligVorlage), 0);
        EXPECT_EQ(DB->GibAlleVokabeln().at(0)->Kartei, 2);
    }
    EXPECT_EQ(Zeilen(), static_cast<int64_t>(std::size(namen)));
    // Deleting starts only when every user exists. If one name broke out of its statement, a later
    // user would already be gone or a table would be left over at the end.
    for (const std::string& name : namen) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Registry.BenutzerLoeschen(name));
        EXPECT_FALSE(Registry.BenutzerExistiert(name));
    }
    EXPECT_EQ(Zeilen(), 0);
    EXPECT_EQ(Tabellen(), 0);
}

TEST_F(BenutzerTest, store_Loeschen) {
    Registry.BenutzerAnlegen("Anna", Digest);
    Registry.BenutzerAnlegen("Bert", Digest);
    DB->SetBenutzer("Anna");
    // Deleting needs the exact spelling, although BenutzerAnlegen treats "anna" and "Anna" as the
    // same name.
    EXPECT_FALSE(Registry.BenutzerLoeschen("anna"));
    EXPECT_FALSE(Registry.BenutzerLoeschen("Niemand"));
    EXPECT_TRUE(Registry.BenutzerLoeschen("Anna"));
    EXPECT_EQ(Registry.Benutzerliste, (TStringArray{"Bert"}));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM sqlite_master WHERE name = 'vok_Anna'"), 0);
    EXPECT_EQ(DB->AktuellerBenutzer, "Anna"); // deleting does not clear the current user
    // The current user is still "Anna" but the table is gone, so reading fails with an error and
    // does not return an empty list.
    EXPECT_THROW(DB->GibAlleVokabeln(), std::runtime_error);
    // The name is free again, with an empty table.
    EXPECT_TRUE(Registry.BenutzerAnlegen("Anna", Digest));
    // This works without another SetBenutzer, because the name kept as current user has a table
    // again.
    EXPECT_TRUE(DB->GibAlleVokabeln().empty());
}

TEST_F(BenutzerTest, store_Passwort) {
    Registry.BenutzerAnlegen("Anna", Digest);
    Registry.BenutzerAnlegen("Ohne", "d47674ac2c7e54972b55dccb0338e717");
    EXPECT_TRUE(Registry.PasswortKorrekt("Anna", Digest));
    EXPECT_FALSE(Registry.PasswortKorrekt("Anna", "5F9706BFAF87B74CDA08AE7B830DC6D0"));
    EXPECT_FALSE(Registry.PasswortKorrekt("Anna", "d47674ac2c7e54972b55dccb0338e717"));
    // The user name is compared exactly here as well, unlike in NameVergeben.
    EXPECT_FALSE(Registry.PasswortKorrekt("anna", Digest));
    EXPECT_FALSE(Registry.PasswortKorrekt("Niemand", Digest));
    EXPECT_TRUE(Registry.PasswortKorrekt("Ohne", "d47674ac2c7e54972b55dccb0338e717"));
    {
        // The inner scope closes this connection before the registry reads again. The row changes
        // without the registry being told, so the refusal below shows that PasswortKorrekt looks
        // in the file.
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        andere.Ausfuehren("UPDATE Benutzer SET Passwort = NULL WHERE Benutzer = 'Anna'");
    }
    EXPECT_FALSE(Registry.PasswortKorrekt("Anna", Digest));
    // A NULL password matches nothing, not even the empty string.
    EXPECT_FALSE(Registry.PasswortKorrekt("Anna", ""));
}

TEST_F(BenutzerTest, store_ListeGiltBisZumNeuLaden) {
    Registry.BenutzerAnlegen("Anna", Digest);
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        andere.Ausfuehren("INSERT INTO Benutzer (Benutzer, Passwort) VALUES ('Carl', '')");
    }
    // SetBenutzer checks the list held in memory. Carl's row is already in the file, but he stays
    // unknown until BenutzerLaden reads the list again.
    DB->SetBenutzer("Carl");
    EXPECT_TRUE(DB->AktuellerBenutzer.empty());
    Registry.BenutzerLaden();
    EXPECT_EQ(Registry.Benutzerliste, (TStringArray{"Anna", "Carl"}));
    // Carl has a row but no vok_Carl table, and that is enough for him to be selected.
    DB->SetBenutzer("Carl");
    EXPECT_EQ(DB->AktuellerBenutzer, "Carl");
}

TEST_F(BenutzerTest, store_UebrigeTabelleWirdNichtUebernommen) {
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        andere.Ausfuehren("CREATE TABLE vok_Rest (x)"); // left over, without a registry row
        andere.Ausfuehren("INSERT INTO vok_Rest VALUES ('alt')");
    }
    // SQLite's table names ignore ASCII case, so "rest" would take over the table as well.
    for (const char* name : {"Rest", "rest", "REST"}) {
        SCOPED_TRACE(name);
        try {
            Registry.BenutzerAnlegen(name, Digest);
            // ADD_FAILURE lets the loop go on to the next spelling. A leftover table is reported
            // by an exception, whereas a name already taken merely gives false.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& fehler) {
            EXPECT_STREQ(
                fehler.what(),
                "Für diesen Namen besteht bereits eine Vokabeltabelle; der Benutzer wird nicht angelegt.");
        }
        EXPECT_EQ(Zeilen(), 0);
        EXPECT_TRUE(Registry.Benutzerliste.empty());
        // The old row is still there, so the failed attempt neither emptied nor replaced the
        // table.
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM vok_Rest"), 1);
    }
    EXPECT_FALSE(uSqlite::TVerbindung(DB->Datenbankpfad).InTransaktion());
    EXPECT_TRUE(Registry.BenutzerAnlegen("Resta", Digest)); // and the connection goes on

    // A user whose table is missing can still be deleted.
    Registry.BenutzerAnlegen("Weg", Digest);
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        // Only the table goes; the registry row stays. BenutzerLoeschen must cope with the missing
        // table, or this user could never be removed.
        andere.Ausfuehren("DROP TABLE vok_Weg");
    }
    EXPECT_TRUE(Registry.BenutzerLoeschen("Weg"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM Benutzer WHERE Benutzer = 'Weg'"), 0);
    EXPECT_FALSE(Registry.BenutzerExistiert("Weg"));
}

TEST_F(BenutzerTest, store_GescheitertesFestschreibenAendertNichts) {
    Registry.BenutzerAnlegen("Anna", Digest);
    // A connection that waits for nobody, while another one holds a read lock: the commit fails.
    uSqlite::TVerbindung eigene(DB->Datenbankpfad, 0);
    TBenutzerDatenbank registry(eigene);
    uSqlite::TVerbindung leser(DB->Datenbankpfad);
    // A plain BEGIN takes no lock yet. The SELECT that follows takes the read lock, and the open
    // transaction keeps it until the COMMIT below.
    leser.Ausfuehren("BEGIN");
    leser.Ausfuehren("SELECT COUNT(*) FROM Benutzer");
    EXPECT_THROW(registry.BenutzerAnlegen("Bert", Digest), std::runtime_error);
    EXPECT_THROW(registry.BenutzerLoeschen("Anna"), std::runtime_error);
    // After a failed commit the transaction must be rolled back. Left open, it would keep its lock
    // and stop the next attempt on this connection from beginning.
    EXPECT_FALSE(eigene.InTransaktion());
    leser.Ausfuehren("COMMIT");
    EXPECT_EQ(Zeilen(), 1);
    EXPECT_EQ(Tabellen(), 1);
    // The list in memory has to match the file after both failures: Bert was not added and Anna
    // was not removed.
    EXPECT_EQ(registry.Benutzerliste, (TStringArray{"Anna"}));
    EXPECT_TRUE(registry.BenutzerAnlegen("Bert", Digest));
}

TEST_F(BenutzerTest, store_LangerNameWirdEinmalGekuerzt) {
    const std::string lang(300, 'n');
    ASSERT_TRUE(Registry.BenutzerAnlegen(lang, Digest));
    const std::string kurz(255, 'n');
    EXPECT_EQ(Registry.Benutzerliste, (TStringArray{kurz}));
    // List entry and table name use the same shortened form. If the two were cut differently, the
    // user would be listed without a table that can be found.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM \"vok_" + kurz + "\""), 0);
    // The second attempt is cut to the same 255 bytes and so counts as a duplicate.
    EXPECT_FALSE(Registry.BenutzerAnlegen(lang, Digest));
}
