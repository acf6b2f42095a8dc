// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/uKvtml.h"

#include "csv/uZeichensatz.h"
#include "store/uSystem.h"
#include "store/uText.h"
#include "store/uUtils.h"
#include "store/uVokabeln.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

struct TEintrag {
    QString Id;
    std::string Bekannt, Fremd;
    int Kartei = 0;   // the grade this program wrote; 0 where there is none
    double Datum = 0; // ... and its date as a day number
};

constexpr char16_t GradUebersetzung[] = u"1"; // the translation that carries box and query date

// "2024-03-06", with or without a time after it, as a day number; 0 for anything else.
double IsoTag(const QString& text) {
    const QDate datum = QDate::fromString(text.left(10), Qt::ISODate);
    if (!datum.isValid() || datum.year() < 1 || datum.year() > 9999)
        return 0;
    return uSystem::TagesNummer(datum.year(), static_cast<unsigned>(datum.month()),
                                static_cast<unsigned>(datum.day()));
}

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
    TKvtmlLeser(QXmlStreamReader& xml, const std::optional<TKvtmlWahl>& wahl) : Xml(xml), Gefragt(wahl) {}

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
        Gewaehlt();
    }

    std::string Titel;
    std::string Generator;
    std::vector<TKvtmlSprache> Sprachen;
    std::vector<TEintrag> Eintraege;
    TLektionsPfad Lektionen;
    QHash<QString, int> LektionVon; // the entry's category in Lektionen.Kategorien

    std::string_view Kategorie(const QString& id) const {
        const int nummer = LektionVon.value(id, -1);
        return nummer < 0 ? std::string_view() : Lektionen.Kategorien[static_cast<std::size_t>(nummer)];
    }

    // The choice asked for; else the first two identifiers the file declares, or the ids 0 and 1 of a file
    // that declares none. Fixed at the first text, which identifiers declared later no longer change.
    const TKvtmlWahl& Gewaehlt() {
        if (!Wahl) {
            std::vector<std::string> erklaert;
            for (std::size_t i = 0; i < Sprachen.size(); ++i)
                if (Erklaert[i])
                    erklaert.push_back(Sprachen[i].Id);
            Wahl = Gefragt            ? *Gefragt
                   : erklaert.empty() ? TKvtmlWahl{"0", "1"}
                                      : TKvtmlWahl{erklaert[0], erklaert.size() > 1 ? erklaert[1] : ""};
            BekanntId = QString::fromStdString(Wahl->Bekannt);
            FremdId = QString::fromStdString(Wahl->Fremd);
        }
        return *Wahl;
    }

