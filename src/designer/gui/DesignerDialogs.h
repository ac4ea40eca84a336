#pragma once

#include "designer/core/DesignerView.h"

class QWidget;

namespace scv::designer {

// The editor's modal dialogs, each shown through the interaction seam bound to the model the
// core filled; returns once the model is closed. A dialog opened from another dialog is
// owned by the one on top.
class DesignerDialogs : public DesignerView {
public:
    explicit DesignerDialogs(QWidget* window = nullptr) : m_window(window) {}

    void showVariableForm(VariableForm& form) override;
    void showDfChoicesForm(DfChoicesForm& form) override;
    void showGenList(GenList& form) override;
    void showDBUpdatesForm(DBUpdatesForm& form) override;
    void showEditFmForm(EditFmForm& form) override;
    void showAsDForm(AsDForm& form) override;

private:
    QWidget* parent() const;

    QWidget* m_window;
};

} // namespace scv::designer
