#pragma once

#include "designer/gui/ModelDialog.h"

class QPlainTextEdit;

namespace scv::designer {

class DfChoicesForm;

// "Default Choice": one default choice in a multi-line box; Done is the only way out.
class DfChoicesFormDialog : public ModelDialog {
    Q_OBJECT
public:
    DfChoicesFormDialog(DfChoicesForm& form, QWidget* parent);

protected:
    void refresh() override {}
    bool modelClosed() const override;

private:
    DfChoicesForm& m_form;
    QPlainTextEdit* m_tbxData;
};

} // namespace scv::designer
