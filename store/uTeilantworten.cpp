// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uTeilantworten.h"

#include "store/uGrenzen.h"
#include "store/uUtf8.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <stdexcept>

std::string AntwortBereinigen(const std::string& antwort) {
    auto leer = [](char zeichen) { return static_cast<unsigned char>(zeichen) <= 32; };
    std::size_t anfang = 0;
    std::size_t ende = antwort.size();
    while (anfang < ende && leer(antwort[anfang]))
        ++anfang;
    while (ende > anfang && leer(antwort[ende - 1]))
        --ende;
    return antwort.substr(anfang, ende - anfang);
}

namespace uTeilantworten {

namespace {

const icu::Normalizer2& Normalform(bool zusammengesetzt) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* form =
        zusammengesetzt ? icu::Normalizer2::getNFCInstance(status) : icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status) || !form)
        throw std::runtime_error(std::string("Unicode-Normalform nicht verfügbar: ") + u_errorName(status));
    return *form;
}

// Applies the change to each run of valid UTF-8 and keeps the bytes between them as they are.
template <typename Aendern> std::string JeGueltigemStueck(const std::string& text, Aendern aendern) {
    std::string ergebnis;
    ergebnis.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t ende = i;
        uint32_t wert = 0;
        for (std::size_t laenge;
             ende < text.size() && (laenge = uUtf8::Zeichen(text, ende, text.size(), wert));)
            ende += laenge;
        if (ende > i) {
            icu::UnicodeString stueck = icu::UnicodeString::fromUTF8(
                icu::StringPiece(text.data() + i, static_cast<int32_t>(ende - i)));
            aendern(stueck).toUTF8String(ergebnis);
            i = ende;
        } else {
            ergebnis += text[i++];
        }
    }
    return ergebnis;
}

icu::UnicodeString Normalisiert(const icu::Normalizer2& form, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString ergebnis = form.normalize(text, status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("Unicode-Normalform: ") + u_errorName(status));
    return ergebnis;
}

bool IstTrenner(char zeichen) {
    return zeichen == ';' || zeichen == '/' || zeichen == ',';
}

// Only parentheses that pair up, never closing before they open, group a part.
bool KlammernPaarig(const std::string& text) {
    int tiefe = 0;
    for (const char zeichen : text) {
        tiefe += zeichen == '(' ? 1 : zeichen == ')' ? -1 : 0;
        if (tiefe < 0)
            return false;
    }
    return tiefe == 0;
}

struct TBereich {
    std::size_t Anfang, Ende;
};

// The alternatives, and the outermost parts in parentheses of one of them, as byte ranges.
std::vector<TBereich> Stuecke(const std::string& text, TBereich bereich, bool klammern, bool teile) {
    std::vector<TBereich> stuecke;
    int tiefe = 0;
    std::size_t anfang = bereich.Anfang;
    for (std::size_t i = bereich.Anfang; i < bereich.Ende; ++i) {
        const char zeichen = text[i];
        if (klammern && zeichen == '(' && tiefe++ == 0 && teile)
            anfang = i;
        else if (klammern && zeichen == ')' && --tiefe == 0 && teile)
            stuecke.push_back({anfang, i + 1});
        else if (!teile && tiefe == 0 && IstTrenner(zeichen)) {
            stuecke.push_back({anfang, i});
            anfang = i + 1;
        }
    }
    if (!teile)
        stuecke.push_back({anfang, bereich.Ende});
    return stuecke;
}

