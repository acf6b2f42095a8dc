// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uUtils.h"

#include "store/uIniDatei.h"
#include "store/uProtokoll.h"
#include "store/uSystem.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace {

constexpr std::array<int32_t, KarteiAnzahl> VorgabeAbstaende{0, 3, 10, 30, 90, 0};
constexpr const char* AbschnittAllgemein = "Allgemein";
constexpr const char* AbschnittKarteien = "Karteien";
constexpr const char* AbschnittAbfrage = "Abfrage";

TRichtung RichtungAusZahl(int32_t zahl) {
    return zahl == 1 ? TRichtung::FremdBekannt : zahl == 2 ? TRichtung::Gemischt : TRichtung::BekanntFremd;
}

// The folder of the file, ending with exactly one '/'.
std::string OrdnerVon(const std::string& dateipfad) {
    std::string ordner = std::filesystem::path(dateipfad).parent_path().string();
    while (!ordner.empty() && ordner.back() == '/')
        ordner.pop_back();
    return ordner + "/";
}

std::string BenutzerSpeicherpfad() {
    return uSystem::BenutzerDatenOrdner() + "/Lernquirl/";
}

bool DateiExistiert(const std::string& pfad) {
    std::error_code fehler;
    return std::filesystem::exists(pfad, fehler);
}

} // namespace

TEinstellungen::TEinstellungen(std::string programmpfad) : Programmpfad(std::move(programmpfad)) {}

void TEinstellungen::Laden() {
    // What a caller holds when a settings file is refused below.
    SpeicherOrt = 0;
    KarteiAbstaende = VorgabeAbstaende;
    Richtung = TRichtung::BekanntFremd;
    Teilantworten = false;
    Bekannt = {};
    std::string datei = OrdnerVon(Programmpfad) + EinstellungsDateiName;
    if (!DateiExistiert(datei)) {
        SpeicherOrt = 0;
        SpeicherpfadErmitteln();
        datei = Speicherpfad + EinstellungsDateiName;
    }
    const std::string ortsDatei = datei;
    if (DateiExistiert(datei))
        SpeicherOrt =
            TIniDatei::AusDatei(datei).GanzzahlLesen(AbschnittAllgemein, "SpeicherOrt", 0) != 0 ? 1 : 0;
    else
        SpeicherOrt = 0;
    SpeicherpfadErmitteln();

    datei = Speicherpfad + EinstellungsDateiName;
    Bekannt.Datei = datei;
    const bool vorhanden = DateiExistiert(datei);
    if (vorhanden) {
        const TIniDatei ini = TIniDatei::AusDatei(datei);
        for (int kartei = 1; kartei <= KarteiAnzahl; ++kartei)
            KarteiAbstaende[kartei - 1] =
                ini.GanzzahlLesen(AbschnittKarteien, std::to_string(kartei), VorgabeAbstaende[kartei - 1]);
        Richtung = RichtungAusZahl(ini.GanzzahlLesen(AbschnittAbfrage, "Richtung", 0));
        Teilantworten = ini.GanzzahlLesen(AbschnittAbfrage, "Teilantworten", 0) != 0;
        if (ortsDatei == datei)
            Bekannt.SpeicherOrt = SpeicherOrt;
        // A developer switches the trace on in the file; the program never writes this key itself.
        if (ini.GanzzahlLesen("Diagnose", "Protokoll", 0) != 0)
            uProtokoll::AufStandardfehler();
    }
    std::copy(KarteiAbstaende.begin(), KarteiAbstaende.end(), Bekannt.KarteiAbstaende.begin());
    Bekannt.Richtung = static_cast<int32_t>(Richtung);
    Bekannt.Teilantworten = Teilantworten ? 1 : 0;
    // The location read above is kept and written with the defaults: were 0 written into the program
    // folder, the next start would look in the per-user folder and this run's data would seem lost.
    if (!vorhanden)
        Speichern();
}

