// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/uKvtml.h"

#include "csv/uZeichensatz.h"
#include "store/uSystem.h"
#include "store/uText.h"
#include "store/uVokabeln.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

struct TEintrag {
    QString Id;
    std::string Bekannt, Fremd;
};

// A date that the import window reads with its default separator "-": day, month and year in the
// locale's order, the year with four digits so that no two-digit rule applies.
std::string DatumMitStrich(double tag) {
    int jahr = 0;
    unsigned monat = 0, tagImMonat = 0;
    uSystem::Kalenderdatum(tag, jahr, monat, tagImMonat);
    std::string text;
    for (const char teil : uSystem::KurzesDatumsformat().Reihenfolge) {
        char puffer[16];
        if (teil == 'T')
            std::snprintf(puffer, sizeof puffer, "%02u", tagImMonat);
        else if (teil == 'M')
            std::snprintf(puffer, sizeof puffer, "%02u", monat);
        else
            std::snprintf(puffer, sizeof puffer, "%04d", jahr);
        text += (text.empty() ? "" : "-") + std::string(puffer);
    }
    return text;
}

std::string Text(QXmlStreamReader& xml) {
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdString();
}

// A place in a text as an editor counts it: lines and characters from 1; CR LF, CR and LF end a line.
struct TStelle {
    qint64 Zeile = 1, Spalte = 1;
    bool NachCr = false;

    void Weiter(std::string_view text) {
        for (const char c : text) {
            const bool crLf = c == '\n' && NachCr;
            NachCr = c == '\r';
            if (crLf)
                continue;
            if (c == '\n' || c == '\r') {
                ++Zeile;
                Spalte = 1;
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                ++Spalte; // a continuation byte is part of the character before it
            }
        }
    }
};

// The length of the text less a character that the end of a piece may have cut off: a start of at most
// three bytes.
std::size_t OhneAngeschnittenes(std::string_view text) {
    for (std::size_t k = 1; k <= std::min<std::size_t>(3, text.size()); ++k) {
        const auto byte = static_cast<unsigned char>(text[text.size() - k]);
        if (byte >= 0xC0)
            return text.size() - k;
        if (byte < 0x80)
            break;
    }
    return text.size();
}

// Where the first byte stands that belongs to no UTF-8 character, read piece by piece from where the source
// stands; nothing when there is none.
std::optional<TStelle> ErstesFalschesByte(QIODevice& quelle) {
    const QByteArray marke = QByteArray::fromRawData(Utf8Bom.data(), Utf8Bom.size());
    if (quelle.peek(marke.size()) == marke)
        quelle.skip(marke.size()); // no character an editor shows
    TStelle stelle;
    QByteArray stueck;
    for (bool ende = false; !ende;) {
        const QByteArray neu = quelle.read(65536);
        ende = neu.isEmpty() || quelle.atEnd();
        stueck += neu;
        const std::string_view text(stueck.constData(), static_cast<std::size_t>(stueck.size()));
        const std::size_t ganz = ende ? text.size() : OhneAngeschnittenes(text);
        const std::size_t gueltig = GueltigesUtf8Laenge(text.substr(0, ganz));
        stelle.Weiter(text.substr(0, gueltig));
        if (gueltig < ganz)
            return stelle;
        stueck.remove(0, static_cast<qsizetype>(ganz));
    }
    return std::nullopt;
}

// The category of the open lessons: their names joined by " / ". Only as much of it is kept as a stored text
// holds and the byte after that, which tells whether the last character is whole; so lessons nested ever
// deeper cost no more than their names, and every entry of a lesson gets the one text built for it.
class TLektionsPfad {
public:
    bool Offen() const { return !Offene.empty(); }

    // A lesson begins; its name follows.
    void Oeffnen() {
        const std::size_t vorher = Laenge;
        if (Offen())
            Anhaengen(" / ");
        Offene.push_back({vorher, Laenge, -1});
    }
    void Benennen(std::string_view name) {
        Kuerzen(Offene.back().Name);
        Anhaengen(name);
        Offene.back().Kategorie = -1;
    }
    void Schliessen() {
        Kuerzen(Offene.back().Anfang);
        Offene.pop_back();
    }

