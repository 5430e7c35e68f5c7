#pragma once

#include <QItemSelectionModel>

class QListWidget;

// The selection of a dose list: once an entry is selected, no click or key leaves the list with
// none (Ctrl+click or Ctrl+Space on the selected entry, a click beside the entry). Picking another
// entry still works. Refusing the clear, instead of restoring afterwards, keeps the list's
// selection-change handler from running for a change that never stands.
class DosisAuswahl : public QItemSelectionModel {
    Q_OBJECT

public:
    using QItemSelectionModel::QItemSelectionModel;
    using QItemSelectionModel::select;

    void select(const QItemSelection& auswahl, QItemSelectionModel::SelectionFlags befehl) override;
};

// Gives the list this selection model in place of its own.
void DosisAuswahlEinsetzen(QListWidget* liste);