private:
    QXmlStreamReader& Xml;
    const std::optional<TKvtmlWahl> Gefragt;
    std::optional<TKvtmlWahl> Wahl;
    QString BekanntId, FremdId;
    QStringList Pfad;     // the elements open below "kvtml"
    QString Uebersetzung; // the language of the open translation
    QHash<QString, int> SprachNummer;
    std::vector<bool> Erklaert; // for each of Sprachen: declared as an identifier
    int Identifier = -1;        // the open identifier's place in Sprachen

    int Sprache(const QString& id, bool erklaert) {
        auto stelle = SprachNummer.find(id);
        if (stelle == SprachNummer.end()) {
            stelle = SprachNummer.insert(id, static_cast<int>(Sprachen.size()));
            Sprachen.push_back({id.toStdString(), {}, {}});
            Erklaert.push_back(false);
        }
        if (erklaert)
            Erklaert[static_cast<std::size_t>(*stelle)] = true;
        return *stelle;
    }
    void Grad(TEintrag& eintrag, bool kartei) {
        if (Uebersetzung != GradUebersetzung)
            return;
        const QString text = Xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        Pfad.removeLast();
        if (kartei)
            eintrag.Kartei = text.toInt();
        else
            eintrag.Datum = IsoTag(text);
    }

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
        } else if (Ist({u"information", u"generator"})) {
            Generator = Text(Xml);
            Pfad.removeLast();
        } else if (Ist({u"identifiers", u"identifier"})) {
            Identifier = Sprache(Id(), true);
        } else if (Identifier >= 0 && (Ist({u"identifiers", u"identifier", u"name"}) ||
                                       Ist({u"identifiers", u"identifier", u"locale"}))) {
            TKvtmlSprache& sprache = Sprachen[static_cast<std::size_t>(Identifier)];
            (name == u"name" ? sprache.Name : sprache.Locale) = Text(Xml);
            Pfad.removeLast();
        } else if (Ist({u"entries", u"entry"})) {
            Eintraege.push_back({Id(), {}, {}});
        } else if (Ist({u"entries", u"entry", u"translation"})) {
            // One without an id is no language: an empty id in a choice means none.
            Uebersetzung = Id();
            if (!Uebersetzung.isEmpty())
                Sprache(Uebersetzung, false);
        } else if (Ist({u"entries", u"entry", u"translation", u"text"})) {
            Gewaehlt();
            const std::string text = Text(Xml);
            Pfad.removeLast();
            // One language may be both, when the user chooses so.
            if (Uebersetzung.isEmpty())
                return;
            if (Uebersetzung == BekanntId)
                Eintraege.back().Bekannt = text;
            if (Uebersetzung == FremdId)
                Eintraege.back().Fremd = text;
        } else if (Ist({u"entries", u"entry", u"translation", u"grade", u"currentgrade"}) ||
                   Ist({u"entries", u"entry", u"translation", u"grade", u"date"})) {
            Grad(Eintraege.back(), name == u"currentgrade");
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

bool IstEigenerGenerator(std::string_view generator) {
    return generator == KvtmlGenerator ||
           (generator.starts_with(KvtmlGenerator) && generator[KvtmlGenerator.size()] == ' ');
}

// Read as a stream: the XML never lies in memory as a whole.
TKvtmlDatei Uebernehmen(QIODevice& quelle, TCsvDokument& dokument, const std::optional<TKvtmlWahl>& wahl) {
    dokument.Leeren();
    const QByteArray anfang = quelle.peek(2);
    QXmlStreamReader xml(&quelle);
    TKvtmlLeser leser(xml, wahl);
    leser.Lesen();
    TKvtmlDatei datei{leser.Sprachen, leser.Gewaehlt(), 0, IstEigenerGenerator(leser.Generator)};
    const std::string heute = DatumMitStrich(uSystem::Heute());
    int zeile = 0;
    for (const TEintrag& eintrag : leser.Eintraege) {
        // An entry without either text would only be an empty card.
        if (eintrag.Bekannt.empty() && eintrag.Fremd.empty()) {
            ++datei.Uebersprungen;
            continue;
        }
        // Another trainer's grades count other steps: its entries start anew.
        const bool eigeneKartei = datei.VonLernquirl && eintrag.Kartei >= 1 && eintrag.Kartei <= KarteiAnzahl;
        const std::string kartei = eigeneKartei ? std::to_string(eintrag.Kartei) : "1";
        const std::string abfrage =
            datei.VonLernquirl && eintrag.Datum > 0 ? DatumMitStrich(eintrag.Datum) : heute;
        const std::string_view texte[FeldAnzahl] = {
            leser.Titel, leser.Kategorie(eintrag.Id), eintrag.Bekannt, eintrag.Fremd, kartei, heute, abfrage};
        for (int feld = 0; feld < FeldAnzahl; ++feld)
            dokument.SetZelle(feld, zeile, texte[feld]);
        ++zeile;
    }
    const QString erklaert = xml.documentEncoding().toString();
    dokument.Zeichensatz = !erklaert.isEmpty()             ? erklaert.toUpper().toStdString()
                           : anfang.startsWith("\xFF\xFE") ? "UTF-16 LE"
                           : anfang.startsWith("\xFE\xFF") ? "UTF-16 BE"
                                                           : "UTF-8";
    return datei;
}

} // namespace

