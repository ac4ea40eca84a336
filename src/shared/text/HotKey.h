#pragma once

#include <QString>
#include <Qt>

namespace scv {

// The modifier mask of a key-down, and the modifier digit of a stored hot key: the sum of
// these bits.
namespace ModifierMask {
constexpr int Shift = 1;
constexpr int Control = 2;
constexpr int Alt = 4;
} // namespace ModifierMask

// A key-down as the memo box reports it: the key code (letters 65-90, digits 48-57, as Qt
// numbers them) and the modifier mask. A handler that takes the key sets keyCode to 0, and
// the key is swallowed.
struct KeyDown {
    int keyCode = 0;
    int shift = 0;

    static KeyDown fromQt(int key, Qt::KeyboardModifiers modifiers);
    bool swallowed() const { return keyCode == 0; }
};

// A hot key's combination in its stored two-character form (keydata): the modifier digit
// followed by the key character, "2A" for Ctrl+A.
struct HotKey {
    bool shift = false;
    bool control = false;
    bool alt = false;
    QString key;

    // Only a hand-edited settings.txt holds a keydata shorter than two characters or without
    // a leading digit. Such a text gives no modifiers and whatever follows its first character
    // as the key, so it can still be shown and corrected.
    static HotKey fromText(const QString& keydata);
    static bool isWellFormed(const QString& keydata);
    // Whether the stored keydata fires on the key-down: its modifier digit equals the mask and
    // its key character's code equals the key code. Anything but a digit and one character
    // never fires.
    static bool matches(const QString& keydata, const KeyDown& keyDown);

    int modifierDigit() const;
    QString toText() const;
};

} // namespace scv
