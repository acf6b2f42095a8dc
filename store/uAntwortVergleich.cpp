// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uAntwortVergleich.h"

#include "store/uTeilantworten.h"
#include "store/uUtf8.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace {

// One character: its bytes in the whole text and a value that only equal characters share.
struct TZeichen {
    std::size_t Anfang;
    std::size_t Ende;
    uint32_t Wert;
};

// Above every code point: a byte that is no character, and the line break.
constexpr uint32_t KeinZeichen = 0x110000;
constexpr uint32_t Zeilenumbruch = KeinZeichen + 0x100;

// The diff's table holds this many cells at most (2 bytes each).
constexpr std::size_t MaxZellen = std::size_t{1} << 21;

// The values that characters of more than one code point, or of one that NFC changes, stand for: equal
// for characters that are equal in NFC.
class TWerte {
public:
    uint32_t Wert(const std::string& text, const TZeichen& zeichen) {
        const bool einCodepunkt = zeichen.Ende - zeichen.Anfang == Laenge(zeichen.Wert);
        if (einCodepunkt && zeichen.Wert < 0x80)
            return zeichen.Wert;
        const std::string teil = text.substr(zeichen.Anfang, zeichen.Ende - zeichen.Anfang);
        const std::string nfc = uTeilantworten::Nfc(teil);
        if (einCodepunkt && nfc == teil)
            return zeichen.Wert;
        uint32_t einzeln = 0;
        if (uUtf8::Zeichen(nfc, 0, nfc.size(), einzeln) == nfc.size())
            return einzeln;
        const auto [eintrag, neu] =
            Zusammengesetzt.try_emplace(nfc, Zeilenumbruch + 1 + Zusammengesetzt.size());
        return eintrag->second;
    }

private:
    std::map<std::string, uint32_t> Zusammengesetzt;
    static std::size_t Laenge(uint32_t wert) {
        return wert < 0x80 ? 1 : wert < 0x800 ? 2 : wert < 0x10000 ? 3 : 4;
    }
};

// The characters of text[anfang, ende): a code point with the combining marks after it is one character,
// so that a letter typed as one code point or as a base letter with its mark is the same.
std::vector<TZeichen> Zerlegen(const std::string& text, std::size_t anfang, std::size_t ende, TWerte& werte) {
    std::vector<TZeichen> zeichen;
    bool anhaengbar = false; // the last character is a code point that a mark may follow
    for (std::size_t i = anfang; i < ende;) {
        uint32_t wert = 0;
        std::size_t laenge = 0;
        if (text[i] == '\r' && i + 1 < ende && text[i + 1] == '\n') {
            laenge = 2, wert = Zeilenumbruch;
        } else if ((laenge = uUtf8::Zeichen(text, i, ende, wert)) == 0) {
            laenge = 1, wert = KeinZeichen + static_cast<unsigned char>(text[i]);
        } else if (anhaengbar && !uTeilantworten::GrenzeDavor(wert)) {
            zeichen.back().Ende = i + laenge;
            i += laenge;
            continue;
        }
        anhaengbar = wert < KeinZeichen;
        zeichen.push_back({i, i + laenge, wert});
        i += laenge;
    }
    for (TZeichen& z : zeichen)
        if (z.Wert < KeinZeichen)
            z.Wert = werte.Wert(text, z);
    return zeichen;
}

enum class TSchritt { Gleich, NurGetippt, NurRichtig };

// The steps of a longest common subsequence through a and b.
std::vector<TSchritt> Ausrichten(const std::vector<TZeichen>& a, const std::vector<TZeichen>& b) {
    const std::size_t n = a.size(), m = b.size();
    std::vector<TSchritt> schritte;
    if (n * m > MaxZellen) {
        schritte.assign(n, TSchritt::NurGetippt);
        schritte.insert(schritte.end(), m, TSchritt::NurRichtig);
        return schritte;
    }
    // laenge[i][j]: the length of the longest common subsequence of a from i and b from j.
    const std::size_t breite = m + 1;
    std::vector<uint16_t> laenge((n + 1) * breite, 0);
    auto l = [&](std::size_t i, std::size_t j) -> uint16_t& { return laenge[i * breite + j]; };
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            l(i, j) = a[i].Wert == b[j].Wert ? static_cast<uint16_t>(l(i + 1, j + 1) + 1)
                                             : std::max(l(i + 1, j), l(i, j + 1));
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i].Wert == b[j].Wert) {
            schritte.push_back(TSchritt::Gleich);
            ++i, ++j;
        } else if (j == m || (i < n && l(i + 1, j) >= l(i, j + 1))) {
            schritte.push_back(TSchritt::NurGetippt);
            ++i;
        } else {
            schritte.push_back(TSchritt::NurRichtig);
            ++j;
        }
    }
    return schritte;
}

