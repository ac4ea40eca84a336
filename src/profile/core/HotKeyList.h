#pragma once

#include "shared/text/TextCodecs.h"

#include <QStringList>

namespace scv::profile {

// The settings window's hot keys: pair k holds the keydata (Left) and textdata (Right) of one
// hot key, in file order, and at most one of them is selected. The list box shows exactly
// these entries, so every rule about adding, removing and selecting lives here.
class HotKeyList {
public:
    // The line the list box shows for a hot key that is being added.
    static const QString NewHotKeyLine;
    // The combination a new hot key starts with: key A, no modifier.
    static const QString NewKeyData;

    HotKeyList() = default;
    // Selects the first hot key when there is one.
    explicit HotKeyList(const PairList& pairs);

    // The display text of a keydata: "Ctrl + ", "Shift + ", "Alt + " as its modifier digit
    // holds them, then the key character. A malformed keydata is shown as it stands, marked.
    static QString Parsed(const QString& info);

    int count() const { return m_pairs.Count(); }
    const Pair& at(int index) const { return m_pairs.Pairs.at(index); }
    const PairList& pairs() const { return m_pairs; }
    // Parsed of every keydata, in order.
    QStringList lines() const;
    // The hot-key block of settings.txt.
    QString block() const;

    // -1 when nothing is selected.
    int selected() const { return m_selected; }
    bool hasSelection() const { return m_selected >= 0; }
    // An index outside the list selects nothing.
    void select(int index);

    // Appends a new hot key (NewKeyData, no text), selects it and returns its index.
    int add();
    void store(int index, const QString& keydata, const QString& textdata);
    // Removes the selected hot key and selects the one above it; removing the first leaves
    // nothing selected. Returns the removed index, or -1 when nothing was selected.
    int removeSelected();

private:
    PairList m_pairs;
    int m_selected = -1;
};

} // namespace scv::profile
