// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/uKvtml.h"

#include "store/uSystem.h"
#include "store/uVokabeln.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cstdio>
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
    QHash<QString, std::string> LektionVon;

private:
    QXmlStreamReader& Xml;
    QStringList Pfad;      // the elements open below "kvtml"
    QStringList Lektionen; // the names of the open lessons
    QString Uebersetzung;  // the language of the open translation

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
            Titel = Text(Xml);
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
            Lektionen.append(QString());
        } else if (InLektionen() && name == u"name" && Pfad.size() >= 2 &&
                   Pfad[Pfad.size() - 2] == u"container") {
            Lektionen.last() = QString::fromStdString(Text(Xml));
            Pfad.removeLast();
        } else if (InLektionen() && name == u"entry" && !Lektionen.isEmpty()) {
            const QString id = Id();
            if (!LektionVon.contains(id))
                LektionVon.insert(id, Lektionen.join(QStringLiteral(" / ")).toStdString());
        }
    }

    void Ende() {
        if (Pfad.isEmpty())
            return; // the end of "kvtml"
        if (InLektionen() && Pfad.last() == u"container")
            Lektionen.removeLast();
        Pfad.removeLast();
    }

    void Pruefen() const {
        if (Xml.hasError())
            throw TDateiAbgelehnt(QStringLiteral("Die KVTML-Datei ist kein wohlgeformtes XML: Zeile %1: %2")
                                      .arg(Xml.lineNumber())
                                      .arg(Xml.errorString())
                                      .toStdString());
    }
};

void Uebernehmen(QXmlStreamReader& xml, const QByteArray& anfang, TCsvDokument& dokument) {
    dokument.Leeren();
    TKvtmlLeser leser(xml);
    leser.Lesen();
    const std::string heute = DatumMitStrich(uSystem::Heute());
    int zeile = 0;
    for (const TEintrag& eintrag : leser.Eintraege) {
        // An entry without either text would only be an empty card.
        if (eintrag.Bekannt.empty() && eintrag.Fremd.empty())
            continue;
        const std::string texte[FeldAnzahl] = {
            leser.Titel, leser.LektionVon.value(eintrag.Id), eintrag.Bekannt, eintrag.Fremd, "1", heute,
            heute};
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
    // Read as a stream: the XML never lies in memory as a whole.
    QXmlStreamReader xml(&datei);
    Uebernehmen(xml, datei.peek(2), dokument);
}

void KvtmlLadenAusText(std::string_view bytes, TCsvDokument& dokument) {
    const QByteArray daten = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QXmlStreamReader xml(daten);
    Uebernehmen(xml, daten.left(2), dokument);
}
