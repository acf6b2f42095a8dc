// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uZugriffstasten.h"

#include "toolkit/uAnwendung.h"
#include "toolkit/uFensterHilfen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

// Letters every keyboard layout types with Alt: no umlauts.
bool Tastbar(QChar zeichen) {
    return zeichen.unicode() < 128 && zeichen.isLetterOrNumber();
}

// The places of the characters the text shows, in raw positions: "&&" shows as one '&'.
std::vector<qsizetype> Zeichen(const QString& text) {
    std::vector<qsizetype> plaetze;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plaetze.push_back(i);
    }
    return plaetze;
}

// Each control's place in the window's tab chain; controls outside it come after it.
std::map<const QWidget*, int> Kette(QWidget& fenster) {
    std::map<const QWidget*, int> plaetze;
    int n = 0;
    for (QWidget* w = fenster.nextInFocusChain(); w && w != &fenster; w = w->nextInFocusChain())
        if (!plaetze.count(w))
            plaetze[w] = n++;
    return plaetze;
}

// A control whose text carries an access key: a button, or a label that moves the focus to its field.
struct TTraeger {
    QWidget* Control;
    QString Text;
    std::function<void(const QString&)> Setzen;
    QWidget* Ziel; // where its key leads in the tab chain
};

std::vector<TTraeger> Traeger(QWidget& fenster) {
    std::vector<TTraeger> traeger;
    for (QAbstractButton* knopf : EigeneControls<QAbstractButton>(fenster))
        traeger.push_back({knopf, knopf->text(), [knopf](const QString& t) { knopf->setText(t); }, knopf});
    for (QLabel* label : EigeneControls<QLabel>(fenster))
        if (label->buddy() && label->textFormat() != Qt::RichText)
            traeger.push_back(
                {label, label->text(), [label](const QString& t) { label->setText(t); }, label->buddy()});
    for (QGroupBox* box : EigeneControls<QGroupBox>(fenster))
        if (box->isCheckable())
            traeger.push_back({box, box->title(), [box](const QString& t) { box->setTitle(t); }, box});
    const std::map<const QWidget*, int> kette = Kette(fenster);
    auto platz = [&kette](const TTraeger& t) {
        const auto ort = kette.find(t.Ziel);
        return ort == kette.end() ? static_cast<int>(kette.size()) : ort->second;
    };
    std::stable_sort(traeger.begin(), traeger.end(),
                     [&](const TTraeger& a, const TTraeger& b) { return platz(a) < platz(b); });
    return traeger;
}

void TastenVergeben(QWidget& fenster) {
    std::vector<TTraeger> traeger = Traeger(fenster);
    QString belegt;
    for (const TTraeger& t : traeger)
        if (const QChar taste = Zugriffstaste(t.Text); !taste.isNull())
            belegt += taste;
    // First letters are the ones users guess: each text gets its own where it is free, before any text gets
    // another of its letters.
    for (const bool nurAnfang : {true, false})
        for (TTraeger& t : traeger)
            if (Zugriffstaste(t.Text).isNull())
                if (const QString neu = MitZugriffstaste(t.Text, belegt, nurAnfang); neu != t.Text) {
                    t.Setzen(neu);
                    t.Text = neu;
                }
}

// Tab leaves a grid or a list: the arrow keys move inside it.
void TabVerlaesstTabellen(QWidget& fenster) {
    for (QAbstractItemView* ansicht : EigeneControls<QAbstractItemView>(fenster))
        ansicht->setTabKeyNavigation(false);
}

// A screen reader's name for the control, where it has none: a combo box's name on Linux is its value.
bool Namenlos(QWidget& control) {
    if (!control.accessibleName().trimmed().isEmpty())
        return false;
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(&control);
    if (!zugang)
        return false;
    const QString name = zugang->text(QAccessible::Name).trimmed();
    return name.isEmpty() || name == zugang->text(QAccessible::Value).trimmed();
}

QString Benennung(QWidget& control, QWidget& fenster) {
    for (QLabel* label : EigeneControls<QLabel>(fenster))
        if (label->buddy() == &control)
            if (QString text = OhneZugriffstaste(label->text()).trimmed(); !text.isEmpty()) {
                while (text.endsWith(u':'))
                    text.chop(1);
                return text.trimmed();
            }
    if (!control.toolTip().isEmpty())
        return control.toolTip();
    if (auto* zeile = qobject_cast<QLineEdit*>(&control); zeile && !zeile->placeholderText().isEmpty())
        return zeile->placeholderText();
    return fenster.windowTitle();
}