    // The number of the innermost open lesson's category in Kategorien, cut as the store cuts it.
    int Kategorie() {
        int& nummer = Offene.back().Kategorie;
        if (nummer < 0) {
            nummer = static_cast<int>(Kategorien.size());
            Kategorien.push_back(Text.substr(0, GekuerzteLaenge(Text)));
        }
        return nummer;
    }

    std::vector<std::string> Kategorien;

private:
    struct TLektion {
        std::size_t Anfang; // the length of the joined names before this lesson's
        std::size_t Name;   // ... and before its name, after the " / " in front of it
        int Kategorie;      // -1 until an entry asks for it
    };
    std::vector<TLektion> Offene;
    std::string Text;       // the start of the joined names
    std::size_t Laenge = 0; // the length of all of them

    void Anhaengen(std::string_view teil) {
        Laenge += teil.size();
        if (Text.size() <= MaxTextBytes)
            Text.append(teil.substr(0, MaxTextBytes + 1 - Text.size()));
    }
    void Kuerzen(std::size_t laenge) {
        Laenge = laenge;
        Text.resize(std::min(Text.size(), laenge));
    }
};

// The parts of a KVTML 2.0 file that become rows: the title, the entries with their first two languages in
// file order, and for each entry the first lesson that lists it (lessons are containers under "lessons",
// nested ones give a path). Word types and Leitner boxes are containers too, but elsewhere: not lessons.
class TKvtmlLeser {
public:
    explicit TKvtmlLeser(QXmlStreamReader& xml) : Xml(xml) {}

    void Lesen() {
        if (!Xml.readNextStartElement() || Xml.name() != u"kvtml" ||
            !Xml.attributes().value(QLatin1String("version")).startsWith(u"2")) {
            Pruefen();
            throw TDateiAbgelehnt("Die Datei ist keine KVTML-Datei der Version 2.0.");
        }
        while (!Xml.atEnd()) {
            const QXmlStreamReader::TokenType art = Xml.readNext();
            if (art == QXmlStreamReader::StartElement)
                Beginn();
            else if (art == QXmlStreamReader::EndElement)
                Ende();
        }
        Pruefen();
    }

    std::string Titel;
    std::vector<TEintrag> Eintraege;
    TLektionsPfad Lektionen;
    QHash<QString, int> LektionVon; // the entry's category in Lektionen.Kategorien

    std::string_view Kategorie(const QString& id) const {
        const int nummer = LektionVon.value(id, -1);
        return nummer < 0 ? std::string_view() : Lektionen.Kategorien[static_cast<std::size_t>(nummer)];
    }

private:
    QXmlStreamReader& Xml;
    QStringList Pfad;     // the elements open below "kvtml"
    QString Uebersetzung; // the language of the open translation

    bool Ist(std::initializer_list<const char16_t*> pfad) const {
        if (Pfad.size() != static_cast<qsizetype>(pfad.size()))
            return false;
        return std::equal(pfad.begin(), pfad.end(), Pfad.begin(),
                          [](const char16_t* a, const QString& b) { return b == QStringView(a); });
    }
    bool InLektionen() const { return !Pfad.isEmpty() && Pfad.first() == u"lessons"; }
    QString Id() const { return Xml.attributes().value(QLatin1String("id")).toString(); }

    void Beginn() {
        Pfad.append(Xml.name().toString());
        const QString& name = Pfad.last();
        if (Ist({u"information", u"title"})) {
            // Every row repeats it: cut once here, as the store would cut it in each.
            Titel = TextKuerzen(Text(Xml));
            Pfad.removeLast();
        } else if (Ist({u"entries", u"entry"})) {
            Eintraege.push_back({Id(), {}, {}});
        } else if (Ist({u"entries", u"entry", u"translation"})) {
            Uebersetzung = Id();
        } else if (Ist({u"entries", u"entry", u"translation", u"text"})) {
            const std::string text = Text(Xml);
            Pfad.removeLast();
            if (Uebersetzung == u"0")
                Eintraege.back().Bekannt = text;
            else if (Uebersetzung == u"1")
                Eintraege.back().Fremd = text;
        } else if (InLektionen() && name == u"container") {
            Lektionen.Oeffnen();
        } else if (InLektionen() && name == u"name" && Pfad.size() >= 2 &&
                   Pfad[Pfad.size() - 2] == u"container") {
            Lektionen.Benennen(Text(Xml));
            Pfad.removeLast();
        } else if (InLektionen() && name == u"entry" && Lektionen.Offen()) {
            const QString id = Id();
            if (!LektionVon.contains(id))
                LektionVon.insert(id, Lektionen.Kategorie());
        }
    }