// Adds the character to the marks, joined to the last mark where it continues it.
void Markieren(std::vector<TMarke>& marken, const TZeichen& zeichen, TAbweichung art) {
    if (!marken.empty() && marken.back().Art == art && marken.back().Ende == zeichen.Anfang)
        marken.back().Ende = zeichen.Ende;
    else
        marken.push_back({zeichen.Anfang, zeichen.Ende, art});
}

// The letter without its case and accent, for Latin letters, so that a wrong character is paired with the
// one it most likely stands for.
uint32_t Grundbuchstabe(uint32_t wert) {
    if (wert >= 'A' && wert <= 'Z')
        return wert - 'A' + 'a';
    // U+00C0 to U+00FF; a blank keeps the character.
    static constexpr char Latein1[] = "aaaaaa ceeeeiiiidnooooo ouuuuy saaaaaa ceeeeiiiidnooooo ouuuuy y";
    if (wert >= 0xC0 && wert <= 0xFF && Latein1[wert - 0xC0] != ' ')
        return static_cast<unsigned char>(Latein1[wert - 0xC0]);
    return wert;
}

// Between two equal characters: as many as both sides have are wrong, the rest too many or missing. The
// shorter side is paired where most of its letters meet their own base letter ("e" with "è" rather than
// with the "l" before it), else from the start.
void BlockMarkieren(const std::vector<const TZeichen*>& getippt, const std::vector<const TZeichen*>& richtig,
                    TAntwortMarken& marken) {
    const bool getipptKuerzer = getippt.size() <= richtig.size();
    const auto& kurz = getipptKuerzer ? getippt : richtig;
    const auto& lang = getipptKuerzer ? richtig : getippt;
    std::size_t versatz = 0, besteTreffer = 0;
    const bool suchen = !kurz.empty() && kurz.size() * (lang.size() - kurz.size() + 1) <= MaxZellen;
    for (std::size_t o = 0; suchen && o + kurz.size() <= lang.size(); ++o) {
        std::size_t treffer = 0;
        for (std::size_t k = 0; k < kurz.size(); ++k)
            treffer += Grundbuchstabe(kurz[k]->Wert) == Grundbuchstabe(lang[o + k]->Wert);
        if (treffer > besteTreffer)
            versatz = o, besteTreffer = treffer;
    }
    const TAbweichung uebrig = getipptKuerzer ? TAbweichung::Fehlt : TAbweichung::Zuviel;
    for (const TZeichen* zeichen : kurz)
        Markieren(getipptKuerzer ? marken.Getippt : marken.Richtig, *zeichen, TAbweichung::Falsch);
    for (std::size_t k = 0; k < lang.size(); ++k)
        Markieren(getipptKuerzer ? marken.Richtig : marken.Getippt, *lang[k],
                  k >= versatz && k < versatz + kurz.size() ? TAbweichung::Falsch : uebrig);
}

// A run of equal characters, or the differing ones between two such runs.
struct TAbschnitt {
    bool Gleich;
    std::vector<const TZeichen*> Getippt;
    std::vector<const TZeichen*> Richtig;
};

std::vector<TAbschnitt> Abschnitte(const std::vector<TZeichen>& a, const std::vector<TZeichen>& b,
                                   const std::vector<TSchritt>& schritte) {
    std::vector<TAbschnitt> abschnitte;
    std::size_t i = 0, j = 0;
    for (const TSchritt schritt : schritte) {
        const bool gleich = schritt == TSchritt::Gleich;
        if (abschnitte.empty() || abschnitte.back().Gleich != gleich)
            abschnitte.push_back({gleich, {}, {}});
        if (schritt != TSchritt::NurRichtig)
            abschnitte.back().Getippt.push_back(&a[i++]);
        if (schritt != TSchritt::NurGetippt)
            abschnitte.back().Richtig.push_back(&b[j++]);
    }
    return abschnitte;
}

