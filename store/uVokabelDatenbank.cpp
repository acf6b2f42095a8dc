#include "store/uVokabelDatenbank.h"

#include "store/uBenutzer.h"
#include "store/uProtokoll.h"
#include "store/uSqlite.h"
#include "store/uSystem.h"

#include <array>
#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace {

constexpr const char* KeinBenutzer = "Es ist kein Benutzer angegeben!";

// The key and the seven fields of a user's table, found once per statement.
struct TSpalten {
    int VokNr;
    std::array<int, FeldAnzahl> Feld{};
    explicit TSpalten(const uSqlite::TAnweisung& a) : VokNr(a.Spalte("VokNr")) {
        for (int feld = 0; feld < FeldAnzahl; ++feld)
            Feld[feld] = a.Spalte(Feldnamen[feld]);
    }
};

// Binds the seven written fields as parameters 1 to 7, texts cut to the column limit.
void FelderBinden(uSqlite::TAnweisung& anweisung, const TVokabel& vokabel) {
    for (int feld = 0; feld < FeldAnzahl; ++feld) {
        const TFeldWert wert = FeldWert(vokabel, feld);
        if (const auto* text = std::get_if<std::string_view>(&wert))
            anweisung.Binden(feld + 1, text->substr(0, GekuerzteLaenge(*text)));
        else if (const auto* kartei = std::get_if<int32_t>(&wert))
            anweisung.Binden(feld + 1, static_cast<int64_t>(*kartei));
        else
            anweisung.Binden(feld + 1, std::get<double>(wert));
    }
}

// A template for the outer SELECT must not end in a semicolon.
std::string OhneSchluss(std::string sql) {
    while (!sql.empty() && (sql.back() == ';' || sql.back() == ' ' || sql.back() == '\t' ||
                            sql.back() == '\n' || sql.back() == '\r'))
        sql.pop_back();
    return sql;
}

} // namespace

struct TVokabelDatenbank::TSchreibAnweisungen {
    std::string Benutzer;
    uSqlite::TAnweisung Einfuegen;
    uSqlite::TAnweisung Speichern;
};

TVokabelDatenbank::TVokabelDatenbank(std::unique_ptr<TEinstellungen> einstellungen, int wartezeitMs)
    : Einstellungen(std::move(einstellungen)) {
    if (!Einstellungen)
        throw std::invalid_argument("TVokabelDatenbank ohne Einstellungen");
    Datenbankpfad = Einstellungen->Speicherpfad + "vokabeln.db";
    // SQLite would make a missing file readable for everyone; in the per-user folder it is made beforehand
    // for its owner alone (an empty file is an empty database, and SQLite gives its journal the same
    // mode). A file that exists keeps its mode.
    if (Einstellungen->ImBenutzerOrdner()) {
        const int datei = open(Datenbankpfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               NurBesitzerRechte);
        if (datei >= 0)
            close(datei);
    }
    Verbindung = std::make_unique<uSqlite::TVerbindung>(Datenbankpfad, wartezeitMs);
    Registry = std::make_unique<TBenutzerDatenbank>(*Verbindung);
}

// Nothing is pending here: every single write commits itself, and a group commits when its guard ends. The
// members go in reverse order, the statements before the connection they run on.
TVokabelDatenbank::~TVokabelDatenbank() = default;

void TVokabelDatenbank::SetBenutzer(const std::string& name) {
    AktuellerBenutzer = Registry->BenutzerExistiert(name) ? name : std::string();
}

std::string TVokabelDatenbank::BenutzerEinsetzen(const std::string& vorlage) const {
    if (AktuellerBenutzer.empty())
        throw std::runtime_error(KeinBenutzer);
    return PlatzhalterErsetzen(vorlage, "<benutzer>",
                               SqlBezeichner(TBenutzerDatenbank::TabellenName(AktuellerBenutzer)));
}

void TVokabelDatenbank::ZeilenLesen(const std::string& vorlage,
                                    const std::function<void(TVokabel& vokabel)>& jede) {
    uSqlite::TAnweisung abfrage(*Verbindung, BenutzerEinsetzen(vorlage));
    const TSpalten spalten(abfrage);
    TEinstellungen* einstellungen = Einstellungen.get();
    const auto& s = spalten.Feld;
    while (abfrage.Schritt()) {
        TVokabel vokabel(static_cast<int32_t>(abfrage.Ganzzahl(spalten.VokNr)), abfrage.Text(s[feFach]),
                         abfrage.Text(s[feKategorie]), abfrage.Text(s[feBekannt]), abfrage.Text(s[feFremd]),
                         static_cast<int32_t>(abfrage.Ganzzahl(s[feKartei])),
                         abfrage.Zahl(s[feErstellungsdatum]), abfrage.Zahl(s[feAbfragedatum]), einstellungen);
        jede(vokabel);
    }
    abfrage.Zuruecksetzen();
}

TVokabelListe TVokabelDatenbank::VokabelnLesen(const std::string& vorlage) {
    TVokabelListe liste;
    liste.reserve(LetzteAnzahl);
    ZeilenLesen(vorlage,
                [&](TVokabel& vokabel) { liste.push_back(std::make_unique<TVokabel>(std::move(vokabel))); });
    LetzteAnzahl = liste.size();
    if (liste.capacity() > 2 * liste.size() + 16)
        liste.shrink_to_fit();
    return liste;
}

TVokabelListe TVokabelDatenbank::GibVokabeln(const std::string& vorlage) {
    return VokabelnLesen(DatumEinsetzen(vorlage));
}

