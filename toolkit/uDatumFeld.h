// SPDX-License-Identifier: GPL-3.0-or-later
// The date field: a line edit in the locale's short date format that may be empty, a 23-pixel drop-down
// button and a calendar popup with headings, day names and the buttons "OK" and "Cancel".
#pragma once

#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

class TDatumFeld : public QWidget {
    Q_OBJECT
public:
    explicit TDatumFeld(QWidget* eltern = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    // Day number 0 shows as an empty field.
    void SetDatum(double tagesNummer);
    // The whole day number of the text, or std::nullopt when the text is empty or unreadable.
    std::optional<double> Datum() const;
    // The day number, or `standard` when the text is empty or unreadable.
    double DatumOder(double standard) const;

    void SetWochenAbMontag(bool abMontag);
    QLineEdit* Eingabe() const { return edt; }
    QToolButton* Knopf() const { return btn; }

signals:
    void Geaendert();

protected:
    void resizeEvent(QResizeEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override; // Alt+Down and F4 open the calendar

private:
    QLineEdit* edt;
    QToolButton* btn;
    bool WochenAbMontag = false;
    void KalenderZeigen(); // modal through ModalZeigen; OK writes the chosen date into the text
    void PopupPlatzieren(QWidget& popup) const;
};