void Benennen(QWidget& control, QWidget& fenster) {
    if (control.window() == &fenster && control.focusPolicy() != Qt::NoFocus && !control.focusProxy() &&
        Namenlos(control))
        control.setAccessibleName(Benennung(control, fenster));
}

void Benennen(QWidget& fenster) {
    for (QWidget* control : EigeneControls<QWidget>(fenster))
        Benennen(*control, fenster);
}

// Gives the keys on the window's first polish and on each show by the program.
class TZugriffstastenWaechter : public QObject {
public:
    explicit TZugriffstastenWaechter(QWidget& fenster) : QObject(&fenster) {
        fenster.installEventFilter(this);
    }

    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (objekt != parent())
            return false;
        auto& fenster = *static_cast<QWidget*>(objekt);
        const QEvent::Type art = ereignis->type();
        if (art == QEvent::Polish || (art == QEvent::Show && !ereignis->spontaneous()))
            MitFehlerbericht([&fenster] { ZugriffstastenVergeben(fenster); });
        // A control the window gets once it is built (a scroll area around the controls that the screen
        // has no room for) is named as it is polished.
        if (art == QEvent::ChildPolished)
            if (auto* control = qobject_cast<QWidget*>(static_cast<QChildEvent*>(ereignis)->child()))
                MitFehlerbericht([control, &fenster] { Benennen(*control, fenster); });
        return false;
    }
};

} // namespace

QChar Zugriffstaste(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'&') {
            if (text[i + 1] != u'&')
                return text[i + 1].toLower();
            ++i;
        }
    return {};
}

QString MitZugriffstaste(const QString& text, QString& belegt, bool nurAnfang) {
    if (!Zugriffstaste(text).isNull())
        return text;
    const std::vector<qsizetype> plaetze = Zeichen(text);
    // The first letter, then the first letters of the other words, then any other letter.
    std::vector<qsizetype> reihe;
    for (std::size_t k = 0; k < plaetze.size(); ++k) {
        const bool wortanfang = k == 0 || !text[plaetze[k - 1]].isLetterOrNumber();
        if (Tastbar(text[plaetze[k]]) && wortanfang)
            reihe.push_back(plaetze[k]);
    }
    if (nurAnfang)
        reihe.resize(std::min<std::size_t>(reihe.size(), 1));
    else
        for (qsizetype platz : plaetze)
            if (Tastbar(text[platz]) && std::find(reihe.begin(), reihe.end(), platz) == reihe.end())
                reihe.push_back(platz);
    for (qsizetype platz : reihe) {
        const QChar taste = text[platz].toLower();
        if (!belegt.contains(taste)) {
            belegt += taste;
            QString mit = text;
            mit.insert(platz, u'&');
            return mit;
        }
    }
    return text;
}

QString OhneZugriffstaste(const QString& text) {
    QString ohne;
    for (qsizetype platz : Zeichen(text))
        ohne += text[platz];
    return ohne;
}

void ZugriffstastenVergeben(QWidget& fenster) {
    TastenVergeben(fenster);
    TabVerlaesstTabellen(fenster);
    Benennen(fenster);
}

void MitZugriffstasten(QWidget& fenster) {
    new TZugriffstastenWaechter(fenster);
}

void Kurztaste(QWidget& fenster, const QKeySequence& taste, QWidget& ziel) {
    auto* kurz = new QShortcut(taste, &fenster);
    QObject::connect(kurz, &QShortcut::activated, &ziel, MitBericht([ziel = QPointer<QWidget>(&ziel)] {
                         if (!ziel || !ziel->isEnabled() || !ziel->isVisible())
                             return;
                         if (auto* knopf = qobject_cast<QAbstractButton*>(ziel.data())) {
                             knopf->click();
                             return;
                         }
                         ziel->setFocus(Qt::ShortcutFocusReason);
                         if (auto* zeile = qobject_cast<QLineEdit*>(ziel.data()))
                             zeile->selectAll();
                     }));
}
