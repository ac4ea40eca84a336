/*
 * Turns a Qt key press into the memo tools' MemoKey form.
 */
#include "fill/gui/MemoKey.h"

namespace scv::fill {

MemoKey MemoKey::fromQt(int key, Qt::KeyboardModifiers modifiers) {
    MemoKey memoKey;
    memoKey.keyCode = key;
    // The bits add up, so Ctrl+Shift+A gives keyCode 65 with shift 3.
    if (modifiers & Qt::ShiftModifier)
        memoKey.shift |= 1;
    if (modifiers & Qt::ControlModifier)
        memoKey.shift |= 2;
    if (modifiers & Qt::AltModifier)
        memoKey.shift |= 4;
    return memoKey;
}

} // namespace scv::fill
