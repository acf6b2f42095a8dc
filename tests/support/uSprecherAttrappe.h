// SPDX-License-Identifier: GPL-3.0-or-later
// The speech engine of the window tests: no sound and no speech service. It writes down what it was
// asked to speak; a test makes it unavailable. Every window test has it as the program-wide speaker, so
// that no test starts the real engine.
#pragma once

#include "toolkit/uSprache.h"

#include <string>
#include <vector>

class TSprecherAttrappe : public ISprecher {
public:
    struct TAufruf {
        QString Text;
        std::string Sprache;
        bool operator==(const TAufruf&) const = default;
    };
    std::vector<TAufruf> Gesprochen;

    bool Verfuegbar() const override { return Bereit; }
    QString Grund() const override { return Bereit ? QString() : FehlerGrund; }
    void Sprechen(const QString& text, const std::string& sprachcode) override {
        if (Bereit)
            Gesprochen.push_back({text, sprachcode});
    }

    // As an engine that has started, or one that cannot speak for the reason given.
    void Setzen(bool bereit, const QString& grund = QString()) {
        Bereit = bereit;
        FehlerGrund = grund;
        emit Geaendert();
    }

private:
    bool Bereit = true;
    QString FehlerGrund;
};

inline TSprecherAttrappe& TestSprecher() {
    static TSprecherAttrappe sprecher;
    return sprecher;
}