    void Ende() {
        if (Pfad.isEmpty())
            return; // the end of "kvtml"
        if (InLektionen() && Pfad.last() == u"container")
            Lektionen.Schliessen();
        Pfad.removeLast();
    }

    void Pruefen() const {
        if (!Xml.hasError())
            return;
        QString stelle = QString::number(Xml.lineNumber());
        if (const auto falsch = Kodierungsfehler())
            stelle = QStringLiteral("%1, Spalte %2").arg(falsch->Zeile).arg(falsch->Spalte);
        throw TDateiAbgelehnt(QStringLiteral("Die KVTML-Datei ist kein wohlgeformtes XML: Zeile %1: %2")
                                  .arg(stelle, Xml.errorString())
                                  .toStdString());
    }

    // Bytes that are no UTF-8 in a file that is UTF-8: the reader decodes ahead of what it parses and names
    // its own place, so the bytes are read again from the start for the place of the first.
    std::optional<TStelle> Kodierungsfehler() const {
        QIODevice* quelle = Xml.device();
        const QStringView erklaert = Xml.documentEncoding();
        if (!quelle ||
            Xml.errorString() !=
                QCoreApplication::translate("QXmlStream", "Encountered incorrectly encoded content.") ||
            (!erklaert.isEmpty() && erklaert.compare(u"UTF-8", Qt::CaseInsensitive) != 0) || !quelle->seek(0))
            return std::nullopt;
        if (const QByteArray anfang = quelle->peek(2); anfang == "\xFF\xFE" || anfang == "\xFE\xFF")
            return std::nullopt; // UTF-16 by its byte order mark
        return ErstesFalschesByte(*quelle);
    }
};

// Read as a stream: the XML never lies in memory as a whole.
void Uebernehmen(QIODevice& quelle, TCsvDokument& dokument) {
    dokument.Leeren();
    const QByteArray anfang = quelle.peek(2);
    QXmlStreamReader xml(&quelle);
    TKvtmlLeser leser(xml);
    leser.Lesen();
    const std::string heute = DatumMitStrich(uSystem::Heute());
    int zeile = 0;
    for (const TEintrag& eintrag : leser.Eintraege) {
        // An entry without either text would only be an empty card.
        if (eintrag.Bekannt.empty() && eintrag.Fremd.empty())
            continue;
        const std::string_view texte[FeldAnzahl] = {
            leser.Titel, leser.Kategorie(eintrag.Id), eintrag.Bekannt, eintrag.Fremd, "1", heute, heute};
        for (int feld = 0; feld < FeldAnzahl; ++feld)
            dokument.SetZelle(feld, zeile, texte[feld]);
        ++zeile;
    }
    const QString erklaert = xml.documentEncoding().toString();
    dokument.Zeichensatz = !erklaert.isEmpty()             ? erklaert.toUpper().toStdString()
                           : anfang.startsWith("\xFF\xFE") ? "UTF-16 LE"
                           : anfang.startsWith("\xFE\xFF") ? "UTF-16 BE"
                                                           : "UTF-8";
}

} // namespace

bool IstKvtmlName(const std::string& pfad) {
    constexpr std::string_view endung = ".kvtml";
    return pfad.size() >= endung.size() &&
           std::equal(endung.begin(), endung.end(), pfad.end() - static_cast<std::ptrdiff_t>(endung.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

void KvtmlLaden(const std::string& pfad, TCsvDokument& dokument) {
    // Only a plain file: a pipe would block, a device never end.
    QFile datei(QString::fromStdString(pfad));
    if (uSystem::Dateiart(pfad) != uSystem::TDateiart::Regulaer || !datei.open(QIODevice::ReadOnly))
        throw std::runtime_error("Unable to open file \"" + pfad + "\"");
    Uebernehmen(datei, dokument);
}

void KvtmlLadenAusText(std::string_view bytes, TCsvDokument& dokument) {
    QByteArray daten = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    Uebernehmen(puffer, dokument);
}
