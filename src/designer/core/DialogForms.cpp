/*
 * Holds the dialog models the window shows. Each model sets its selection and fields from clicks,
 * writes Data or the working copy when its Ok button is pressed, and sets Closed so the window
 * returns. Edit Field and Autosave Directory read the declared variables through a table cursor of
 * their own. Edit Field then positions the shared Form Order cursor on one step, and its Ok writes
 * into the record that cursor rests on.
 */
#include "designer/core/DialogForms.h"

#include "designer/core/Designer.h"
#include "designer/core/DesignerMessages.h"
#include "shared/core/ScvError.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/ListOrder.h"

namespace scv::designer {

namespace {

// The Variable of every Declarations row, through a table cursor of its own.
QStringList declaredVariables(Designer& designer) {
    QStringList names;
    std::unique_ptr<Recordset> declarations =
        designer.WorkingCopy().database().openTable(tdf::DeclarationsTable);
    // The cursor moves first only when there are rows, so an empty table gives an empty list.
    if (declarations->recordCount() > 0) {
        declarations->moveFirst();
        while (!declarations->eof()) {
            names << declarations->text(tdf::VariableField);
            declarations->moveNext();
        }
    }
    return names;
}

} // namespace

void DfChoicesForm::cmdDone_Click(const QString& text) {
    Data = text;
    Closed = true;
}

void GenList::Fill(const QStringList& items) {
    cbxList = items;
    SortLikeListBox(cbxList);
    // The index always lies inside the list, or is -1 when the list is empty.
    ListIndex = cbxList.isEmpty() ? -1 : 0;
}

void GenList::cbxList_Click(int index) {
    ListIndex = index >= 0 && index < cbxList.size() ? index : -1;
}

void GenList::cmdOk_Click() {
    if (ListIndex < 0 || ListIndex >= cbxList.size()) {
        Notice(QStringLiteral("select an entry first!"));
        return;
    }
    Data = cbxList.at(ListIndex);
    Closed = true;
}

EditFmForm::EditFmForm(Designer& designer) : m_designer(designer) {}

void EditFmForm::Update(int id, bool) {
    try {
        Recordset& steps = m_designer.WorkingCopy().FormOrderRst();
        lbxVariables = QStringList{tdf::MessageMarker} + declaredVariables(m_designer);
        SortLikeListBox(lbxVariables);
        QString variable;
        // The scan stops at the row whose ID equals id. If no row matches, the cursor ends at eof,
        // the fields stay empty and the selection falls back to the first sorted entry.
        if (steps.recordCount() > 0) {
            steps.moveFirst();
            while (!steps.eof() && steps.field(tdf::IdField).toInt() != id)
                steps.moveNext();
        }
        if (!steps.eof() && !steps.bof()) {
            variable = steps.text(tdf::VariableField);
            tbxMessage = steps.text(tdf::MessageField);
        }
        // A step whose variable is no longer declared also selects entry 0.
        ListIndex = int(lbxVariables.indexOf(variable));
        if (ListIndex < 0)
            ListIndex = 0;
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
}

void EditFmForm::cmdDone_Click() {
    if (ListIndex < 0 || ListIndex >= lbxVariables.size()) {
        Warning(QStringLiteral("Enter a valid variable!"));
        return;
    }
    // A failure is told at the window's event boundary; the dialog stays open.
    Recordset& steps = m_designer.WorkingCopy().FormOrderRst();
    // Writes into the row on which Update left the shared Form Order cursor.
    steps.edit();
    steps.setField(tdf::MessageField, tbxMessage);
    steps.setField(tdf::VariableField, lbxVariables.at(ListIndex));
    steps.update();
    ReturnValue = 1;
    Closed = true;
}

void EditFmForm::cmdCancel_Click() {
    ReturnValue = 2;
    Closed = true;
}

AsDForm::AsDForm(Designer& designer) : m_designer(designer) {}

void AsDForm::Load() {
    try {
        cbxASD = declaredVariables(m_designer);
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    SortLikeListBox(cbxASD);
    // This is -1 when Data is not among the variables, so Done without a click returns an empty
    // Data.
    ListIndex = int(cbxASD.indexOf(Data));
}

void AsDForm::cmdDone_Click() {
    Data = ListIndex >= 0 && ListIndex < cbxASD.size() ? cbxASD.at(ListIndex) : QString();
    Closed = true;
}

} // namespace scv::designer
