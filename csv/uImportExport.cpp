#include "csv/uImportExport.h"

#include "store/uSystem.h"

#include <limits>
#include <stdexcept>

TExporter::TExporter(std::string dateiname, bool mitSpaltennamen, const TFeldAuswahl& feldAktiv,
                     TVokabelListe vokabeln)
    : MitSpaltennamen(mitSpaltennamen), FeldAktiv(feldAktiv), Dateiname(std::move(dateiname)),
      Vokabeln(std::move(vokabeln)) {
    for (int feld = 0; feld < FeldAnzahl; ++feld)
        Spaltennamen[feld] = Feldnamen[feld];
}

TExporter::~TExporter() {
    VokabelListeFreigeben(Vokabeln);
}

TCsvDokument TExporter::Dokument() const {
    TCsvDokument dokument(';', '"');
    int zeile = 0;
    if (MitSpaltennamen) {
        for (int feld = 0; feld < FeldAnzahl; ++feld)
            if (FeldAktiv[feld])
                dokument.SetZelle(feld, zeile, Spaltennamen[feld]);
        zeile = 1;
    }
    for (const auto& vokabel : Vokabeln) {
        for (int feld = 0; feld < FeldAnzahl; ++feld)
            if (FeldAktiv[feld])
                // A file holds dates without their time of day.
                dokument.SetZelle(feld, zeile, FeldAlsText(*vokabel, feld, true));
        ++zeile;
    }
    return dokument;
}

void TExporter::Exportieren() {
    Dokument().Speichern(Dateiname);
}

TImporter::TImporter(const TImportEinstellung& einstellung, IVokabelHinzufuegen& ziel,
                     const TCsvDokument& dokument)
    : Dokument(dokument), Einstellung(einstellung), Ziel(ziel) {}

void TImporter::Importieren() {
    const TImportEinstellung& e = Einstellung;
    const TImportWerte& w = e.Werte;
    const auto zelle = [this](int32_t spalte, int zeile) -> const std::string& {
        return Dokument.Zelle(spalte, zeile);
    };
    // Rows before the first one do not exist; a negative start must not invent empty entries.
    for (int zeile = std::max(e.StartZeile, 0); zeile < Dokument.Zeilenanzahl(); ++zeile) {
        const int32_t kartei =
            e.SpalteKartei == NichtAusDatei ? w.Kartei : GanzzahlAusZelle(zelle(e.SpalteKartei, zeile));
        const double erstellt = e.SpalteErstellungsdatum == NichtAusDatei
                                    ? w.Erstellungsdatum
                                    : DatumAusZelle(zelle(e.SpalteErstellungsdatum, zeile), e.DatumTrenner);
        const double abfrage = e.SpalteAbfragedatum == NichtAusDatei
                                   ? w.Abfragedatum
                                   : DatumAusZelle(zelle(e.SpalteAbfragedatum, zeile), e.DatumTrenner);
        const TVokabel vokabel(
            0, e.SpalteFach == NichtAusDatei ? w.Fach : zelle(e.SpalteFach, zeile),
            e.SpalteKategorie == NichtAusDatei ? w.Kategorie : zelle(e.SpalteKategorie, zeile),
            zelle(e.SpalteBekannt, zeile), zelle(e.SpalteFremd, zeile), kartei, erstellt, abfrage, nullptr);
        Ziel.VokabelHinzufuegen(vokabel);
    }
}

namespace {

std::runtime_error KeineGanzzahl(const std::string& zelle) {
    return std::runtime_error("\"" + zelle + "\" is an invalid integer");
}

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

int32_t GanzzahlAusZelle(const std::string& zelle) {
    if (zelle.size() >= 256)
        throw KeineGanzzahl(zelle);
    std::size_t pos = 0;
    const std::size_t n = zelle.size();
    while (pos < n && (zelle[pos] == ' ' || zelle[pos] == '\t'))
        ++pos;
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
    if (pos >= n)
        throw KeineGanzzahl(zelle);
    // Accumulated as a magnitude; the negative side reaches one further than the positive.
    const int64_t grenze = negativ ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t betrag = 0;
    for (; pos < n; ++pos) {
        const int ziffer = Ziffernwert(zelle[pos]);
        if (ziffer >= basis)
            throw KeineGanzzahl(zelle);
        betrag = betrag * basis + ziffer;
        if (betrag > grenze)
            throw KeineGanzzahl(zelle);
    }
    return static_cast<int32_t>(negativ ? -betrag : betrag);
}

namespace {

std::runtime_error KeinDatumsformat(const std::string& zelle) {
    return std::runtime_error("\"" + zelle + "\" is not a valid date format");
}

// Where day (T), month (M) and year (J) stand in the locale's order: 0, 1 or 2.
struct TDatumsStellen {
    int Tag = 0, Monat = 1, Jahr = 2;
};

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

struct TDatumsGruppen {
    int Anzahl = 0;
    int Wert[3] = {0, 0, 0};
    int Stellen[3] = {0, 0, 0};
};

TDatumsGruppen GruppenLesen(const std::string& zelle, char trenner) {
    TDatumsGruppen gruppen;
    std::string ziffern;
    int stellen = 0;
    for (std::size_t i = 0; i < zelle.size(); ++i) {
        const char c = zelle[i];
        const bool istZiffer = c >= '0' && c <= '9';
        if (istZiffer) {
            ++stellen;
            if (ziffern.size() < 4)
                ziffern += c;
        }
        if (c == ' ' && trenner != ' ')
            continue;
        if (c == trenner || (istZiffer && i + 1 == zelle.size())) {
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

double DatumAusZelle(const std::string& zelle, char trenner) {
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
        if (jahr < 100 && gruppen.Stellen[s.Jahr] <= 2)
            jahr = uSystem::ZweistelligesJahr(jahr, heuteJahr);
    } else if (gruppen.Anzahl == 2) {
        const bool tagZuerst = s.Tag < s.Monat;
        tag = gruppen.Wert[tagZuerst ? 0 : 1];
        monat = gruppen.Wert[tagZuerst ? 1 : 0];
    } else if (gruppen.Anzahl == 1) {
        tag = gruppen.Wert[0];
    }
    // A negative day or month turns into a huge unsigned one, which the calendar test refuses as well.
    if (jahr < 1 || jahr > 9999 ||
        !uSystem::GueltigesDatum(jahr, static_cast<unsigned>(monat), static_cast<unsigned>(tag)))
        throw std::runtime_error("Invalid date");
    return uSystem::TagesNummer(jahr, static_cast<unsigned>(monat), static_cast<unsigned>(tag));
}
