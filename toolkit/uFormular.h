// The Show hook of a window: FormShow runs each time the program shows the window (show(), exec()), not when
// the window system shows it again, say after it was minimised. Basis is QDialog or QWidget.
#pragma once

#include <QShowEvent>

template <class Basis> class TFormular : public Basis {
public:
    using Basis::Basis;

    virtual void FormShow() = 0;

protected:
    void showEvent(QShowEvent* ereignis) override {
        Basis::showEvent(ereignis);
        if (!ereignis->spontaneous())
            FormShow();
    }
};
