#include "DosisListe.h"

QItemSelectionModel::SelectionFlags DosisListe::selectionCommand(const QModelIndex& index,
                                                                 const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags befehl = QListWidget::selectionCommand(index, event);
    const bool leert = !index.isValid() || befehl.testAnyFlags(QItemSelectionModel::Deselect |
                                                               QItemSelectionModel::Toggle);
    if (selectionModel()->hasSelection() && leert) {
        return QItemSelectionModel::NoUpdate;
    }
    return befehl;
}
