/*
 * Builds the Default Choice dialog: one multi-line box holding the DfChoicesForm's Data, and a
 * Done button. The text is converted to widget line breaks when the dialog loads and back to
 * stored form when Done is pressed, and cmdDone_Click receives it through forward(). Nothing is
 * written to the model while the user types.
 */
#include "designer/gui/DfChoicesFormDialog.h"

#include "designer/core/DialogForms.h"
#include "shared/text/LineBreaks.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/Twips.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace scv::designer {

DfChoicesFormDialog::DfChoicesFormDialog(DfChoicesForm& form, QWidget* parent)
    : ModelDialog(parent, "DfChoicesForm", QStringLiteral("Default Choice")), m_form(form) {
    m_tbxData = MakeControl<QPlainTextEdit>(this, "tbxData");
    // Tab moves the focus on to Done instead of typing a tab character into the data.
    m_tbxData->setTabChangesFocus(true);
    auto* cmdDone = MakeButton(this, "cmdDone", QStringLiteral("&Done"));
    PlaceControl(m_tbxData, 120, 120, 4815, 1935);
    PlaceControl(cmdDone, 120, 2160, 4815, 375);
    setFixedSize(TwipsRect(0, 0, 5055, 2655).size());

    // The box gets Data when the dialog loads and gives it back when Done closes it.
    m_tbxData->setPlainText(ToWidgetText(m_form.Data));
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        forward([this] { m_form.cmdDone_Click(ToStoredText(m_tbxData->toPlainText())); });
    });
}

bool DfChoicesFormDialog::modelClosed() const {
    return m_form.Closed;
}

} // namespace scv::designer
