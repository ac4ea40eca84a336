/*
 * Shows the list frame and writes the chosen entry back into the run state. ShowListFrame loads
 * the sorted choices from the declarations, then reselects the current value through
 * lbxChoices_Click.
 */
#include "fill/core/ListObject.h"

#include "fill/core/FillView.h"
#include "fill/core/RunState.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/ListOrder.h"
#include "shared/text/TextCodecs.h"

namespace scv::fill {

ListObject::ListObject(RunState& state, FillView& view) : m_state(state), m_view(view) {}

void ListObject::ShowListFrame(const QString& message, Recordset& declarations) {
    m_lblMessage = message;
    const QString value = m_state.shownValue();
    m_choices = SplitList(declarations.text(tdf::DefaultChoicesField)).Items;
    SortLikeListBox(m_choices);
    // indexOf gives -1 when the current value is not among the choices; nothing is then selected
    // or stored.
    m_selected = int(m_choices.indexOf(value));
    m_view.setListFrame(message, m_choices, m_selected);
    if (m_selected >= 0)
        lbxChoices_Click(m_selected);
    m_view.showTab(2);
}

void ListObject::lbxChoices_Click(int index) {
    if (index < 0 || index >= m_choices.size())
        return;
    m_selected = index;
    // Without a shown variable the selection is kept but nothing is stored.
    if (m_state.ShownVariable.isEmpty())
        return;
    const QString& entry = m_choices.at(index);
    // Reselecting the current value when the frame is shown does not mark the answers as changed.
    if (entry != m_state.shownValue())
        m_state.AnswersChanged = true;
    m_state.storeShownValue(entry);
}

} // namespace scv::fill
