#pragma once

#include <QString>

namespace scv {

// A hot key's combination in its stored two-character form: the modifier digit (the sum of
// Shift 1, Ctrl 2 and Alt 4) followed by the key character, "2A" for Ctrl+A.
struct KeyData {
    bool shift = false;
    bool control = false;
    bool alt = false;
    QString key;

    // Only a hand-edited settings.txt holds a keydata shorter than two characters or without
    // a leading digit. Such a text gives no modifiers and whatever follows its first character
    // as the key, so it can still be shown and corrected.
    static KeyData fromText(const QString& keydata);
    static bool isWellFormed(const QString& keydata);

    int modifierDigit() const;
    QString toText() const;
};

} // namespace scv
