/*
 * Base of the model-bound dialogs. Escape (reject) and the close event are both refused until the
 * derived class's modelClosed() reports true, and showModel only calls the derived refresh().
 */
#include "designer/gui/ModelDialog.h"

#include <QCloseEvent>

namespace scv::designer {

ModelDialog::ModelDialog(QWidget* parent, const char* name, const QString& caption)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    setModal(true);
}

void ModelDialog::reject() {
    if (modelClosed())
        QDialog::reject();
}

void ModelDialog::showModel() {
    refresh();
}

void ModelDialog::closeEvent(QCloseEvent* event) {
    if (modelClosed())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace scv::designer
