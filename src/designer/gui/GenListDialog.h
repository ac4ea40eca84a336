#pragma once

#include "designer/gui/ModelDialog.h"

class QListWidget;

namespace scv::designer {

class GenList;

// The generic chooser: a sorted list and Ok; Ok with nothing chosen keeps it open.
class GenListDialog : public ModelDialog {
    Q_OBJECT
public:
    GenListDialog(GenList& form, QWidget* parent);

protected:
    void refresh() override;
    bool modelClosed() const override;
    void showEvent(QShowEvent* event) override;

private:
    GenList& m_form;
    QListWidget* m_cbxList;
};

} // namespace scv::designer
