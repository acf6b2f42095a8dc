// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/uImportExport.h"

#include "store/uGrenzen.h"
#include "store/uSystem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

// Takes the file name and the list by value and moves them in. The headings start as copies of
// Feldnamen in a public member, so a caller can replace them before exporting.
TExporter::TExporter(std::string dateiname, bool mitSpaltennamen, const TFeldAuswahl& feldAktiv,
                     TVokabelListe vokabeln)
    : MitSpaltennamen(mitSpaltennamen), FeldAktiv(feldAktiv), Dateiname(std::move(dateiname)),
      Vokabeln(std::move(vokabeln)) {
    for (int feld = 0; feld < FeldAnzahl; ++feld)
        Spaltennamen[feld] = Feldnamen[feld];
}

// Frees the entries the constructor took over. Copying is deleted in the class, so no second
// exporter can free the same list.
TExporter::~TExporter() {
    VokabelListeFreigeben(Vokabeln);
}

// Wraps the exporter's own list as a walk, so both overloads write through the same code. An empty
// list still gives the heading row if one is asked for.
void TExporter::Exportieren() {
    Exportieren([this](const TVokabelEmpfaenger& jede) {
        for (const auto& vokabel : Vokabeln)
            jede(*vokabel);
    });
}

// The walk is driven from outside: durchlaufen calls the lambda below once per entry, and each
// call writes one complete row.
void TExporter::Exportieren(const std::function<void(const TVokabelEmpfaenger&)>& durchlaufen) {
    TCsvSchreiber schreiber(Dateiname, ';', '"');
    // Every field has its own column, so every row has the cells up to the last field written; without
    // any field there are no cells and no rows, whatever else is asked.
    int spalten = 0;
    // Finds the last active field, not the number of active ones. With only fields 0 and 3 active,
    // spalten becomes 4 and columns 1 and 2 are written as empty cells, so a column's number stays
    // its field's number, as the import's default mapping expects.
    for (int feld = 0; feld < FeldAnzahl; ++feld)
        if (FeldAktiv[feld])
            spalten = feld + 1;
    if (spalten > 0 && MitSpaltennamen) {
        for (int feld = 0; feld < spalten; ++feld)
            schreiber.ZelleSchreiben(FeldAktiv[feld] ? std::string_view(Spaltennamen[feld])
                                                     : std::string_view());
        schreiber.ZeileBeenden();
    }
    if (spalten > 0)
        durchlaufen([&](const TVokabel& vokabel) {
            for (int feld = 0; feld < spalten; ++feld)
                // A file holds dates without their time of day.
                schreiber.ZelleSchreiben(FeldAktiv[feld] ? FeldAlsText(vokabel, feld, true) : std::string());
            schreiber.ZeileBeenden();
        });
    // Must stay the last step: an exception from the walk or a cell skips it, and without it the
    // file does not take its place.
    schreiber.Abschliessen();
}

TImporter::TImporter(const TImportEinstellung& einstellung, IVokabelHinzufuegen& ziel,
                     const TCsvDokument& dokument)
    : Dokument(dokument), Einstellung(einstellung), Ziel(ziel) {}

// Runs through the rows in order and converts each one just before handing it over, so the sink
// receives entries while later rows are still unchecked.
void TImporter::Importieren(const std::function<void(double anteil)>& fortschritt) {
    // A file changed since it was read would give other rows than those shown, perhaps only from the middle.
    Dokument.DateiPruefen();
    // Rows before the first one do not exist; a negative start must not invent empty entries.
    const int anzahl = Dokument.Zeilenanzahl();
    for (int zeile = std::max(Einstellung.StartZeile, 0); zeile < anzahl; ++zeile) {
        // Goes by the row number, not by rows handled: a start at row 5000 is first reported at
        // 8192. Empty rows count too, as the test stands before they are skipped. A share of 1 is
        // never reported.
        if (fortschritt && zeile % 4096 == 0)
            fortschritt(static_cast<double>(zeile) / anzahl);
        // Spreadsheets write empty rows (";;;;;;", an empty last line): they hold no entry.
        if (Dokument.ZeileLeer(zeile))
            continue;
        const TVokabel vokabel = VokabelAusZeile(zeile);
        // Set after the conversion and before the call to the sink. Zeile() thus names the current
        // row inside VokabelHinzufuegen, and after a failed conversion still the last row handed
        // over.
        AktuelleZeile = zeile;
        Ziel.VokabelHinzufuegen(vokabel);
    }
}

