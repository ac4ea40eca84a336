#pragma once

#include "designer/gui/ModelDialog.h"

class QComboBox;

namespace scv::designer {

class DBUpdatesForm;

// "Database Update": a field of the linked table and the variable it fills; Done only.
class DBUpdatesFormDialog : public ModelDialog {
    Q_OBJECT
public:
    DBUpdatesFormDialog(DBUpdatesForm& form, QWidget* parent);

protected:
    void refresh() override;
    bool modelClosed() const override;

private:
    DBUpdatesForm& m_form;
    QComboBox* m_cbxTableVariable;
    QComboBox* m_cbxMyVariable;
};

} // namespace scv::designer
