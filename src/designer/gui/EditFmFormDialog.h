#pragma once

#include "designer/gui/ModelDialog.h"

class QListWidget;
class QPlainTextEdit;

namespace scv::designer {

class EditFmForm;

// "Edit Field": the variable and the message of one step.
class EditFmFormDialog : public ModelDialog {
    Q_OBJECT
public:
    EditFmFormDialog(EditFmForm& form, QWidget* parent);

protected:
    void refresh() override;
    bool modelClosed() const override;

private:
    EditFmForm& m_form;
    QListWidget* m_lbxVariables;
    QPlainTextEdit* m_tbxMessage;
};

} // namespace scv::designer