// Takes each field from its column or, for NichtAusDatei, from Werte. Bekannt and Fremd have no
// counterpart in Werte, so their cells are read in any case.
TVokabel TImporter::VokabelAusZeile(int zeile) const {
    const TImportEinstellung& e = Einstellung;
    const TImportWerte& w = e.Werte;
    const auto zelle = [this, zeile](int32_t spalte) { return std::string(Dokument.Zelle(spalte, zeile)); };
    // A conversion error names its cell as the import window's boxes count: the row as "Ab Zeile:", the
    // column as "Spalte:", both from 0, so that either box can be set to the number the message names.
    const auto umrechnen = [this, zeile](int feld, int32_t spalte, auto umrechnung) {
        try {
            return umrechnung(Dokument.Zelle(spalte, zeile));
        } catch (const TDateiGeaendert&) {
            // Passed on with its own type and text, so that a caller can tell a changed file from
            // a cell that cannot be converted.
            throw;
        } catch (const std::runtime_error& fehler) {
            throw std::runtime_error("Zeile " + std::to_string(zeile) + ", Spalte " + std::to_string(spalte) +
                                     " (" + Feldnamen[feld] + "): " + fehler.what());
        }
    };
    const auto datum = [&](int feld, int32_t spalte, double wert) {
        // A fixed date is already a day number and needs neither the separator nor a conversion
        // that could fail.
        if (spalte == NichtAusDatei)
            return wert;
        return umrechnen(feld, spalte,
                         [&](std::string_view text) { return DatumAusZelle(text, e.DatumTrenner); });
    };
    // The three conversions run as separate statements because the order in which call arguments
    // are evaluated is not fixed. In a row with several bad cells the box is therefore reported
    // first, then the creation date, then the query date.
    const int32_t kartei =
        e.SpalteKartei == NichtAusDatei ? w.Kartei : umrechnen(feKartei, e.SpalteKartei, GanzzahlAusZelle);
    const double erstellt = datum(feErstellungsdatum, e.SpalteErstellungsdatum, w.Erstellungsdatum);
    const double abfrage = datum(feAbfragedatum, e.SpalteAbfragedatum, w.Abfragedatum);
    return TVokabel(0, e.SpalteFach == NichtAusDatei ? w.Fach : zelle(e.SpalteFach),
                    e.SpalteKategorie == NichtAusDatei ? w.Kategorie : zelle(e.SpalteKategorie),
                    zelle(e.SpalteBekannt), zelle(e.SpalteFremd), kartei, erstellt, abfrage, nullptr);
}

std::optional<std::array<int32_t, FeldAnzahl>> SpaltenAusNamenszeile(const TCsvDokument& dokument) {
    std::array<int32_t, FeldAnzahl> spalten;
    spalten.fill(NichtAusDatei);
    bool benannt = false, namenszeile = true;
    int spalte = 0;
    dokument.ZellenDurchgehen(0, [&](std::string_view name) {
        // Counted before the test for an empty name, so unnamed columns keep their place: a row of
        // an empty cell and "Kartei" maps feKartei to column 1.
        const int hier = spalte++;
        if (name.empty())
            return true;
        const auto* feld = std::find(Feldnamen.begin(), Feldnamen.end(), name);
        // The comparison is exact, including case and blanks. A field whose column is already set
        // means the name occurs twice, which rules the row out as well.
        namenszeile = feld != Feldnamen.end() && spalten[feld - Feldnamen.begin()] == NichtAusDatei;
        if (namenszeile)
            spalten[feld - Feldnamen.begin()] = hier;
        benannt = true;
        // False ends the walk. The result relies on that, since a later matching cell would set
        // namenszeile back to true.
        return namenszeile;
    });
    if (!benannt || !namenszeile)
        return std::nullopt;
    return spalten;
}

