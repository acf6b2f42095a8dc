// The base of a window: its geometry grows with the application font (see uSchrift), and FormShow runs
// each time the program shows the window (show(), exec()), not when the window system shows it again, say
// after it was minimised. Basis is QDialog or QWidget.
#pragma once

#include "toolkit/uSchrift.h"

#include <QShowEvent>

template <class Basis> class TFormular : public Basis {
public:
    explicit TFormular(QWidget* eltern = nullptr) : Basis(eltern) { MitSchriftWachsen(*this); }

    virtual void FormShow() = 0;

protected:
    void showEvent(QShowEvent* ereignis) override {
        Basis::showEvent(ereignis);
        if (!ereignis->spontaneous())
            FormShow();
    }
};