void TEinstellungen::Speichern() {
    const std::string datei = Speicherpfad + EinstellungsDateiName;
    const bool bekannteDatei = Bekannt.Datei == datei;
    // A value that this program did not change keeps what the file holds now, read under the lock that
    // another program's write takes as well; a value that it holds no integer for gets this program's.
    const auto wert = [bekannteDatei](const TIniDatei& ini, const char* abschnitt,
                                      const std::string& schluessel, std::optional<int32_t> bekannt,
                                      int32_t eigener) {
        if (!bekannteDatei || bekannt != eigener)
            return eigener;
        return ini.GanzzahlLesen(abschnitt, schluessel).value_or(eigener);
    };
    TIniDatei::Aendern(datei, ImBenutzerOrdner() ? NurBesitzerRechte : 0666, [&](TIniDatei& ini) {
        const int32_t ort =
            wert(ini, AbschnittAllgemein, "SpeicherOrt", Bekannt.SpeicherOrt, SpeicherOrtWert());
        ini.Schreiben(AbschnittAllgemein, "SpeicherOrt", ort != 0 ? "1" : "0");
        for (int kartei = 1; kartei <= KarteiAnzahl; ++kartei) {
            const std::string schluessel = std::to_string(kartei);
            ini.Schreiben(
                AbschnittKarteien, schluessel,
                std::to_string(wert(ini, AbschnittKarteien, schluessel, Bekannt.KarteiAbstaende[kartei - 1],
                                    KarteiAbstaende[kartei - 1])));
        }
        // A file that never had the section gets it only for a choice other than the default, so that it
        // stays as it was for whoever never chose.
        const auto abfrage = [&](const char* schluessel, std::optional<int32_t> bekannt, int32_t eigener) {
            const int32_t neu = wert(ini, AbschnittAbfrage, schluessel, bekannt, eigener);
            if (neu != 0 || ini.Lesen(AbschnittAbfrage, schluessel))
                ini.Schreiben(AbschnittAbfrage, schluessel, std::to_string(neu));
        };
        abfrage("Richtung", Bekannt.Richtung, static_cast<int32_t>(Richtung));
        abfrage("Teilantworten", Bekannt.Teilantworten, Teilantworten ? 1 : 0);
    });
    Bekannt.Datei = datei;
    Bekannt.SpeicherOrt = SpeicherOrtWert();
    std::copy(KarteiAbstaende.begin(), KarteiAbstaende.end(), Bekannt.KarteiAbstaende.begin());
    Bekannt.Richtung = static_cast<int32_t>(Richtung);
    Bekannt.Teilantworten = Teilantworten ? 1 : 0;
}

void TEinstellungen::SpeicherpfadErmitteln() {
    if (SpeicherOrt == 1) {
        Speicherpfad = OrdnerVon(Programmpfad);
        return;
    }
    Speicherpfad = BenutzerSpeicherpfad();
    // A folder that cannot be created shows up when the database is opened there. It holds the password
    // digests, so it is made for its owner alone; its parents are made as usual, and a folder that exists
    // keeps its mode.
    std::error_code fehler;
    std::filesystem::create_directories(uSystem::BenutzerDatenOrdner(), fehler);
    mkdir(Speicherpfad.c_str(), 0700);
}

bool TEinstellungen::ImBenutzerOrdner() const {
    return Speicherpfad == BenutzerSpeicherpfad();
}

int32_t TEinstellungen::GibKarteiAbstand(int kartei) const {
    if (!GueltigeKartei(kartei))
        return 0;
    return KarteiAbstaende[kartei - 1];
}

void TEinstellungen::SetKarteiAbstand(int kartei, int32_t tage) {
    if (GueltigeKartei(kartei))
        KarteiAbstaende[kartei - 1] = tage;
}

std::string DatumEinsetzen(const std::string& vorlage) {
    return PlatzhalterErsetzen(vorlage, "<datumStr>", uSystem::ZahlAlsText(uSystem::Heute(), 10));
}
