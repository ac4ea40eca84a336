/*
 * Converts between a stored keydata and its three modifier flags and key, using the bits below.
 */
#include "profile/core/KeyData.h"

namespace scv {

namespace {

constexpr int ShiftBit = 1;
constexpr int ControlBit = 2;
constexpr int AltBit = 4;

} // namespace

bool KeyData::isWellFormed(const QString& keydata) {
    return keydata.size() >= 2 && keydata.at(0) >= QLatin1Char('0') &&
           keydata.at(0) <= QLatin1Char('9');
}

KeyData KeyData::fromText(const QString& keydata) {
    KeyData data;
    // The key is taken before the form is checked. So "A" gives an empty key, and "xQ" gives "Q"
    // with no modifiers.
    data.key = keydata.mid(1);
    if (!isWellFormed(keydata))
        return data;
    // For example, "6B": 6 is 2 plus 4, so Ctrl and Alt are set and Shift is not.
    const int modifiers = keydata.at(0).unicode() - '0';
    data.shift = modifiers & ShiftBit;
    data.control = modifiers & ControlBit;
    data.alt = modifiers & AltBit;
    return data;
}

int KeyData::modifierDigit() const {
    // Ctrl with Alt gives 6, so toText writes "6B" for that key.
    return (shift ? ShiftBit : 0) + (control ? ControlBit : 0) + (alt ? AltBit : 0);
}

QString KeyData::toText() const {
    return QString::number(modifierDigit()) + key;
}

} // namespace scv
