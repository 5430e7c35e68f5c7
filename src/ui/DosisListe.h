#pragma once

#include <QListWidget>

// A dose list that keeps its pick: once an entry is selected, no click or key leaves the list with
// none (Ctrl+click or Ctrl+Space on the selected entry, a click beside the entry). Picking another
// entry works as before. The user's command is refused before it reaches the selection, so the
// list's selection-change handler never runs for a change that would not stand. Without a
// Q_OBJECT of its own the list still reports itself as a QListWidget.
class DosisListe : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};
