/*
 * Works out what a selection command would leave selected before it is applied. A command that
 * would empty a filled selection is dropped whole; the others reach Qt's model unchanged. While
 * nothing is selected, nothing is refused.
 */
#include "DosisAuswahl.h"

#include <QListWidget>

namespace {

// Whether the command would leave nothing selected, from the indexes selected now.
bool WuerdeLeeren(const QModelIndexList& gewaehlt, const QItemSelection& auswahl,
                  QItemSelectionModel::SelectionFlags befehl) {
    QModelIndexList danach;
    // Clear empties the old selection first: with Select on another entry that entry remains, on
    // its own nothing does.
    if (!befehl.testFlag(QItemSelectionModel::Clear)) {
        danach = gewaehlt;
    }
    for (const QModelIndex& index : auswahl.indexes()) {
        const bool drin = danach.contains(index);
        if (befehl.testFlag(QItemSelectionModel::Select) ||
            (befehl.testFlag(QItemSelectionModel::Toggle) && !drin)) {
            if (!drin) {
                danach.append(index);
            }
        } else if (befehl.testFlag(QItemSelectionModel::Deselect) ||
                   befehl.testFlag(QItemSelectionModel::Toggle)) {
            danach.removeAll(index);
        }
    }
    return danach.isEmpty();
}

} // namespace

void DosisAuswahl::select(const QItemSelection& auswahl,
                          QItemSelectionModel::SelectionFlags befehl) {
    const QModelIndexList gewaehlt = selectedIndexes();
    if (!gewaehlt.isEmpty() && WuerdeLeeren(gewaehlt, auswahl, befehl)) {
        return;
    }
    QItemSelectionModel::select(auswahl, befehl);
}

void DosisAuswahlEinsetzen(QListWidget* liste) {
    QItemSelectionModel* bisher = liste->selectionModel();
    liste->setSelectionModel(new DosisAuswahl(liste->model(), liste));
    // A view does not delete the selection model it is relieved of, so this happens here, after
    // the new one is in place.
    delete bisher;
}
