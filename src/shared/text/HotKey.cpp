/*
 * Turns a Qt key press into a key code and a modifier mask, and converts hot keys between their
 * stored text (modifier digit then key character) and separate flags; matches compares a stored
 * text with a key-down by that digit and the character's code.
 */
#include "shared/text/HotKey.h"

namespace scv {

KeyDown KeyDown::fromQt(int key, Qt::KeyboardModifiers modifiers) {
    KeyDown keyDown;
    keyDown.keyCode = key;
    // Each modifier adds its own bit, so Ctrl+Shift gives a mask of 1 + 2 = 3.
    if (modifiers & Qt::ShiftModifier)
        keyDown.shift |= ModifierMask::Shift;
    if (modifiers & Qt::ControlModifier)
        keyDown.shift |= ModifierMask::Control;
    if (modifiers & Qt::AltModifier)
        keyDown.shift |= ModifierMask::Alt;
    return keyDown;
}

bool HotKey::isWellFormed(const QString& keydata) {
    return keydata.size() >= 2 && keydata.at(0) >= QLatin1Char('0') &&
           keydata.at(0) <= QLatin1Char('9');
}

bool HotKey::matches(const QString& keydata, const KeyDown& keyDown) {
    // The size test rejects texts longer than two characters, which isWellFormed accepts.
    if (keydata.size() != 2 || !isWellFormed(keydata) || keyDown.swallowed())
        return false;
    // For example, "3A" fires on Ctrl+Shift+A: '3' - '0' = 3 equals the mask, and 'A' (65) equals
    // keyCode.
    return keydata.at(0).unicode() - '0' == keyDown.shift &&
           keydata.at(1).unicode() == keyDown.keyCode;
}

HotKey HotKey::fromText(const QString& keydata) {
    HotKey data;
    // The key is taken before the check, so a malformed text still keeps its tail.
    data.key = keydata.mid(1);
    if (!isWellFormed(keydata))
        return data;
    const int modifiers = keydata.at(0).unicode() - '0';
    data.shift = modifiers & ModifierMask::Shift;
    data.control = modifiers & ModifierMask::Control;
    data.alt = modifiers & ModifierMask::Alt;
    return data;
}

int HotKey::modifierDigit() const {
    // The bits are distinct, so this sum equals their union; Control with Alt gives 6.
    return (shift ? ModifierMask::Shift : 0) + (control ? ModifierMask::Control : 0) +
           (alt ? ModifierMask::Alt : 0);
}

QString HotKey::toText() const {
    return QString::number(modifierDigit()) + key;
}

} // namespace scv
