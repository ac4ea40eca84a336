/*
 * Builds the fixed-size Autosave Directory dialog over an AsDForm: a combo box filled from the
 * form's entries and a default Done button, both placed in twips. refresh copies the form's
 * ListIndex into the combo, and modelClosed reports the form's Closed flag. Changes of selection
 * and Done are passed through forward to the form's handlers.
 */
#include "designer/gui/AsDFormDialog.h"

#include "designer/core/DialogForms.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/Twips.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace scv::designer {

AsDFormDialog::AsDFormDialog(AsDForm& form, QWidget* parent)
    : ModelDialog(parent, "AsDForm", QStringLiteral("Autosave Directory")), m_form(form) {
    m_cbxASD = MakeControl<QComboBox>(this, "cbxASD");
    auto* cmdDone = MakeButton(this, "cmdDone", QStringLiteral("&Done"));
    cmdDone->setDefault(true);
    PlaceControl(m_cbxASD, 120, 120, 3975, 315);
    PlaceControl(cmdDone, 120, 600, 3975, 375);
    setFixedSize(TwipsRect(0, 0, 4215, 1095).size());
    move(TwipsPoint(1680, 2328));

    m_cbxASD->addItems(m_form.cbxASD);
    refresh();
    connect(m_cbxASD, &QComboBox::currentIndexChanged, this,
            [this](int index) { forward([this, index] { m_form.cbxASD_Click(index); }); });
    connect(cmdDone, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdDone_Click(); }); });
}

void AsDFormDialog::refresh() {
    // Signals are blocked so that setting the index from the model is not sent back as a click.
    const QSignalBlocker blocker(m_cbxASD);
    m_cbxASD->setCurrentIndex(m_form.ListIndex);
}

bool AsDFormDialog::modelClosed() const {
    return m_form.Closed;
}

} // namespace scv::designer