// One form of an alternative: the parts whose bit is set are kept without their parentheses, the others
// dropped with a blank beside them, so that "to take (a photo)" gives "to take".
TKandidat Form(const std::string& text, TBereich bereich, const std::vector<TBereich>& teile,
               unsigned behalten) {
    TKandidat form;
    bool weggelassen = false;
    auto anhaengen = [&](std::size_t i) {
        if (weggelassen && text[i] == ' ' && (form.Text.empty() || form.Text.back() == ' '))
            return;
        weggelassen = false;
        form.Text += text[i];
        form.Herkunft.push_back(i);
    };
    std::size_t i = bereich.Anfang;
    for (std::size_t t = 0; t < teile.size(); ++t) {
        for (; i < teile[t].Anfang; ++i)
            anhaengen(i);
        if (behalten & (1u << t)) {
            for (std::size_t k = teile[t].Anfang + 1; k + 1 < teile[t].Ende; ++k)
                anhaengen(k);
        } else {
            weggelassen = true;
        }
        i = teile[t].Ende;
    }
    for (; i < bereich.Ende; ++i)
        anhaengen(i);
    // Trimmed as the typed answer is.
    auto leer = [](char zeichen) { return static_cast<unsigned char>(zeichen) <= 32; };
    std::size_t vorn = 0, hinten = form.Text.size();
    while (vorn < hinten && leer(form.Text[vorn]))
        ++vorn;
    while (hinten > vorn && leer(form.Text[hinten - 1]))
        --hinten;
    form.Text = form.Text.substr(vorn, hinten - vorn);
    form.Herkunft = std::vector<std::size_t>(form.Herkunft.begin() + static_cast<std::ptrdiff_t>(vorn),
                                             form.Herkunft.begin() + static_cast<std::ptrdiff_t>(hinten));
    return form;
}

std::vector<uint32_t> Codepunkte(const std::string& text) {
    std::vector<uint32_t> punkte;
    for (std::size_t i = 0; i < text.size();) {
        uint32_t wert = 0;
        const std::size_t laenge = uUtf8::Zeichen(text, i, text.size(), wert);
        punkte.push_back(laenge ? wert : 0x110000 + static_cast<unsigned char>(text[i]));
        i += laenge ? laenge : 1;
    }
    return punkte;
}

// One insertion, deletion, change or swap of neighbours turns a into b.
bool EinSchrittEntfernt(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    const std::size_t n = a.size(), m = b.size();
    if (n > m + 1 || m > n + 1)
        return false;
    std::size_t vorn = 0;
    while (vorn < n && vorn < m && a[vorn] == b[vorn])
        ++vorn;
    std::size_t hinten = 0;
    while (hinten < n - vorn && hinten < m - vorn && a[n - 1 - hinten] == b[m - 1 - hinten])
        ++hinten;
    const std::size_t restA = n - vorn - hinten, restB = m - vorn - hinten;
    if (restA + restB == 0)
        return false;
    if (restA <= 1 && restB <= 1)
        return true;
    return restA == 2 && restB == 2 && a[vorn] == b[vorn + 1] && a[vorn + 1] == b[vorn];
}

std::size_t Buchstaben(const std::vector<uint32_t>& punkte) {
    return static_cast<std::size_t>(std::count_if(punkte.begin(), punkte.end(), [](uint32_t wert) {
        return wert <= 0x10FFFF && u_isalpha(static_cast<UChar32>(wert));
    }));
}

// The miss against one form, both already in NFC.
TFehlart Einordnen(const std::string& antwort, const std::string& form, bool ganz) {
    if (antwort == form)
        return ganz ? TFehlart::Unicodeform : TFehlart::Teilantwort;
    const std::string antwortKlein = OhneGrossKlein(antwort);
    if (antwortKlein == OhneGrossKlein(form))
        return TFehlart::GrossKlein;
    if (OhneAkzente(antwort) == OhneAkzente(form))
        return TFehlart::Akzente;
    if (OhneAkzente(antwortKlein) == OhneAkzente(OhneGrossKlein(form)))
        return TFehlart::AkzenteUndGrossKlein;
    const std::vector<uint32_t> zeichen = Codepunkte(form);
    if (Buchstaben(zeichen) >= MinBuchstabenFastRichtig && EinSchrittEntfernt(Codepunkte(antwort), zeichen))
        return TFehlart::EinBuchstabe;
    return TFehlart::Keine;
}

