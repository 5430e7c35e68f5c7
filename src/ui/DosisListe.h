#pragma once

#include <QListWidget>

// A dose list: the entries of the model's dose table, in its order, each as high as the list is
// drawn for (18 pixels, whatever the font's line). It keeps its pick: once an entry is selected,
// no click or key leaves the list with none (Ctrl+click or Ctrl+Space on the selected entry, a
// click beside the entry). Picking another entry works as before. The user's command is refused
// before it reaches the selection, so the list's selection-change handler never runs for a change
// that would not stand. Without a Q_OBJECT of its own the list still reports itself as a
// QListWidget.
class DosisListe : public QListWidget {
public:
    explicit DosisListe(QWidget* parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};