// A few equal characters between two larger differences are a coincidence rather than a part of the answer
// that was right ("venir" and "keine Ahnung" share an "e" and an "n"): such a run joins the differences
// around it, as long as it is no longer than the larger side of each of them.
void Aufraeumen(std::vector<TAbschnitt>& abschnitte) {
    auto groesser = [](const TAbschnitt& x) { return std::max(x.Getippt.size(), x.Richtig.size()); };
    for (std::size_t i = 1; i + 1 < abschnitte.size();) {
        TAbschnitt& mitte = abschnitte[i];
        if (!mitte.Gleich || mitte.Getippt.size() > groesser(abschnitte[i - 1]) ||
            mitte.Getippt.size() > groesser(abschnitte[i + 1])) {
            ++i;
            continue;
        }
        TAbschnitt& vorher = abschnitte[i - 1];
        for (TAbschnitt* teil : {&mitte, &abschnitte[i + 1]}) {
            vorher.Getippt.insert(vorher.Getippt.end(), teil->Getippt.begin(), teil->Getippt.end());
            vorher.Richtig.insert(vorher.Richtig.end(), teil->Richtig.begin(), teil->Richtig.end());
        }
        abschnitte.erase(abschnitte.begin() + static_cast<std::ptrdiff_t>(i),
                         abschnitte.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        // The joined difference may now swallow the run before it.
        i = i > 1 ? i - 1 : 1;
    }
}

} // namespace

namespace {

// The marks of the answer's kernel, which begins at byte kernAnfang of the typed text, against one text.
TAntwortMarken Vergleichen(const std::string& getippt, std::size_t kernAnfang, std::size_t kernLaenge,
                           const std::string& richtig) {
    TAntwortMarken marken;
    TWerte werte;
    std::vector<TZeichen> a = Zerlegen(getippt, kernAnfang, kernAnfang + kernLaenge, werte);
    std::vector<TZeichen> b = Zerlegen(richtig, 0, richtig.size(), werte);

    // The common start and end need no table.
    std::size_t vorn = 0;
    while (vorn < a.size() && vorn < b.size() && a[vorn].Wert == b[vorn].Wert)
        ++vorn;
    std::size_t hinten = 0;
    while (hinten < a.size() - vorn && hinten < b.size() - vorn &&
           a[a.size() - 1 - hinten].Wert == b[b.size() - 1 - hinten].Wert)
        ++hinten;
    a = std::vector<TZeichen>(a.begin() + static_cast<std::ptrdiff_t>(vorn),
                              a.end() - static_cast<std::ptrdiff_t>(hinten));
    b = std::vector<TZeichen>(b.begin() + static_cast<std::ptrdiff_t>(vorn),
                              b.end() - static_cast<std::ptrdiff_t>(hinten));

    std::vector<TAbschnitt> abschnitte = Abschnitte(a, b, Ausrichten(a, b));
    Aufraeumen(abschnitte);
    for (const TAbschnitt& abschnitt : abschnitte)
        if (!abschnitt.Gleich)
            BlockMarkieren(abschnitt.Getippt, abschnitt.Richtig, marken);
    return marken;
}

std::size_t MarkierteBytes(const TAntwortMarken& marken) {
    std::size_t bytes = 0;
    for (const auto* seite : {&marken.Getippt, &marken.Richtig})
        for (const TMarke& marke : *seite)
            bytes += marke.Ende - marke.Anfang;
    return bytes;
}

} // namespace

TAntwortMarken AntwortVergleichen(const std::string& getippt, const std::string& richtig) {
    // The kernel begins with a byte above 32 and only such bytes lie before it, so its first occurrence is
    // it.
    const std::string kern = AntwortBereinigen(getippt);
    if (kern == richtig)
        return {};
    const std::size_t kernAnfang = kern.empty() ? 0 : getippt.find(kern);
    // The whole text first: a form of it wins only with fewer marks. Forms are tried while their diffs
    // together stay within one diff's table.
    TAntwortMarken beste;
    std::size_t besteBytes = 0, zellen = 0;
    bool erste = true;
    for (const uTeilantworten::TKandidat& form : uTeilantworten::Kandidaten(richtig)) {
        zellen += (kern.size() + 1) * (form.Text.size() + 1);
        if (!erste && zellen > MaxZellen)
            break;
        TAntwortMarken marken = Vergleichen(getippt, kernAnfang, kern.size(), form.Text);
        for (TMarke& marke : marken.Richtig) {
            marke.Anfang = form.Herkunft[marke.Anfang];
            marke.Ende = form.Herkunft[marke.Ende - 1] + 1;
        }
        const std::size_t bytes = MarkierteBytes(marken);
        if (erste || bytes < besteBytes)
            beste = std::move(marken), besteBytes = bytes;
        erste = false;
        if (besteBytes == 0)
            break;
    }
    return beste;
}
