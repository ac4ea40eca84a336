#pragma once

#include "designer/core/DesignerMessages.h"
#include "shared/widgets/EventBoundary.h"

#include <QDialog>

namespace scv::designer {

// A dialog bound to a model of the core. It has no control box: only its own buttons close
// it, once the model says Closed. Every event goes through forward(), which runs the model's
// handler through the event boundary (a failure it lets through is a load error), shows the
// model again and closes the dialog when the model is done.
class ModelDialog : public QDialog {
    Q_OBJECT
public:
    ModelDialog(QWidget* parent, const char* name, const QString& caption);

    // Escape does not close a dialog whose model is still open.
    void reject() override;

protected:
    template <typename Event> void forward(Event&& event) {
        RunEvent(event, &ShowLoadError);
        showModel();
        if (modelClosed())
            accept();
    }
    // Shows the model's state with the widgets' signals blocked.
    virtual void refresh() = 0;
    virtual bool modelClosed() const = 0;
    void showModel();
    void closeEvent(QCloseEvent* event) override;
};

} // namespace scv::designer
