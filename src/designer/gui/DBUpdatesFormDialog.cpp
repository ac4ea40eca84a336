/*
 * Builds the modal Database Update dialog over a DBUpdatesForm: two combo boxes filled from the
 * model's lists, and a Done button. Each index change is written into the model through forward(),
 * which then shows the model again and closes the dialog once the model reports Closed. refresh()
 * copies the model's indices back with the combo signals blocked, so showing the model never
 * writes a change back into it.
 */
#include "designer/gui/DBUpdatesFormDialog.h"

#include "designer/core/DBUpdatesForm.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace scv::designer {

DBUpdatesFormDialog::DBUpdatesFormDialog(DBUpdatesForm& form, QWidget* parent)
    : ModelDialog(parent, "DBUpdatesForm", QStringLiteral("Database Update")), m_form(form) {
    auto* label1 = MakeLabel(this, "Label1", QStringLiteral("Table Variable"));
    m_cbxTableVariable = MakeControl<QComboBox>(this, "cbxTableVariable");
    auto* label2 = MakeLabel(this, "Label2", QStringLiteral("My Variable"));
    m_cbxMyVariable = MakeControl<QComboBox>(this, "cbxMyVariable");
    auto* cmdDone = MakeButton(this, "cmdDone", QStringLiteral("&Done"));
    cmdDone->setDefault(true);
    PlaceControl(label1, 120, 120, 3615, 255);
    PlaceControl(m_cbxTableVariable, 120, 360, 3615, 315);
    PlaceControl(label2, 120, 780, 3615, 255);
    PlaceControl(m_cbxMyVariable, 120, 1020, 3615, 315);
    PlaceControl(cmdDone, 120, 1500, 3615, 375);
    // The fixed size leaves a 120 margin right and below: 120 + 3615 + 120 = 3855 wide, and 1500 +
    // 375 + 120 = 1995 high.
    setFixedSize(TwipsRect(0, 0, 3855, 1995).size());

    // The lists come sorted from the model, which the caller has loaded.
    m_cbxTableVariable->addItems(m_form.cbxTableVariable);
    m_cbxMyVariable->addItems(m_form.cbxMyVariable);
    // Runs after the items exist, because setCurrentIndex needs them, and before connect, so the
    // starting selection is not forwarded to the model.
    refresh();
    connect(m_cbxTableVariable, &QComboBox::currentIndexChanged, this,
            [this](int index) { forward([this, index] { m_form.TableIndex = index; }); });
    connect(m_cbxMyVariable, &QComboBox::currentIndexChanged, this,
            [this](int index) { forward([this, index] { m_form.MyIndex = index; }); });
    connect(cmdDone, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdDone_Click(); }); });
}

void DBUpdatesFormDialog::refresh() {
    const QSignalBlocker tableBlocker(m_cbxTableVariable);
    const QSignalBlocker myBlocker(m_cbxMyVariable);
    m_cbxTableVariable->setCurrentIndex(m_form.TableIndex);
    m_cbxMyVariable->setCurrentIndex(m_form.MyIndex);
}

bool DBUpdatesFormDialog::modelClosed() const {
    return m_form.Closed;
}

} // namespace scv::designer
