// SPDX-License-Identifier: GPL-3.0-or-later
// The application of both programs and its one error report. Every handler of a window (a click, a key, a
// timer, a show or close hook) runs through MitFehlerbericht, so that an error it raises is reported where
// it is raised and never travels through Qt's event delivery, which is built without exception support
// and would skip the clean-up of its own frames. The report's OK returns to the event loop, Cancel ends
// the program at once.
#pragma once

#include <QApplication>
#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <string>
#include <utility>

class TAnwendung : public QApplication {
public:
    TAnwendung(int& argc, char** argv, const QString& titel);
    QString Titel;
};

enum class TFehlerAntwort { OK, Cancel };

// The report's text: the message with a full stop added where it lacks one, an empty line, then the two
// English lines.
QString FehlerberichtText(const std::string& meldung);

// Shows the report for an error; on Cancel ends the program at once.
void FehlerMelden(const std::string& meldung);

// Tests replace the box itself; the function gets the caption and the whole text.
using TFehlerberichtFunktion = std::function<TFehlerAntwort(const QString& titel, const QString& text)>;
void SetFehlerbericht(TFehlerberichtFunktion funktion); // an empty function restores the real box

// Ends the program's event loop, also from inside a modal window. Tests replace it to see that the end
// was asked for.
void ProgrammBeenden();
void SetProgrammEndeFunktion(std::function<void()> funktion); // an empty function restores the real end

// Runs a handler; an error it raises goes to the error report and no further. Returns whether it ran
// through.
template <std::invocable F> bool MitFehlerbericht(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler.what());
    } catch (...) {
        FehlerMelden("Unbekannter Fehler");
    }
    return false;
}

// A handler for connect() and QTimer: the member function of the receiver, run through MitFehlerbericht.
// It takes exactly the member's parameters, so that Qt passes on as many of a signal's values as it wants.
template <typename Objekt, typename Basis, typename... Parameter>
auto MitBericht(Objekt* empfaenger, void (Basis::*handler)(Parameter...)) {
    return [empfaenger, handler](Parameter... werte) {
        MitFehlerbericht([&] { (empfaenger->*handler)(werte...); });
    };
}

// The same for a lambda or another function object; it takes what the function takes of a signal's values.
template <typename F> class TMitBericht {
public:
    explicit TMitBericht(F handler) : Handler(std::move(handler)) {}
    template <typename... Werte>
    requires std::invocable<F&, Werte...>
    void operator()(Werte&&... werte) {
        MitFehlerbericht([&] { std::invoke(Handler, std::forward<Werte>(werte)...); });
    }

private:
    F Handler;
};
template <typename F>
requires(!std::is_member_function_pointer_v<std::decay_t<F>>)
    TMitBericht<std::decay_t<F>> MitBericht(F&& handler) {
    return TMitBericht<std::decay_t<F>>(std::forward<F>(handler));
}
