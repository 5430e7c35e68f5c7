#pragma once

#include "Ampelfarbe.h"
#include "GespeicherteWerte.h"
#include "VorratAnpassen.h"

#include <QString>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QValidator;
class QWidget;
class Kreis;

// The controls of one row of the window: the name, the dose list, the stock, the days, the run-out
// date and the light. It shows and reads the row; which values the row stands for is the
// window's business.
class Fensterzeile {
public:
    // Finds the row's controls by their names in the window description. Its two fields take one
    // line of any length, checked by `einzeilig`, and show its beginning while nobody edits them;
    // the name's tooltip is the whole name. The stock field's menu is the window's to build.
    Fensterzeile(const QWidget* fenster, int nr, QValidator* einzeilig);

    QLineEdit* Name() const { return m_name; }
    QListWidget* Dosis() const { return m_dosis; }
    QLineEdit* Vorrat() const { return m_vorrat; }

    // A name of blanks counts as a name.
    bool Benannt() const;
    // The name as the field shows it, shortened to what a box or dialog naming the medication
    // shows of it.
    QString AngezeigterName() const;
    // The same for the name `bytes` as this row's field would show it.
    QString AngezeigterName(const std::string& bytes) const;

    // The row as the screen holds it: name and stock as their bytes, the selected dose (empty
    // when none is selected).
    kapsolin::GespeicherteZeile Lesen() const;
    std::string GewaehlteDosis() const;

    // Saved values as read from the file, the dose at the list position the model gives for it.
    void WerteZeigen(const kapsolin::GespeicherteZeile& werte, int dosisPosition);
    // What the stock update gives: a named row shows its stock, days and date; every row its light.
    void AnzeigeZeigen(const kapsolin::ZeilenAnzeige& anzeige);
    // Selecting raises the list's selection-change handler at once, as a pick by the user would.
    void DosisPositionSetzen(int position);
    void VorratSetzen(const std::string& vorrat);

    // The current row's two fields are yellow, the others have their ordinary look.
    void Markieren(bool aktuell);
    void Schreibschuetzen(bool schreibgeschuetzt);
    // Nothing of the row can be edited or picked any more, and its light shows no colour.
    void Sperren();

    // Everything the row shows, so that two rows can change places.
    struct Inhalt {
        std::string Name, Dosis, Vorrat;
        QString Tage, Datum;
        kapsolin::Ampelfarbe Licht;
    };
    Inhalt InhaltLesen() const;
    void InhaltSetzen(const Inhalt& inhalt);

private:
    void TageZeigen(const QString& tage);

    QLineEdit* m_name;
    QListWidget* m_dosis;
    QLineEdit* m_vorrat;
    QLabel* m_tage;
    QLabel* m_datum;
    Kreis* m_licht;
    // The days' label as the design places it, and the font size of the row's figures.
    int m_tageRechts;
    int m_tageBreite;
    int m_zahlPixel;
};
