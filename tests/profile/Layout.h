#pragma once

#include <QLabel>
#include <QRect>

// What a control covers on screen. A label is transparent beyond its caption, which starts
// at its top left corner, so only the caption counts.
inline QRect OccupiedRect(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control))
        return QRect(label->pos(), label->sizeHint()) & label->geometry();
    return control->geometry();
}
