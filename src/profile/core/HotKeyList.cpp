/*
 * Keeps the hot-key pairs and the selected index together, so the list box lines and the settings
 * block come from the same pairs. add and removeSelected change the pairs and move the selection
 * with them.
 */
#include "profile/core/HotKeyList.h"

#include "shared/text/HotKey.h"

namespace scv::profile {

const QString HotKeyList::NewHotKeyLine = QStringLiteral("new hotkey");
const QString HotKeyList::NewKeyData = QStringLiteral("0A");

HotKeyList::HotKeyList(const PairList& pairs) : m_pairs(pairs) {
    // An empty list fails the bounds check in select, so nothing is selected.
    select(0);
}

QString HotKeyList::Parsed(const QString& info) {
    if (!HotKey::isWellFormed(info))
        return QStringLiteral("(invalid hot key \"") + info + QStringLiteral("\")");
    const HotKey data = HotKey::fromText(info);
    QString text;
    // The modifiers always appear in the order Ctrl, Shift, Alt, whatever order they were set in.
    if (data.control)
        text += QStringLiteral("Ctrl + ");
    if (data.shift)
        text += QStringLiteral("Shift + ");
    if (data.alt)
        text += QStringLiteral("Alt + ");
    return text + data.key;
}

QStringList HotKeyList::lines() const {
    QStringList result;
    for (const Pair& pair : m_pairs.Pairs)
        result << Parsed(pair.Left);
    return result;
}

QString HotKeyList::block() const {
    return RevertHKData(m_pairs);
}

void HotKeyList::select(int index) {
    // With three hot keys, select(3) or select(-2) both give -1.
    m_selected = (index >= 0 && index < count()) ? index : -1;
}

int HotKeyList::add() {
    m_pairs.Pairs.append(Pair{NewKeyData, QString()});
    m_selected = count() - 1;
    return m_selected;
}

void HotKeyList::store(int index, const QString& keydata, const QString& textdata) {
    Pair& pair = m_pairs.Pairs[index];
    pair.Left = keydata;
    pair.Right = textdata;
}

int HotKeyList::removeSelected() {
    const int removed = m_selected;
    if (removed < 0)
        return -1;
    m_pairs.Pairs.removeAt(removed);
    // Removing index 2 of three leaves two and selects index 1. Removing index 0 passes -1, which
    // selects nothing.
    select(removed - 1);
    return removed;
}

} // namespace scv::profile
