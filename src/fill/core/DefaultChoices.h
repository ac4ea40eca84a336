#pragma once

#include "shared/text/TextCodecs.h"

#include <QStringList>

namespace scv {
class Recordset;
}

namespace scv::fill {

class FillView;
class MemoObject;

// The logic of the Defaults window: the variable's default choices in a sorted list, the
// first preselected; a choice goes into the memo.
class DefaultChoices {
public:
    DefaultChoices(MemoObject& memo, FillView& view);

    // Fills the list from the Default Choices of dataSet's row (the step's variable).
    void Startup(Recordset& dataSet);
    // Inserts entry selected of the list (-1: none selected) and hands the focus back to the
    // memo; the window clears its selection.
    void DoChoice(int selected);
    // Esc in the list: back to the memo, nothing inserted.
    void Escape();

    // The entries in the order the list shows them.
    const QStringList& lbxChoices() const { return m_entries; }
    // The entry selected when the list is filled: the first, or none for an empty list.
    int initialSelection() const { return m_entries.isEmpty() ? -1 : 0; }

private:
    MemoObject& m_memo;
    FillView& m_view;
    TextList m_choices;
    QStringList m_entries;
};

} // namespace scv::fill
