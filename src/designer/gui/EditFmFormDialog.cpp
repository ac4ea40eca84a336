/*
 * Builds the Edit Field dialog over an EditFmForm: a list of variables, a message box, and Ok and
 * Cancel. Row changes and both buttons reach the model through forward(), which shows the model
 * again and may close the dialog. The message is written straight into the model on every edit,
 * without forward(), so typing never triggers a refresh or a close.
 */
#include "designer/gui/EditFmFormDialog.h"

#include "designer/core/DialogForms.h"
#include "shared/text/LineBreaks.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/Twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace scv::designer {

EditFmFormDialog::EditFmFormDialog(EditFmForm& form, QWidget* parent)
    : ModelDialog(parent, "EditFmForm", QStringLiteral("Edit Field")), m_form(form) {
    auto* label1 = MakeLabel(this, "Label1", QStringLiteral("Variables"));
    m_lbxVariables = MakeControl<QListWidget>(this, "lbxVariables");
    m_lbxVariables->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* label2 = MakeLabel(this, "Label2", QStringLiteral("Message"));
    m_tbxMessage = MakeControl<QPlainTextEdit>(this, "tbxMessage");
    m_tbxMessage->setTabChangesFocus(true);
    auto* cmdDone = MakeButton(this, "cmdDone", QStringLiteral("&Ok"));
    auto* cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    PlaceControl(label1, 120, 120, 2415, 255);
    PlaceControl(m_lbxVariables, 120, 360, 2415, 2595);
    PlaceControl(label2, 2640, 120, 3855, 255);
    PlaceControl(m_tbxMessage, 2640, 360, 3855, 2595);
    PlaceControl(cmdDone, 2640, 3060, 1815, 375);
    PlaceControl(cmdCancel, 4680, 3060, 1815, 375);
    setFixedSize(TwipsRect(0, 0, 6615, 3555).size());

    m_lbxVariables->addItems(m_form.lbxVariables);
    // The text is set before textChanged is connected, so the starting text is not copied back
    // into the model.
    m_tbxMessage->setPlainText(ToWidgetText(m_form.tbxMessage));
    refresh();
    connect(m_lbxVariables, &QListWidget::currentRowChanged, this,
            [this](int row) { forward([this, row] { m_form.lbxVariables_Click(row); }); });
    connect(m_tbxMessage, &QPlainTextEdit::textChanged, this,
            [this] { m_form.tbxMessage = ToStoredText(m_tbxMessage->toPlainText()); });
    connect(cmdDone, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdDone_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdCancel_Click(); }); });
}

void EditFmFormDialog::refresh() {
    const QSignalBlocker blocker(m_lbxVariables);
    // A ListIndex of -1 leaves no current row, and clearSelection then makes sure no row stays
    // highlighted. Signals are blocked, so this does not reach lbxVariables_Click.
    m_lbxVariables->setCurrentRow(m_form.ListIndex);
    if (m_form.ListIndex < 0)
        m_lbxVariables->clearSelection();
}

bool EditFmFormDialog::modelClosed() const {
    return m_form.Closed;
}

} // namespace scv::designer