namespace {

// Tries the separator on a sample of rows, with the same conversion the import uses. An empty date
// cell or an impossible date therefore counts as unreadable, just like a wrong separator. Without
// any row to test the answer is true.
bool DatenLesbar(const TCsvDokument& dokument, const TImportEinstellung& e, char trenner) {
    int geprueft = 0;
    for (int zeile = std::max(e.StartZeile, 0);
         zeile < dokument.Zeilenanzahl() && geprueft < uGrenzen::DatumsProbeZeilen; ++zeile) {
        if (dokument.ZeileLeer(zeile))
            continue;
        // Only rows with content use up the sample; empty ones are passed over as in the import.
        ++geprueft;
        for (const int32_t spalte : {e.SpalteErstellungsdatum, e.SpalteAbfragedatum}) {
            if (spalte == NichtAusDatei)
                continue;
            try {
                DatumAusZelle(dokument.Zelle(spalte, zeile), trenner);
            } catch (const std::runtime_error&) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::optional<char> PassenderDatumTrenner(const TCsvDokument& dokument, const TImportEinstellung& e) {
    if (e.SpalteErstellungsdatum == NichtAusDatei && e.SpalteAbfragedatum == NichtAusDatei)
        return std::nullopt;
    if (DatenLesbar(dokument, e, e.DatumTrenner))
        return std::nullopt;
    std::optional<char> passend;
    // With "-" set and cells like "06.03.2024" in a day-month-year locale, only "." reads them and
    // is returned. A second separator that fits makes the choice ambiguous, and nothing is
    // suggested.
    for (const char trenner : {'.', '-', '/'}) {
        if (trenner == e.DatumTrenner || !DatenLesbar(dokument, e, trenner))
            continue;
        if (passend)
            return std::nullopt;
        passend = trenner;
    }
    return passend;
}

namespace {

std::runtime_error KeineGanzzahl(std::string_view zelle) {
    return std::runtime_error("\"" + std::string(zelle) + "\" is an invalid integer");
}

// Letters count on from 10 regardless of the base, and the caller compares with its base: "g"
// gives 16 and is refused even in base 16. Any other character gives the largest int, which no
// base accepts.
int Ziffernwert(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return std::numeric_limits<int>::max();
}

} // namespace

int32_t GanzzahlAusZelle(std::string_view zelle) {
    // The limit applies to the whole cell, including leading blanks, sign and zeros.
    if (zelle.size() > uGrenzen::MaxGanzzahlZellenBytes)
        throw KeineGanzzahl(zelle);
    std::size_t pos = 0;
    const std::size_t n = zelle.size();
    while (pos < n && (zelle[pos] == ' ' || zelle[pos] == '\t'))
        ++pos;
    // The sign stands before the base prefix: "-$10" gives -16.
    bool negativ = false;
    if (pos < n && (zelle[pos] == '+' || zelle[pos] == '-'))
        negativ = zelle[pos++] == '-';
    int basis = 10;
    if (pos < n && (zelle[pos] == '$' || zelle[pos] == 'x' || zelle[pos] == 'X')) {
        basis = 16;
        ++pos;
    } else if (pos + 1 < n && zelle[pos] == '0' && (zelle[pos + 1] == 'x' || zelle[pos + 1] == 'X')) {
        basis = 16;
        pos += 2;
    } else if (pos < n && zelle[pos] == '%') {
        basis = 2;
        ++pos;
    } else if (pos < n && zelle[pos] == '&') {
        basis = 8;
        ++pos;
    }
    // Catches an empty cell, one of blanks only, a lone sign and a prefix without digits such as
    // "0x". A single "0" is not taken for a prefix and stays a decimal digit.
    if (pos >= n)
        throw KeineGanzzahl(zelle);
    // Accumulated as a magnitude; the negative side reaches one further than the positive.
    const int64_t grenze = negativ ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t betrag = 0;
    for (; pos < n; ++pos) {
        // Blanks are only skipped at the front, so "5 " and "- 5" are refused here.
        const int ziffer = Ziffernwert(zelle[pos]);
        if (ziffer >= basis)
            throw KeineGanzzahl(zelle);
        betrag = betrag * basis + ziffer;
        // Tested after every digit, so betrag is at most 2^31 before the next multiplication and
        // cannot overflow 64 bits, however many digits follow.
        if (betrag > grenze)
            throw KeineGanzzahl(zelle);
    }
    return static_cast<int32_t>(negativ ? -betrag : betrag);
}

namespace {

std::runtime_error KeinDatumsformat(std::string_view zelle) {
    return std::runtime_error("\"" + std::string(zelle) + "\" is not a valid date format");
}

// Where day (T), month (M) and year (J) stand in the locale's order: 0, 1 or 2.
struct TDatumsStellen {
    int Tag = 0, Monat = 1, Jahr = 2;
};

// Turns the locale's order into indexes for the groups of a cell: "JMT" gives Jahr 0, Monat 1, Tag
// 2. A letter that does not occur leaves its default place.
TDatumsStellen StellenAusFormat() {
    TDatumsStellen stellen;
    const std::string& reihenfolge = uSystem::KurzesDatumsformat().Reihenfolge;
    for (int i = 0; i < static_cast<int>(reihenfolge.size()) && i < 3; ++i) {
        if (reihenfolge[i] == 'T')
            stellen.Tag = i;
        else if (reihenfolge[i] == 'M')
            stellen.Monat = i;
        else if (reihenfolge[i] == 'J')
            stellen.Jahr = i;
    }
    return stellen;
}

// The numbers of a cell in the order they stand there. Stellen holds how many digits each was
// written with, which Wert alone no longer shows: "24" and "0024" are both 24.
struct TDatumsGruppen {
    int Anzahl = 0;
    int Wert[3] = {0, 0, 0};
    int Stellen[3] = {0, 0, 0};
};

// Splits without knowing which number is the day. "06.03.2024" with "." gives the values 6, 3,
// 2024 and the digit counts 2, 2, 4.
TDatumsGruppen GruppenLesen(std::string_view zelle, char trenner) {
    TDatumsGruppen gruppen;
    std::string ziffern;
    int stellen = 0;
    for (std::size_t i = 0; i < zelle.size(); ++i) {
        const char c = zelle[i];
        const bool istZiffer = c >= '0' && c <= '9';
        if (istZiffer) {
            ++stellen;
            // At most four digits go into the value, which keeps std::stoi within range; stellen
            // counts them all.
            if (ziffern.size() < 4)
                ziffern += c;
        }
        if (c == ' ' && trenner != ' ')
            continue;
        // A group closes at a separator or at a digit that ends the cell. A trailing separator
        // thus opens no new group: "06.03." has two.
        if (c == trenner || (istZiffer && i + 1 == zelle.size())) {
            // Refuses a fourth group and a separator with no digits before it, as in "06..2024".
            if (gruppen.Anzahl == 3 || ziffern.empty())
                throw KeinDatumsformat(zelle);
            gruppen.Wert[gruppen.Anzahl] = std::stoi(ziffern);
            gruppen.Stellen[gruppen.Anzahl] = stellen;
            ++gruppen.Anzahl;
            ziffern.clear();
            stellen = 0;
        } else if (!istZiffer) {
            throw KeinDatumsformat(zelle);
        }
    }
    return gruppen;
}

} // namespace

double DatumAusZelle(std::string_view zelle, char trenner) {
    if (zelle.empty())
        throw KeinDatumsformat(zelle);
    const TDatumsGruppen gruppen = GruppenLesen(zelle, trenner);
    int heuteJahr = 0;
    unsigned heuteMonat = 0, heuteTag = 0;
    uSystem::Kalenderdatum(uSystem::Heute(), heuteJahr, heuteMonat, heuteTag);
    int jahr = heuteJahr, monat = static_cast<int>(heuteMonat), tag = 0;
    const TDatumsStellen s = StellenAusFormat();
    if (gruppen.Anzahl == 3) {
        tag = gruppen.Wert[s.Tag];
        monat = gruppen.Wert[s.Monat];
        jahr = gruppen.Wert[s.Jahr];
        // Only a year written with one or two digits goes through the two-digit rule; "0024" stays
        // the year 24.
        if (jahr < 100 && gruppen.Stellen[s.Jahr] <= 2)
            jahr = uSystem::ZweistelligesJahr(jahr, heuteJahr);
    } else if (gruppen.Anzahl == 2) {
        // Without a year only the order of day and month to each other counts: under "JMT" the
        // cell "03-06" is 6 March.
        const bool tagZuerst = s.Tag < s.Monat;
        tag = gruppen.Wert[tagZuerst ? 0 : 1];
        monat = gruppen.Wert[tagZuerst ? 1 : 0];
    } else if (gruppen.Anzahl == 1) {
        // A single number is a day of the current month, so "31" fails in a month of 30 days. A
        // cell without any group leaves tag at 0, which is no calendar day.
        tag = gruppen.Wert[0];
    }
    // A negative day or month turns into a huge unsigned one, which the calendar test refuses as well.
    if (jahr < 1 || jahr > 9999 ||
        !uSystem::GueltigesDatum(jahr, static_cast<unsigned>(monat), static_cast<unsigned>(tag)))
        throw std::runtime_error("Invalid date");
    return uSystem::TagesNummer(jahr, static_cast<unsigned>(monat), static_cast<unsigned>(tag));
}
