#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace scv {

// Puts a control at its place given in twips. A caption that the screen's font cannot show
// in that rectangle would be clipped, so such a control grows just enough to the right and
// downwards to show it whole; it never shrinks.
void PlaceControl(QWidget* control, int left, int top, int width, int height);

// What a fixed caption needs, so that the font of the screen never clips it.
QSize CaptionSize(QWidget* control);
// The width a window needs for the window manager to show its whole title: the caption in a
// bold face beside the title bar's icon and buttons.
int TitleBarWidth(const QWidget* window);

// A control of the form, named by its control name so that code and tests find it.
template <typename T> T* MakeControl(QWidget* parent, const QString& name) {
    auto* control = new T(parent);
    control->setObjectName(name);
    return control;
}

// A label, aligned to the top of its place as the layout in twips assumes. Its text is shown
// as it stands, never read as markup: prompts come from the form's author.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption,
                  bool wordWrap = false);
// A button that is never the default merely because it has the focus.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption);
// A sunken line; its direction follows from its place.
QFrame* MakeLine(QWidget* parent, const QString& name);

} // namespace scv

template <typename T> class QList;

namespace scv {

// Labels to the left of a column of fields: a caption that would run into its field pushes
// the column's left edge just past it (the fields keep their right edges), and each label
// ends before the column starts, so labels and fields never overlap.
void KeepFieldsClearOfLabels(const QList<QLabel*>& labels, const QList<QWidget*>& fields);

} // namespace scv
