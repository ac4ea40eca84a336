#pragma once

#include <Qt>

namespace scv::fill {

// A key-down of the memo box as the memo tools read it: the key code (letters 65-90, digits
// 48-57, as Qt numbers them) and the modifier mask Shift 1, Ctrl 2, Alt 4. A handler that
// takes the key sets keyCode to 0, and the key is swallowed.
struct MemoKey {
    int keyCode = 0;
    int shift = 0;

    static MemoKey fromQt(int key, Qt::KeyboardModifiers modifiers);
    bool swallowed() const { return keyCode == 0; }
};

} // namespace scv::fill