TVokabelListe TVokabelDatenbank::GibAlleVokabeln() {
    return VokabelnLesen("SELECT * FROM <benutzer>");
}

void TVokabelDatenbank::VokabelnDurchlaufen(const std::string& vorlage, const TVokabelEmpfaenger& jede) {
    ZeilenLesen(DatumEinsetzen(vorlage), [&](TVokabel& vokabel) { jede(vokabel); });
}

int64_t TVokabelDatenbank::GibAnzahl(const std::string& vorlage) {
    const std::string sql = OhneSchluss(BenutzerEinsetzen(DatumEinsetzen(vorlage)));
    uSqlite::TAnweisung abfrage(*Verbindung, "SELECT COUNT(*) FROM (" + sql + ")");
    const int64_t anzahl = abfrage.Schritt() ? abfrage.Ganzzahl(0) : 0;
    abfrage.Zuruecksetzen();
    return anzahl;
}

TVokabelDatenbank::TSchreibAnweisungen& TVokabelDatenbank::SchreibAnweisungen() {
    if (AktuellerBenutzer.empty())
        throw std::runtime_error(KeinBenutzer);
    if (!Schreiben || Schreiben->Benutzer != AktuellerBenutzer) {
        Schreiben.reset();
        const std::string tabelle = SqlBezeichner(TBenutzerDatenbank::TabellenName(AktuellerBenutzer));
        std::string namen, werte, setzen;
        for (const char* feld : Feldnamen) {
            const char* komma = namen.empty() ? "" : ", ";
            namen += komma + SqlBezeichner(feld);
            werte += komma + std::string("?");
            setzen += komma + SqlBezeichner(feld) + " = ?";
        }
        uSqlite::TAnweisung einfuegen(*Verbindung,
                                      "INSERT INTO " + tabelle + " (" + namen + ") VALUES (" + werte + ")");
        uSqlite::TAnweisung speichern(*Verbindung, "UPDATE " + tabelle + " SET " + setzen + " WHERE " +
                                                       SqlBezeichner("VokNr") + " = ?");
        Schreiben.reset(
            new TSchreibAnweisungen{AktuellerBenutzer, std::move(einfuegen), std::move(speichern)});
    }
    return *Schreiben;
}

void TVokabelDatenbank::VokabelHinzufuegen(const TVokabel& vokabel) {
    uSqlite::TAnweisung& einfuegen = SchreibAnweisungen().Einfuegen;
    FelderBinden(einfuegen, vokabel);
    einfuegen.Ausfuehren();
}

void TVokabelDatenbank::VokabelSpeichern(const TVokabel& vokabel) {
    uSqlite::TAnweisung& speichern = SchreibAnweisungen().Speichern;
    FelderBinden(speichern, vokabel);
    speichern.Binden(FeldAnzahl + 1, static_cast<int64_t>(vokabel.VokNr)); // WHERE VokNr = ?
    speichern.Ausfuehren();
}

void TVokabelDatenbank::UrteilSpeichern(const TVokabel& vokabel, const TUrteil& urteil) {
    const int64_t benutzerID = Registry->BenutzerID(AktuellerBenutzer);
    uSqlite::TSicherungspunkt urteilen(*Verbindung, "urteil");
    uLernverlauf::VerlaufAnlegen(*Verbindung);
    VokabelSpeichern(vokabel);
    uLernverlauf::UrteilEintragen(*Verbindung, benutzerID, vokabel, urteil, uSystem::Jetzt());
    urteilen.Festschreiben();
}

TLernverlauf TVokabelDatenbank::GibLernverlauf() {
    const std::string tabelle = TBenutzerDatenbank::TabellenName(AktuellerBenutzer);
    if (AktuellerBenutzer.empty())
        throw std::runtime_error(KeinBenutzer);
    uLernverlauf::KarteiIndexAnlegen(*Verbindung, tabelle);
    return uLernverlauf::Lesen(*Verbindung, tabelle, Registry->BenutzerID(AktuellerBenutzer),
                               uSystem::Heute());
}

TBenutzerDatenbank& TVokabelDatenbank::Benutzerdatenbank() {
    return *Registry;
}

TSchreibGruppe::TSchreibGruppe(TVokabelDatenbank& datenbank) : Datenbank(nullptr) {
    if (datenbank.InSchreibGruppe)
        return;
    datenbank.Verbindung->Ausfuehren("BEGIN");
    datenbank.InSchreibGruppe = true;
    Datenbank = &datenbank;
}

TSchreibGruppe::~TSchreibGruppe() {
    try {
        Abschliessen();
    } catch (const std::exception& fehler) {
        // A destructor cannot report, and the error that ended the group early is on its way already.
        uProtokoll::Schreiben(std::string("Schreibgruppe zurückgenommen: ") + fehler.what());
    }
}

void TSchreibGruppe::Abschliessen() {
    if (!Datenbank)
        return;
    TVokabelDatenbank& datenbank = *std::exchange(Datenbank, nullptr);
    datenbank.InSchreibGruppe = false;
    uSqlite::TVerbindung& verbindung = *datenbank.Verbindung;
    // A failed write may have made SQLite take the transaction back already (disk full, I/O error); the
    // writes after it then committed themselves.
    if (!verbindung.InTransaktion())
        return;
    try {
        verbindung.Ausfuehren("COMMIT");
    } catch (...) {
        // A commit that fails (still locked after the busy timeout, disk full) must not leave the writes
        // pending: the next write would commit them unasked, and a second try would store them twice.
        // They are taken back, and the error says that nothing of the group was stored.
        if (verbindung.InTransaktion())
            verbindung.Ausfuehren("ROLLBACK");
        throw;
    }
}
