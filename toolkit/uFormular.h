// SPDX-License-Identifier: GPL-3.0-or-later
// The hooks of a window: its geometry grows with the application font (see uSchrift); FormShow runs each
// time the program shows the window (show(), exec()), not when the window system shows it again, say after
// it was minimised; FormCloseQuery may keep the window open when it is to close; Escape does only what the
// window allows (EscapeWie), never what a dialog does by itself, which is to close and drop whatever was
// typed. Every hook runs through the error report: an error in FormShow leaves the window shown as far as it
// got, one in FormCloseQuery keeps it open. Basis is QDialog or QWidget.
#pragma once

#include "toolkit/uAnwendung.h"
#include "toolkit/uSchrift.h"
#include "toolkit/uZugriffstasten.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <vector>

// What Escape does in one window: a click on the window's way back, where that click loses nothing.
class TEscapeRegel {
public:
    void Setzen(QAbstractButton* knopf, std::initializer_list<QWidget*> felder);
    void Setzen(QAbstractButton* knopf, std::function<bool()> verlustfrei);
    // What the fields hold now counts as kept: shown by the window, or saved.
    void Merken();
    // True while a click would lose nothing typed: no field holds other than what it held when last kept
    // (a text, a number, a choice). An emptied field holds no text to lose.
    bool Verlustfrei() const;
    // Clicks the button where that loses nothing; otherwise nothing happens.
    void Druecken() const;

private:
    QPointer<QAbstractButton> Knopf;
    std::vector<QPointer<QWidget>> Felder;
    std::vector<QVariant> Stand;
    std::function<bool()> Bedingung;
};

template <class Basis> class TFormular : public Basis {
public:
    explicit TFormular(QWidget* eltern = nullptr) : Basis(eltern) {
        MitSchriftWachsen(*this);
        // After the growing's filter, so that it sees the first polish before the growing takes it.
        MitZugriffstasten(*this);
    }

    virtual void FormShow() = 0;
    // Whether the window may close now; it may unless a window says otherwise.
    virtual void FormCloseQuery(bool& schliessen) { schliessen = true; }

protected:
    // Escape clicks knopf, always.
    void EscapeWie(QAbstractButton* knopf) { Escape.Setzen(knopf, {}); }
    // Escape clicks knopf while the fields hold what they held when the window was shown or last kept
    // (FelderGemerkt); otherwise Escape does nothing, since the click would drop what was typed.
    void EscapeWie(QAbstractButton* knopf, std::initializer_list<QWidget*> felder) {
        Escape.Setzen(knopf, felder);
    }
    // Escape clicks knopf while verlustfrei says that the click loses nothing.
    void EscapeWie(QAbstractButton* knopf, std::function<bool()> verlustfrei) {
        Escape.Setzen(knopf, std::move(verlustfrei));
    }
    // What the fields hold now is saved: Escape may leave again.
    void FelderGemerkt() { Escape.Merken(); }

    void showEvent(QShowEvent* ereignis) override {
        Basis::showEvent(ereignis);
        if (!ereignis->spontaneous()) {
            MitFehlerbericht([this] { FormShow(); });
            Escape.Merken();
        }
    }

    void closeEvent(QCloseEvent* ereignis) override {
        bool schliessen = true;
        if (!MitFehlerbericht([&] { FormCloseQuery(schliessen); }) || !schliessen) {
            ereignis->ignore();
            return;
        }
        Basis::closeEvent(ereignis);
    }

    void keyPressEvent(QKeyEvent* ereignis) override {
        if (ereignis->matches(QKeySequence::Cancel)) {
            MitFehlerbericht([this] { Escape.Druecken(); });
            return;
        }
        Basis::keyPressEvent(ereignis);
    }

private:
    TEscapeRegel Escape;
};
