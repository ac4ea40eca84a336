/*
 * Implements the core's DesignerView by opening one model-bound dialog per request. Each dialog
 * lives on the stack and runs modally through the Interaction seam, so each show call returns only
 * when that dialog's exec ends.
 */
#include "designer/gui/DesignerDialogs.h"

#include "designer/gui/AsDFormDialog.h"
#include "designer/gui/DBUpdatesFormDialog.h"
#include "designer/gui/DfChoicesFormDialog.h"
#include "designer/gui/EditFmFormDialog.h"
#include "designer/gui/GenListDialog.h"
#include "designer/gui/VariableFormDialog.h"
#include "shared/seam/Interaction.h"

#include <QApplication>

namespace scv::designer {

namespace {

template <typename Dialog, typename Form> void show(Form& form, QWidget* parent) {
    Dialog dialog(form, parent);
    Interaction::instance().execDialog(dialog);
}

} // namespace

// The active modal widget is preferred, so a dialog opened from another dialog is owned by and
// sits over that one. With no modal widget open, the window given at construction is the parent,
// and that may be null.
QWidget* DesignerDialogs::parent() const {
    if (QWidget* top = QApplication::activeModalWidget())
        return top;
    return m_window;
}

void DesignerDialogs::showVariableForm(VariableForm& form) {
    show<VariableFormDialog>(form, parent());
}

void DesignerDialogs::showDfChoicesForm(DfChoicesForm& form) {
    show<DfChoicesFormDialog>(form, parent());
}

void DesignerDialogs::showGenList(GenList& form) {
    show<GenListDialog>(form, parent());
}

void DesignerDialogs::showDBUpdatesForm(DBUpdatesForm& form) {
    show<DBUpdatesFormDialog>(form, parent());
}

void DesignerDialogs::showEditFmForm(EditFmForm& form) {
    show<EditFmFormDialog>(form, parent());
}

void DesignerDialogs::showAsDForm(AsDForm& form) {
    show<AsDFormDialog>(form, parent());
}

} // namespace scv::designer
