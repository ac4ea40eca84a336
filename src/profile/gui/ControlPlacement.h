#pragma once

class QWidget;

namespace scv {

// Puts a control at its place given in twips. A caption that the screen's font cannot show
// in that rectangle would be clipped, so such a control grows just enough to the right and
// downwards to show it whole; it never shrinks.
void PlaceControl(QWidget* control, int left, int top, int width, int height);

} // namespace scv

class QLabel;
template <typename T> class QList;

namespace scv {

// Labels to the left of a column of fields: a caption that would run into its field pushes
// the column's left edge just past it (the fields keep their right edges), and each label
// ends before the column starts, so labels and fields never overlap.
void KeepFieldsClearOfLabels(const QList<QLabel*>& labels, const QList<QWidget*>& fields);

} // namespace scv
