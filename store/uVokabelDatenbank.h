// The one database object of a program run: opens vokabeln.db, keeps the current user, runs query
// templates, turns rows into entries, adds entries and writes them back.
#pragma once

#include "store/uSqlite.h"
#include "store/uVokabeln.h"

#include <cstdint>
#include <memory>
#include <string>

class TBenutzerDatenbank;

// The sink through which the importer feeds the database or the preview. Never owns what it is given.
class IVokabelHinzufuegen {
public:
    virtual ~IVokabelHinzufuegen() = default;
    virtual void VokabelHinzufuegen(const TVokabel& vokabel) = 0;
};

inline constexpr const char* FaelligVorlage =
    "SELECT * FROM <benutzer> WHERE Abfragedatum <= <datumStr> AND Kartei < 6";

class TVokabelDatenbank : public IVokabelHinzufuegen {
public:
    // Opens or creates Speicherpfad + "vokabeln.db" and the table Benutzer; owns the settings from now on.
    // A statement that meets the other program's lock waits up to wartezeitMs for it before it fails.
    explicit TVokabelDatenbank(std::unique_ptr<TEinstellungen> einstellungen,
                               int wartezeitMs = uSqlite::StandardWartezeitMs);
    ~TVokabelDatenbank() override;
    TVokabelDatenbank(const TVokabelDatenbank&) = delete;
    TVokabelDatenbank& operator=(const TVokabelDatenbank&) = delete;

    std::unique_ptr<TEinstellungen> Einstellungen;
    std::string Datenbankpfad;
    std::string AktuellerBenutzer;

    void SetBenutzer(const std::string& name);
    TVokabelListe GibVokabeln(const std::string& vorlage);
    TVokabelListe GibAlleVokabeln();
    // The number of rows a template selects, counted by the database (same placeholders as GibVokabeln).
    int64_t GibAnzahl(const std::string& vorlage);
    void VokabelHinzufuegen(const TVokabel& vokabel) override;
    void VokabelSpeichern(const TVokabel& vokabel);
    TBenutzerDatenbank& Benutzerdatenbank();

    // Groups many writes into one transaction: between the two calls the writes are not committed one by
    // one; TransaktionBeenden commits what was written (also after an error).
    void TransaktionBeginnen();
    void TransaktionBeenden();

    std::string BenutzerEinsetzen(const std::string& vorlage) const;

private:
    struct TSchreibAnweisungen;

    std::unique_ptr<uSqlite::TVerbindung> Verbindung;
    std::unique_ptr<TBenutzerDatenbank> Registry;
    // The prepared INSERT and UPDATE of the current user's table, made anew when the user changes.
    std::unique_ptr<TSchreibAnweisungen> Schreiben;
    std::size_t LetzteAnzahl = 0; // size of the last result, to reserve the next list
    bool InSammelTransaktion = false;
    void Festschreiben();
    TSchreibAnweisungen& SchreibAnweisungen();
    TVokabelListe VokabelnLesen(const std::string& vorlage);
};

// Texts longer than this are stored cut (at the last whole UTF-8 character within it).
inline constexpr std::size_t MaxTextBytes = 255;
std::string TextKuerzen(const std::string& text);
// The length TextKuerzen keeps, without copying.
std::size_t GekuerzteLaenge(const std::string& text);