// The kinds from the nearest to the farthest.
int Naehe(TFehlart art) {
    return art == TFehlart::Keine ? 100 : static_cast<int>(art);
}

} // namespace

std::string Nfc(const std::string& text) {
    const icu::Normalizer2& form = Normalform(true);
    return JeGueltigemStueck(text,
                             [&](const icu::UnicodeString& stueck) { return Normalisiert(form, stueck); });
}

std::string OhneAkzente(const std::string& text) {
    const icu::Normalizer2& form = Normalform(false);
    return JeGueltigemStueck(text, [&](const icu::UnicodeString& stueck) {
        const icu::UnicodeString zerlegt = Normalisiert(form, stueck);
        icu::UnicodeString ohne;
        for (int32_t i = 0; i < zerlegt.length();) {
            const UChar32 zeichen = zerlegt.char32At(i);
            if (u_charType(zeichen) != U_NON_SPACING_MARK)
                ohne.append(zeichen);
            i += U16_LENGTH(zeichen);
        }
        return ohne;
    });
}

std::string OhneGrossKlein(const std::string& text) {
    // Simple folding, letter by letter: "ß" stays one letter rather than becoming "ss".
    return JeGueltigemStueck(text, [](const icu::UnicodeString& stueck) {
        icu::UnicodeString gefaltet;
        for (int32_t i = 0; i < stueck.length();) {
            const UChar32 zeichen = stueck.char32At(i);
            gefaltet.append(u_foldCase(zeichen, U_FOLD_CASE_DEFAULT));
            i += U16_LENGTH(zeichen);
        }
        return gefaltet;
    });
}

bool GrenzeDavor(uint32_t zeichen) {
    return zeichen > 0x10FFFF || Normalform(true).hasBoundaryBefore(static_cast<UChar32>(zeichen));
}

std::vector<TKandidat> Kandidaten(const std::string& richtig) {
    std::vector<TKandidat> kandidaten(1);
    kandidaten[0].Text = richtig;
    for (std::size_t i = 0; i < richtig.size(); ++i)
        kandidaten[0].Herkunft.push_back(i);
    const bool klammern = KlammernPaarig(richtig);
    for (const TBereich alternative : Stuecke(richtig, {0, richtig.size()}, klammern, false)) {
        const std::vector<TBereich> teile = Stuecke(richtig, alternative, klammern, true);
        std::vector<unsigned> auswahl;
        if (teile.size() <= uGrenzen::MaxKlammerTeile) {
            for (unsigned behalten = (1u << teile.size()); behalten-- > 0;)
                auswahl.push_back(behalten);
        } else {
            auswahl = {~0u, 0u};
        }
        for (const unsigned behalten : auswahl) {
            TKandidat form = Form(richtig, alternative, teile, behalten);
            const bool doppelt = std::any_of(kandidaten.begin(), kandidaten.end(),
                                             [&](const TKandidat& k) { return k.Text == form.Text; });
            if (!form.Text.empty() && !doppelt)
                kandidaten.push_back(std::move(form));
        }
    }
    return kandidaten;
}

bool TeilantwortPasst(const std::string& getippt, const std::string& richtig) {
    const std::string antwort = Nfc(AntwortBereinigen(getippt));
    for (const TKandidat& kandidat : Kandidaten(richtig))
        if (Nfc(kandidat.Text) == antwort)
            return true;
    return false;
}

TFehlart FehlerEinordnen(const std::string& getippt, const std::string& richtig) {
    const std::string antwort = Nfc(AntwortBereinigen(getippt));
    if (antwort.empty())
        return TFehlart::Keine;
    TFehlart beste = TFehlart::Keine;
    bool ganz = true;
    for (const TKandidat& kandidat : Kandidaten(richtig)) {
        const TFehlart art = Einordnen(antwort, Nfc(kandidat.Text), ganz);
        if (Naehe(art) < Naehe(beste))
            beste = art;
        ganz = false;
    }
    return beste;
}

} // namespace uTeilantworten
