#pragma once

#include <QStringList>

class QListWidget;
class QWidget;

namespace scv::designer {

// A list box of the editor: one entry chosen at a time.
QListWidget* MakeList(QWidget* parent, const char* name);

// Shows the lines of a list box and its selection (-1 for none) without raising its
// signals; the lines are rebuilt only when they changed, so the view keeps its scroll place.
void ShowList(QListWidget* list, const QStringList& lines, int index);

} // namespace scv::designer
