/*
 * Fills the two pick lists of the Database Update dialog and reads the chosen pair back. LoadMV
 * lists the variables of the working copy's declarations table, and LoadTV lists the fields of the
 * lookup table. Each sorts its list and preselects the entry equal to the stored myvar or
 * tablevar. cmdDone_Click turns the two selections back into names, an empty name for no
 * selection, and marks the form closed.
 */
#include "designer/core/DBUpdatesForm.h"

#include "designer/core/Designer.h"
#include "designer/core/DesignerMessages.h"
#include "designer/core/LookupDatabase.h"
#include "shared/core/ScvError.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/ListOrder.h"

namespace scv::designer {

void DBUpdatesForm::Load(Designer& designer) {
    LoadMV(designer);
    LoadTV();
}

void DBUpdatesForm::LoadMV(Designer& designer) {
    cbxMyVariable.clear();
    try {
        std::unique_ptr<Recordset> declarations =
            designer.WorkingCopy().database().openTable(tdf::DeclarationsTable);
        if (declarations->recordCount() > 0) {
            declarations->moveFirst();
            while (!declarations->eof()) {
                const QString name = declarations->text(tdf::VariableField);
                // The variable being edited is listed under the name now in its Name box, so it
                // can be picked under a new name.
                cbxMyVariable << (name == OldName ? NameBox : name);
                declarations->moveNext();
            }
        }
    } catch (const ScvError& error) {
        // A failed read is shown, and whatever was listed before it is kept and sorted.
        ShowLoadError(error);
    }
    SortLikeListBox(cbxMyVariable);
    // -1 when myvar is not listed, including an empty myvar.
    MyIndex = int(cbxMyVariable.indexOf(myvar));
}

void DBUpdatesForm::LoadTV() {
    cbxTableVariable.clear();
    TableIndex = -1;
    Database database;
    try {
        // If the lookup database does not open, the list stays empty with TableIndex -1.
        if (!OpenLookupDatabase(database, DBFilename, DBType, ProgramDir))
            return;
        cbxTableVariable = database.fieldNames(DBTable);
        database.close();
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    SortLikeListBox(cbxTableVariable);
    // Unlike MyIndex, this falls back to the first field when tablevar is not listed.
    TableIndex = cbxTableVariable.isEmpty() ? -1 : 0;
    const int equal = int(cbxTableVariable.indexOf(tablevar));
    if (equal >= 0)
        TableIndex = equal;
}

void DBUpdatesForm::cmdDone_Click() {
    myvar = MyIndex >= 0 && MyIndex < cbxMyVariable.size() ? cbxMyVariable.at(MyIndex) : QString();
    tablevar = TableIndex >= 0 && TableIndex < cbxTableVariable.size()
                   ? cbxTableVariable.at(TableIndex)
                   : QString();
    Closed = true;
}

} // namespace scv::designer