bool IstKvtmlName(const std::string& pfad) {
    constexpr std::string_view endung = ".kvtml";
    return pfad.size() >= endung.size() &&
           std::equal(endung.begin(), endung.end(), pfad.end() - static_cast<std::ptrdiff_t>(endung.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

TKvtmlDatei KvtmlLaden(const std::string& pfad, TCsvDokument& dokument,
                       const std::optional<TKvtmlWahl>& wahl) {
    // Only a plain file: a pipe would block, a device never end.
    QFile datei(QString::fromStdString(pfad));
    if (uSystem::Dateiart(pfad) != uSystem::TDateiart::Regulaer || !datei.open(QIODevice::ReadOnly))
        throw std::runtime_error("Unable to open file \"" + pfad + "\"");
    return Uebernehmen(datei, dokument, wahl);
}

TKvtmlDatei KvtmlLadenAusText(std::string_view bytes, TCsvDokument& dokument,
                              const std::optional<TKvtmlWahl>& wahl) {
    QByteArray daten = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    return Uebernehmen(puffer, dokument, wahl);
}

namespace {

// The text as XML character data: the five reserved characters escaped, a CR kept as a reference (a reader
// would turn it into a line feed), the control characters XML cannot hold left out, and bytes that are no
// UTF-8 replaced by U+FFFD, so that every reader takes the file.
void XmlText(std::string& ziel, std::string_view text) {
    while (!text.empty()) {
        const std::size_t gueltig = GueltigesUtf8Laenge(text);
        for (std::size_t i = 0; i < gueltig; ++i) {
            const char c = text[i];
            switch (c) {
            case '&':
                ziel += "&amp;";
                break;
            case '<':
                ziel += "&lt;";
                break;
            case '>':
                ziel += "&gt;";
                break;
            case '"':
                ziel += "&quot;";
                break;
            case '\r':
                ziel += "&#13;";
                break;
            case '\t':
            case '\n':
                ziel += c;
                break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20)
                    ziel += c;
            }
            // U+FFFE and U+FFFF are no XML characters either.
            if (ziel.ends_with("\xEF\xBF\xBE") || ziel.ends_with("\xEF\xBF\xBF"))
                ziel.resize(ziel.size() - 3);
        }
        text.remove_prefix(gueltig);
        if (!text.empty()) {
            ziel += "\xEF\xBF\xBD";
            text.remove_prefix(1);
        }
    }
}

void Element(std::string& ziel, std::string_view einzug, std::string_view name, std::string_view text) {
    ziel.append(einzug).append("<").append(name).append(">");
    XmlText(ziel, text);
    ziel.append("</").append(name).append(">\n");
}

std::string IsoDatum(double tag) {
    int jahr = 0;
    unsigned monat = 0, tagImMonat = 0;
    uSystem::Kalenderdatum(tag, jahr, monat, tagImMonat);
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%04d-%02u-%02uT00:00:00", jahr, monat, tagImMonat);
    return puffer;
}

// The lessons as the categories name them: "A / B" is lesson B inside lesson A. Each keeps the numbers of
// its entries until the end of the file, where the lessons are written.
struct TLektion {
    std::string Name;
    std::vector<std::unique_ptr<TLektion>> Unter;
    std::unordered_map<std::string, TLektion*> UnterNachName;
    std::vector<int64_t> Eintraege;

    TLektion& Unterlektion(std::string_view name) {
        auto [stelle, neu] = UnterNachName.try_emplace(std::string(name), nullptr);
        if (neu) {
            Unter.push_back(std::make_unique<TLektion>());
            Unter.back()->Name = name;
            stelle->second = Unter.back().get();
        }
        return *stelle->second;
    }

    void Schreiben(std::string& ziel, TCsvSchreiber& datei, const std::string& einzug) const {
        ziel += einzug + "<container>\n";
        const std::string innen = einzug + "  ";
        Element(ziel, innen, "name", Name);
        // Another trainer practises only the lessons marked so.
        Element(ziel, innen, "inpractice", "true");
        for (const auto& unter : Unter)
            unter->Schreiben(ziel, datei, innen);
        for (const int64_t nummer : Eintraege) {
            ziel += innen + "<entry id=\"" + std::to_string(nummer) + "\"/>\n";
            if (ziel.size() >= 65536) {
                datei.BytesSchreiben(ziel);
                ziel.clear();
            }
        }
        ziel += einzug + "</container>\n";
    }
};

class TKvtmlSchreiber {
public:
    TKvtmlSchreiber(const std::string& pfad, const TKvtmlKopf& kopf) : Datei(pfad) {
        Puffer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
                 "<kvtml version=\"2.0\">\n"
                 "  <information>\n";
        Element(Puffer, "    ", "generator", KvtmlGenerator);
        Element(Puffer, "    ", "title", kopf.Titel);
        Puffer += "  </information>\n"
                  "  <identifiers>\n";
        Identifier(0, "Bekannt", "");
        Identifier(1, kopf.SpracheFremd.empty() ? "Fremd" : kopf.SpracheFremd, kopf.SpracheFremd);
        Puffer += "  </identifiers>\n"
                  "  <entries>\n";
    }

    void Eintrag(const TVokabel& vokabel) {
        const int64_t nummer = Nummer++;
        Puffer += "    <entry id=\"" + std::to_string(nummer) +
                  "\">\n"
                  "      <translation id=\"0\">\n";
        Element(Puffer, "        ", "text", vokabel.Bekannt);
        Puffer += "      </translation>\n"
                  "      <translation id=\"1\">\n";
        Element(Puffer, "        ", "text", vokabel.Fremd);
        Puffer += "        <grade fromid=\"0\">\n";
        Element(Puffer, "          ", "currentgrade", std::to_string(vokabel.Kartei));
        Element(Puffer, "          ", "count", "0");
        Element(Puffer, "          ", "errorcount", "0");
        Element(Puffer, "          ", "date", IsoDatum(vokabel.Abfragedatum));
        Puffer += "        </grade>\n"
                  "      </translation>\n"
                  "    </entry>\n";
        if (!vokabel.Kategorie.empty())
            Lektion(vokabel.Kategorie).Eintraege.push_back(nummer);
        if (Puffer.size() >= 65536) {
            Datei.BytesSchreiben(Puffer);
            Puffer.clear();
        }
    }

    void Abschliessen() {
        Puffer += "  </entries>\n";
        if (!Wurzel.Unter.empty()) {
            Puffer += "  <lessons>\n";
            for (const auto& lektion : Wurzel.Unter)
                lektion->Schreiben(Puffer, Datei, "    ");
            Puffer += "  </lessons>\n";
        }
        Puffer += "</kvtml>\n";
        Datei.BytesSchreiben(Puffer);
        Puffer.clear();
        Datei.Abschliessen();
    }

private:
    TCsvSchreiber Datei;
    std::string Puffer;
    int64_t Nummer = 0;
    TLektion Wurzel;
    std::unordered_map<std::string, TLektion*> NachKategorie; // each category's innermost lesson

    void Identifier(int id, std::string_view name, std::string_view locale) {
        Puffer += "    <identifier id=\"" + std::to_string(id) + "\">\n";
        Element(Puffer, "      ", "name", name);
        Element(Puffer, "      ", "locale", locale);
        Puffer += "    </identifier>\n";
    }

    // The path the import reads back as the same category.
    TLektion& Lektion(const std::string& kategorie) {
        auto [stelle, neu] = NachKategorie.try_emplace(kategorie, nullptr);
        if (neu) {
            TLektion* lektion = &Wurzel;
            std::string_view rest = kategorie;
            for (;;) {
                const std::size_t trenner = rest.find(" / ");
                lektion = &lektion->Unterlektion(rest.substr(0, trenner));
                if (trenner == std::string_view::npos)
                    break;
                rest.remove_prefix(trenner + 3);
            }
            stelle->second = lektion;
        }
        return *stelle->second;
    }
};

} // namespace

void KvtmlExportieren(const std::string& pfad, const TKvtmlKopf& kopf,
                      const std::function<void(const TVokabelEmpfaenger&)>& durchlaufen) {
    TKvtmlSchreiber schreiber(pfad, kopf);
    durchlaufen([&](const TVokabel& vokabel) { schreiber.Eintrag(vokabel); });
    schreiber.Abschliessen();
}
