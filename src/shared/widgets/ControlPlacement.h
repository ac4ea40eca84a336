#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace scv {

// Puts a control at its place given in twips. A caption that the screen's font cannot show
// in that rectangle would be clipped, so such a control grows just enough to the right and
// downwards to show it whole; it never shrinks.
void PlaceControl(QWidget* control, int left, int top, int width, int height);

// A control of the form, named by its control name so that code and tests find it.
template <typename T> T* MakeControl(QWidget* parent, const char* name) {
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// A caption label, aligned to the top of its place as the layout in twips assumes.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption);

} // namespace scv

template <typename T> class QList;

namespace scv {

// Labels to the left of a column of fields: a caption that would run into its field pushes
// the column's left edge just past it (the fields keep their right edges), and each label
// ends before the column starts, so labels and fields never overlap.
void KeepFieldsClearOfLabels(const QList<QLabel*>& labels, const QList<QWidget*>& fields);

} // namespace scv
