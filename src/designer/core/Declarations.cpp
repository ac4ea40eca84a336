/*
 * Drives the Declarations tab over the working copy's declarations recordset. Update rebuilds the
 * sorted list of variable names and reselects CurString, and a click moves the recordset to the
 * clicked name. Add writes a placeholder row and opens the variable editor on it. EditEntry shows
 * the VariableForm, then puts the recordset on the row whose name becomes CurString before
 * rebuilding the list. Each recordset error is shown, and the tab is rebuilt from what could be
 * read.
 */
#include "designer/core/Declarations.h"

#include "designer/core/Designer.h"
#include "designer/core/DesignerMessages.h"
#include "designer/core/DesignerView.h"
#include "designer/core/VariableForm.h"
#include "shared/core/ScvError.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/ListOrder.h"

namespace scv::designer {

Declarations::Declarations(Designer& designer) : m_designer(designer) {}

void Declarations::Update() {
    // Cleared first so a failed read leaves an empty list with no selection, not the old one.
    ListIndex = -1;
    lbxVariables.clear();
    try {
        Recordset& declarations = m_designer.WorkingCopy().DeclarationsRst();
        if (declarations.recordCount() > 0) {
            declarations.moveFirst();
            // The names are read from the first record on, so moveFirst is needed after seeks and
            // deletes have moved the shared recordset.
            lbxVariables = declarations.textsToEnd(tdf::VariableField);
        }
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    SortLikeListBox(lbxVariables);
    // -1 when CurString is empty or not listed, while the buttons follow CurString and not the
    // list selection.
    ListIndex = int(lbxVariables.indexOf(CurString));
    UpdateAllowedButtons();
}

void Declarations::UpdateAllowedButtons() {
    ButtonsEnabled = !CurString.isEmpty();
}

void Declarations::lbxVariables_Click(int index) {
    if (index < 0 || index >= lbxVariables.size())
        return;
    ListIndex = index;
    CurString = lbxVariables.at(index);
    try {
        // The recordset's current row follows the selected variable.
        m_designer.WorkingCopy().DeclarationsRst().seek(QStringLiteral("="), CurString);
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    UpdateAllowedButtons();
}

void Declarations::cmdEdit_Click() {
    if (ListIndex >= 0)
        EditEntry(lbxVariables.at(ListIndex), false);
    // The changed flag is set even when nothing is selected.
    m_designer.SetChanged();
}

void Declarations::lbxVariables_DblClick() {
    if (ListIndex >= 0)
        EditEntry(lbxVariables.at(ListIndex), false);
}

void Declarations::cmdAdd_Click() {
    try {
        Recordset& declarations = m_designer.WorkingCopy().DeclarationsRst();
        declarations.addNew();
        // The placeholder row carries the new-variable name and the memo insert kind; a cancelled
        // Add finds it again by that name.
        declarations.setField(tdf::VariableField, tdf::NewVariableName);
        declarations.setField(tdf::KindOfVariableField, tdf::KindMemoInsert);
        declarations.update();
        EditEntry(tdf::NewVariableName, true);
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    m_designer.SetChanged();
}

void Declarations::EditEntry(const QString& VString, bool IsMakingNewVariable) {
    VariableForm form(m_designer);
    form.Update(VString, IsMakingNewVariable);
    m_designer.View().showVariableForm(form);
    try {
        Recordset& declarations = m_designer.WorkingCopy().DeclarationsRst();
        // A ReturnValue of 1 means the form was accepted, and CurString is then read from wherever
        // the form left the current row.
        if (form.ReturnValue != 1) {
            // The placeholder row of a cancelled Add is never kept.
            if (IsMakingNewVariable) {
                // A cancelled Add deletes its placeholder row and returns without rebuilding the
                // list.
                declarations.seek(QStringLiteral("="), tdf::NewVariableName);
                if (!declarations.noMatch())
                    declarations.deleteRow();
            }
            if (IsMakingNewVariable)
                return;
            // A cancelled edit goes back to the row of the variable's stored name, so CurString
            // stays on it.
            declarations.seek(QStringLiteral("="), form.StoredName());
        }
        CurString = declarations.text(tdf::VariableField);
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    Update();
}

void Declarations::cmdRemove_Click() {
    if (ListIndex >= 0 && Ask(QStringLiteral("are you sure you want to delete this?"),
                              MessageButtons::YesNo) == MessageResult::Yes) {
        try {
            Recordset& declarations = m_designer.WorkingCopy().DeclarationsRst();
            declarations.seek(QStringLiteral("="), lbxVariables.at(ListIndex));
            if (!declarations.noMatch()) {
                declarations.deleteRow();
                // The selection moves to the row before the deleted one, or to none when the
                // deleted row was the first.
                declarations.movePrevious();
                CurString = declarations.bof() ? QString() : declarations.text(tdf::VariableField);
            }
        } catch (const ScvError& error) {
            ShowLoadError(error);
        }
        Update();
    }
    // The changed flag is set even when the answer is No.
    m_designer.SetChanged();
}

} // namespace scv::designer
