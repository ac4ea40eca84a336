/*
 * Loads a step's default choices, sorted as the list shows them, and inserts the one picked into
 * the memo.
 */
#include "fill/core/DefaultChoices.h"

#include "fill/core/FillView.h"
#include "fill/core/MemoObject.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/ListOrder.h"

namespace scv::fill {

DefaultChoices::DefaultChoices(MemoObject& memo, FillView& view) : m_memo(memo), m_view(view) {}

void DefaultChoices::Startup(Recordset& dataSet) {
    m_entries.clear();
    m_choices = SplitList(dataSet.text(tdf::DefaultChoicesField));
    m_entries = m_choices.Items;
    // Sorted here so the indices the window passes to DoChoice match the shown order.
    SortLikeListBox(m_entries);
}

void DefaultChoices::DoChoice(int selected) {
    // -1 or any index outside the list inserts nothing, but the focus still returns to the memo.
    if (selected >= 0 && selected < m_entries.size())
        m_memo.GetData(m_entries.at(selected));
    m_view.focusMemo();
}

void DefaultChoices::Escape() {
    m_view.focusMemo();
}

} // namespace scv::fill
