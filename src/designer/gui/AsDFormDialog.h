#pragma once

#include "designer/gui/ModelDialog.h"

class QComboBox;

namespace scv::designer {

class AsDForm;

// "Autosave Directory": chooses the variable of one auto-save entry; Done only.
class AsDFormDialog : public ModelDialog {
    Q_OBJECT
public:
    AsDFormDialog(AsDForm& form, QWidget* parent);

protected:
    void refresh() override;
    bool modelClosed() const override;

private:
    AsDForm& m_form;
    QComboBox* m_cbxASD;
};

} // namespace scv::designer
