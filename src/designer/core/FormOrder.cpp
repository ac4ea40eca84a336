/*
 * Keeps the Field Order tab's lines and selection in step with the Form Order rows of the working
 * copy. Adding, removing and moving steps go through FormOrderRenumbering on the shared Form Order
 * cursor. Update then requeries and rebuilds every line, keeping the selection when it still fits.
 * Editing one step goes through the Edit Field dialog and rewrites only that line. Errors are
 * reported in the error box, and the list keeps whatever lines were filled before the error.
 */
#include "designer/core/FormOrder.h"

#include "designer/core/Designer.h"
#include "designer/core/DesignerMessages.h"
#include "designer/core/DesignerView.h"
#include "designer/core/DialogForms.h"
#include "shared/core/ScvError.h"
#include "shared/tdf/FormOrderRenumbering.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/TextCodecs.h"

namespace scv::designer {

namespace {
constexpr qsizetype LineLength = 75;
}

FormOrder::FormOrder(Designer& designer) : m_designer(designer) {}

QString FormOrder::LineOf(const QString& variable, const QString& message) {
    if (variable != tdf::MessageMarker)
        return variable;
    // The message is cut before its line breaks are replaced. An 80-character message gives its
    // first 75 characters plus "...", while a 75-character one gets no suffix.
    QString line = message.left(LineLength);
    scv::Replace(line, CRLF, QStringLiteral(" "));
    if (message.size() > LineLength)
        line += QStringLiteral("...");
    return line;
}

void FormOrder::Update() {
    fill(true);
}

void FormOrder::ShowLoaded() {
    fill(false);
}

void FormOrder::fill(bool requery) {
    // The old selection is restored after the refill only when it still indexes a line; otherwise
    // it stays -1.
    const int remembered = ListIndex;
    ListIndex = -1;
    lbxFormOrder.clear();
    try {
        Recordset& steps = m_designer.WorkingCopy().FormOrderRst();
        if (requery)
            steps.requery();
        if (steps.recordCount() > 0) {
            steps.moveFirst();
            // textsToEnd reads from the current row to the end, hence moveFirst before each read.
            // Messages are read only when some step is a message step, and then index k of both
            // lists belongs to the same row.
            const QStringList variables = steps.textsToEnd(tdf::VariableField);
            // Only a message step shows its message.
            QStringList messages;
            if (variables.contains(tdf::MessageMarker)) {
                steps.moveFirst();
                messages = steps.textsToEnd(tdf::MessageField);
            }
            lbxFormOrder.reserve(variables.size());
            for (qsizetype k = 0; k < variables.size(); ++k)
                lbxFormOrder << LineOf(variables[k], messages.isEmpty() ? QString() : messages[k]);
        }
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    if (remembered >= 0 && remembered < lbxFormOrder.size())
        ListIndex = remembered;
    UpdateAllowedButtons();
}

void FormOrder::UpdateAllowedButtons() {
    ButtonsEnabled = ListIndex >= 0;
}

void FormOrder::lbxFormOrder_Click(int index) {
    ListIndex = index >= 0 && index < lbxFormOrder.size() ? index : -1;
    UpdateAllowedButtons();
}

void FormOrder::cmdEdit_Click() {
    if (ListIndex >= 0)
        EditEntry(ListIndex, false);
    m_designer.SetChanged();
}

void FormOrder::lbxFormOrder_DblClick() {
    if (ListIndex >= 0)
        EditEntry(ListIndex, false);
    m_designer.SetChanged();
}

void FormOrder::cmdAdd_Click() {
    // The new step goes right after the selection, or at ID 0 when nothing is selected (ListIndex
    // -1 gives k 0).
    const int k = ListIndex + 1;
    try {
        FormOrderRenumbering::insertAt(m_designer.WorkingCopy().FormOrderRst(), k);
        Update();
        // The new step is selected before Edit Field opens; cancelling the dialog deletes it again
        // in EditEntry.
        lbxFormOrder_Click(k);
        EditEntry(k, true);
    } catch (const ScvError& error) {
        ShowLoadError(error);
        Update();
    }
    m_designer.SetChanged();
}

void FormOrder::EditEntry(int id, bool MakingNewVariable) {
    EditFmForm form(m_designer);
    form.Update(id, MakingNewVariable);
    m_designer.View().showEditFmForm(form);
    if (form.ReturnValue != 1) {
        if (MakingNewVariable)
            DeleteID(id);
        return;
    }
    try {
        Recordset& steps = m_designer.WorkingCopy().FormOrderRst();
        // Only this line is rewritten, from the row Edit Field left the cursor on; the list is not
        // requeried.
        if (id >= 0 && id < lbxFormOrder.size())
            lbxFormOrder[id] =
                LineOf(steps.text(tdf::VariableField), steps.text(tdf::MessageField));
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
}

void FormOrder::DeleteID(int id) {
    try {
        FormOrderRenumbering::deleteAt(m_designer.WorkingCopy().FormOrderRst(), id);
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    Update();
    lbxFormOrder_Click(id - 1);
}

void FormOrder::cmdRemove_Click() {
    if (ListIndex >= 0 && Ask(QStringLiteral("are you sure you want to delete this?"),
                              MessageButtons::YesNo) == MessageResult::Yes)
        DeleteID(ListIndex);
    m_designer.SetChanged();
}

void FormOrder::MoveUp() {
    const int p = ListIndex;
    // Swaps steps p and p-1. The selection follows the moved step only when the exchange
    // succeeded, and the list is refilled either way.
    if (p > 0) {
        try {
            FormOrderRenumbering::exchange(m_designer.WorkingCopy().FormOrderRst(), p, p - 1);
            ListIndex = p - 1;
        } catch (const ScvError& error) {
            ShowLoadError(error);
        }
        Update();
    }
    m_designer.SetChanged();
}

void FormOrder::MoveDown() {
    const int p = ListIndex;
    // The last line cannot move down: with 3 lines, only p of 0 or 1 passes.
    if (p >= 0 && p < lbxFormOrder.size() - 1) {
        try {
            FormOrderRenumbering::exchange(m_designer.WorkingCopy().FormOrderRst(), p, p + 1);
            ListIndex = p + 1;
        } catch (const ScvError& error) {
            ShowLoadError(error);
        }
        Update();
    }
    m_designer.SetChanged();
}

} // namespace scv::designer
