#pragma once

namespace scv::designer {

class AsDForm;
class DBUpdatesForm;
class DfChoicesForm;
class EditFmForm;
class GenList;
class VariableForm;

// What the core needs of the editor's window: its modal dialogs. Each dialog is a model of
// the core; the window shows its form bound to the model and returns once the model says
// Closed (the forms have no control box, so only their own buttons close them). Everything
// else the window shows it reads from the core after each forwarded event.
class DesignerView {
public:
    virtual ~DesignerView();

    virtual void showVariableForm(VariableForm& form) = 0;
    virtual void showDfChoicesForm(DfChoicesForm& form) = 0;
    virtual void showGenList(GenList& form) = 0;
    virtual void showDBUpdatesForm(DBUpdatesForm& form) = 0;
    virtual void showEditFmForm(EditFmForm& form) = 0;
    virtual void showAsDForm(AsDForm& form) = 0;
};

} // namespace scv::designer
