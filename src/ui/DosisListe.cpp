/*
 * Fills a list from the dose table and filters the selection commands the view derives from clicks
 * and keys. Changes made directly on the selection model do not pass through this filter.
 */
#include "DosisListe.h"

#include "Dosis.h"

DosisListe::DosisListe(QWidget* parent) : QListWidget(parent) {
    for (const std::string_view text : kapsolin::Dosisliste) {
        auto* eintrag = new QListWidgetItem(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        // Set before the entry joins the list, where each change would be announced to the view.
        eintrag->setSizeHint(QSize(0, 18));
        addItem(eintrag);
    }
}

QItemSelectionModel::SelectionFlags DosisListe::selectionCommand(const QModelIndex& index,
                                                                 const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags befehl = QListWidget::selectionCommand(index, event);
    // ClearAndSelect contains neither flag, so picking another entry passes; an invalid index
    // belongs to no entry.
    const bool leert = !index.isValid() || befehl.testAnyFlags(QItemSelectionModel::Deselect |
                                                               QItemSelectionModel::Toggle);
    if (selectionModel()->hasSelection() && leert) {
        return QItemSelectionModel::NoUpdate;
    }
    return befehl;
}
