/*
 * Helpers for the editor's single-selection list boxes. ShowList converts the stored lines to
 * widget text and compares them with what the list shows. It rebuilds the list only when they
 * differ, then sets the row. All of this runs with the list's signals blocked, so the core is not
 * told of its own change.
 */
#include "designer/gui/ListDisplay.h"

#include "shared/text/LineBreaks.h"
#include "shared/widgets/ControlPlacement.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace scv::designer {

QListWidget* MakeList(QWidget* parent, const char* name) {
    auto* list = MakeControl<QListWidget>(parent, name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void ShowList(QListWidget* list, const QStringList& lines, int index) {
    const QSignalBlocker blocker(list);
    // A stored line break shows as a line break, not as a stray carriage return.
    QStringList wanted;
    for (const QString& line : lines)
        wanted << ToWidgetText(line);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    if (shown != wanted) {
        list->clear();
        list->addItems(wanted);
    }
    list->setCurrentRow(index);
    if (index < 0)
        list->clearSelection();
}

} // namespace scv::designer
