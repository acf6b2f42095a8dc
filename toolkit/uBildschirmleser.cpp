// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uBildschirmleser.h"

#include <QLabel>
#include <QWidget>

namespace {

// "&Datei:" is read as "Datei"; "&&" stands for an ampersand that is shown.
QString Vorlesetext(const QString& beschriftung) {
    QString text;
    for (qsizetype i = 0; i < beschriftung.size(); ++i) {
        // An ampersand at the very end has no character after it to take over, so it stays in the
        // name.
        if (beschriftung[i] == u'&' && i + 1 < beschriftung.size())
            ++i;
        text += beschriftung[i];
    }
    text = text.trimmed();
    // Trimming comes first so that "Datei: " still loses its colon; only one colon is removed.
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

} // namespace

void Benennen(QWidget& control, QLabel& beschriftung, const QString& beschreibung) {
    beschriftung.setBuddy(&control);
    Benennen(control, Vorlesetext(beschriftung.text()), beschreibung);
}

void Benennen(QWidget& control, const QString& name, const QString& beschreibung) {
    // Follows the focus proxies to the last one, giving each widget on the way the same name.
    for (QWidget* ziel = &control; ziel; ziel = ziel->focusProxy()) {
        ziel->setAccessibleName(name);
        // An empty description leaves one set earlier in place.
        if (!beschreibung.isEmpty())
            ziel->setAccessibleDescription(beschreibung);
    }
}
