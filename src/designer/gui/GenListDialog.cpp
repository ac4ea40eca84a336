#include "designer/gui/GenListDialog.h"

#include "designer/core/DialogForms.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/Twips.h"

#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

namespace scv::designer {

GenListDialog::GenListDialog(GenList& form, QWidget* parent)
    : ModelDialog(parent, "GenList", form.Caption), m_form(form) {
    m_cbxList = MakeControl<QListWidget>(this, "cbxList");
    m_cbxList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* cmdOk = MakeButton(this, "cmdOk", QStringLiteral("&Ok"));
    cmdOk->setDefault(true);
    PlaceControl(m_cbxList, 120, 120, 3615, 1995);
    PlaceControl(cmdOk, 120, 2220, 3615, 375);
    setFixedSize(TwipsRect(0, 0, 3855, 2715).size());

    // The list comes sorted from the model.
    m_cbxList->addItems(m_form.cbxList);
    refresh();
    connect(m_cbxList, &QListWidget::currentRowChanged, this,
            [this](int row) { forward([this, row] { m_form.cbxList_Click(row); }); });
    connect(m_cbxList, &QListWidget::itemDoubleClicked, this,
            [this] { forward([this] { m_form.cbxList_DblClick(); }); });
    connect(cmdOk, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdOk_Click(); }); });
}

void GenListDialog::refresh() {
    const QSignalBlocker blocker(m_cbxList);
    m_cbxList->setCurrentRow(m_form.ListIndex);
    if (m_form.ListIndex < 0)
        m_cbxList->clearSelection();
}

bool GenListDialog::modelClosed() const {
    return m_form.Closed;
}

void GenListDialog::showEvent(QShowEvent* event) {
    // The usual place (over the dialog that opened it) is given by the dialog's own show
    // handling, and only to a dialog not moved yet: the offset comes after it.
    ModelDialog::showEvent(event);
    // The table chooser opens a little right and down of its usual place, so the chooser
    // before it stays in sight.
    if (m_form.OffsetTwips != 0 && !event->spontaneous())
        move(pos() + TwipsPoint(m_form.OffsetTwips, m_form.OffsetTwips));
}

} // namespace scv::designer
