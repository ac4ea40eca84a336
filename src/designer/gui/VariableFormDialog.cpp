/*
 * Edits one VariableForm through a three-tab dialog. The constructor builds and places every
 * control, fills the lists and boxes from the form, shows the form's state once with refresh, and
 * only then connects the controls. Each control's event goes to the form, most of them through
 * forward. refresh copies the form's state back into the controls, using signal blockers or
 * user-only signals so that showing a value does not send it to the form again. modelClosed
 * reports the form's Closed flag.
 */
#include "designer/gui/VariableFormDialog.h"

#include "designer/core/VariableForm.h"
#include "designer/gui/CheckBoxState.h"
#include "designer/gui/DirectoryList.h"
#include "designer/gui/ListDisplay.h"
#include "shared/store/LookupKinds.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace scv::designer {

VariableFormDialog::VariableFormDialog(VariableForm& form, QWidget* parent)
    : ModelDialog(parent, "VariableForm", QStringLiteral("Variable")), m_form(form) {
    // Each make…Tab call also sets the member pointers that refresh and connectControls use later,
    // so all three tabs must be built before either of those runs; the order of addTab is the
    // order of the tabs on screen.
    m_VSSTab = MakeControl<QTabWidget>(this, "VSSTab");
    m_VSSTab->addTab(makeGeneralTab(), QStringLiteral("General"));
    m_VSSTab->addTab(makeDatabaseTab(), QStringLiteral("Database"));
    m_VSSTab->addTab(makeFileInsertionTab(), QStringLiteral("File Insertion"));
    auto* cmdDone = MakeButton(this, "cmdDone", QStringLiteral("&Ok"));
    auto* cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    // Return in a box means Ok; without a default of its own the dialog would take the first
    // button after the focus, the default choices' Add.
    cmdDone->setDefault(true);
    // Positions are in twips. The tab control starts 120 in and is 7215 wide, so with the same 120
    // margin on the right the dialog is 120 + 7215 + 120 = 7455 wide. Cancel ends at 5760 + 1575 =
    // 7335, the tab control's right edge, and the height 4935 is the buttons' top 4440 plus their
    // 375 plus 120.
    PlaceControl(m_VSSTab, 120, 120, 7215, 4215);
    PlaceControl(cmdDone, 4080, 4440, 1575, 375);
    PlaceControl(cmdCancel, 5760, 4440, 1575, 375);
    setFixedSize(TwipsRect(0, 0, 7455, 4935).size());

    // Filled before connectControls: on an empty combo box addItems selects item 0 and emits
    // currentIndexChanged, which would otherwise overwrite the form's KindOfVariable with the
    // first kind before refresh shows the stored one.
    m_cbxKindofVariable->addItems(m_form.cbxKindofVariable);
    m_cbxDatabaseType->addItems(LookupKinds::shownNames());
    // The name and default value are written to their boxes only here. refresh never touches these
    // two boxes, so after construction they only carry the user's typing into the form.
    m_tbxVariable->setText(m_form.tbxVariable);
    m_tbxDefaultValue->setText(m_form.tbxDefaultValue);
    // Runs before connectControls, so the values refresh puts into the controls are not reported
    // back to the form as edits.
    refresh();
    connectControls();
    // A name typed as soon as the dialog opens goes into the Name box, not the tab bar.
    m_tbxVariable->setFocus();
    connect(cmdDone, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdDone_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdCancel_Click(); }); });
}

// Two columns of 3255 start at x 120 and 3600, so a full-width row is 3600 + 3255 − 120 = 6735.
// The choice list is 5175 wide, and its three buttons stand at x 5400, each 480 below the last.
QWidget* VariableFormDialog::makeGeneralTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("General"));
    auto* lblName = MakeLabel(tab, "lblName", QStringLiteral("Name"));
    m_tbxVariable = MakeControl<QLineEdit>(tab, "tbxVariable");
    auto* lblKind = MakeLabel(tab, "lblKind", QStringLiteral("Kind of Variable"));
    m_cbxKindofVariable = MakeControl<QComboBox>(tab, "cbxKindofVariable");
    auto* lblDefaultValue = MakeLabel(tab, "lblDefaultValue", QStringLiteral("Default Value"));
    m_tbxDefaultValue = MakeControl<QLineEdit>(tab, "tbxDefaultValue");
    auto* lblDefaultChoices =
        MakeLabel(tab, "lblDefaultChoices", QStringLiteral("Default Choices"));
    m_lbxDefaultChoices = MakeList(tab, "lbxDefaultChoices");
    m_cmdDCAdd = MakeButton(tab, "cmdDCAdd", QStringLiteral("&Add"));
    m_cmdDCEdit = MakeButton(tab, "cmdDCEdit", QStringLiteral("&Edit"));
    m_cmdDCRemove = MakeButton(tab, "cmdDCRemove", QStringLiteral("&Remove"));
    PlaceControl(lblName, 120, 120, 3255, 255);
    PlaceControl(m_tbxVariable, 120, 360, 3255, 315);
    PlaceControl(lblKind, 3600, 120, 3255, 255);
    PlaceControl(m_cbxKindofVariable, 3600, 360, 3255, 315);
    PlaceControl(lblDefaultValue, 120, 840, 6735, 255);
    PlaceControl(m_tbxDefaultValue, 120, 1080, 6735, 315);
    PlaceControl(lblDefaultChoices, 120, 1560, 5175, 255);
    PlaceControl(m_lbxDefaultChoices, 120, 1800, 5175, 1815);
    PlaceControl(m_cmdDCAdd, 5400, 1800, 1455, 375);
    PlaceControl(m_cmdDCEdit, 5400, 2280, 1455, 375);
    PlaceControl(m_cmdDCRemove, 5400, 2760, 1455, 375);
    return tab;
}

QWidget* VariableFormDialog::makeDatabaseTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("Database"));
    m_cmdSetupDB = MakeButton(tab, "cmdSetupDB", QStringLiteral("&Setup database"));
    m_cmdClear = MakeButton(tab, "cmdClear", QStringLiteral("Clear database"));
    m_chbDBUseCurrent = MakeControl<QCheckBox>(tab, "chbDBUseCurrent");
    m_chbDBUseCurrent->setText(
        QStringLiteral("&Use current directory (applicable only when you Setup Database)"));
    m_lblInfo = MakeControl<QLabel>(tab, "lblInfo");
    m_lblInfo->setFrameShape(QFrame::Box);
    m_lblInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The link's parts are kept in hidden boxes, as the summary label shows them.
    m_tbxDatabaseFilename = MakeControl<QLineEdit>(tab, "tbxDatabaseFilename");
    m_tbxDatabaseTable = MakeControl<QLineEdit>(tab, "tbxDatabaseTable");
    m_tbxDatabaseField = MakeControl<QLineEdit>(tab, "tbxDatabaseField");
    m_cbxDatabaseType = MakeControl<QComboBox>(tab, "cbxDatabaseType");
    // Table, field and type are never shown or connected; refresh only keeps them equal to the
    // form's fields. The filename box is hidden here too, but refresh shows it instead of the
    // use-current box when the form's ConnectionBoxVisible is true.
    for (QWidget* hidden :
         {static_cast<QWidget*>(m_tbxDatabaseFilename), static_cast<QWidget*>(m_tbxDatabaseTable),
          static_cast<QWidget*>(m_tbxDatabaseField), static_cast<QWidget*>(m_cbxDatabaseType)})
        hidden->hide();
    auto* lblUpdates =
        MakeLabel(tab, "lblUpdates", QStringLiteral("Fields you would like to update"));
    m_lbxDBUpdates = MakeList(tab, "lbxDBUpdates");
    m_cmdDBUAdd = MakeButton(tab, "cmdDBUAdd", QStringLiteral("&Add"));
    m_cmdDBUEdit = MakeButton(tab, "cmdDBUEdit", QStringLiteral("&Edit"));
    m_cmdDBURemove = MakeButton(tab, "cmdDBURemove", QStringLiteral("&Remove"));
    PlaceControl(m_cmdSetupDB, 120, 120, 2055, 375);
    PlaceControl(m_cmdClear, 2280, 120, 2055, 375);
    PlaceControl(m_chbDBUseCurrent, 120, 600, 6735, 315);
    // A server's connection string is typed where the use-current box is for files.
    PlaceControl(m_tbxDatabaseFilename, 120, 600, 6735, 315);
    m_tbxDatabaseFilename->setPlaceholderText(
        QStringLiteral("host=server dbname=office user=name"));
    PlaceControl(m_lblInfo, 120, 1020, 6735, 375);
    PlaceControl(lblUpdates, 120, 1560, 5175, 255);
    PlaceControl(m_lbxDBUpdates, 120, 1800, 5175, 1815);
    PlaceControl(m_cmdDBUAdd, 5400, 1800, 1455, 375);
    PlaceControl(m_cmdDBUEdit, 5400, 2280, 1455, 375);
    PlaceControl(m_cmdDBURemove, 5400, 2760, 1455, 375);
    return tab;
}

// The drive box and directory list start empty. refresh fills them from the form's XDir, and their
// visibility, like the use-current box's, follows the form's flags.
QWidget* VariableFormDialog::makeFileInsertionTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("FileInsertion"));
    m_chbFileInsert = MakeControl<QCheckBox>(tab, "chbFileInsert");
    m_chbFileInsert->setText(QStringLiteral("File insertion support?"));
    m_chbUseCurrent = MakeControl<QCheckBox>(tab, "chbUseCurrent");
    m_chbUseCurrent->setText(QStringLiteral("Use Current Directory"));
    m_XDrive = MakeControl<QComboBox>(tab, "XDrive");
    m_XDir = MakeControl<DirectoryList>(tab, "XDir");
    PlaceControl(m_chbFileInsert, 120, 120, 3735, 375);
    PlaceControl(m_chbUseCurrent, 120, 600, 3735, 375);
    PlaceControl(m_XDrive, 120, 1080, 3612, 315);
    PlaceControl(m_XDir, 120, 1500, 3612, 1968);
    return tab;
}

// Ties each control to the form. The name and default-value boxes write straight into the form
// without forward, so typing in them does not run the dialog's refresh; every other control goes
// through forward.
void VariableFormDialog::connectControls() {
    // General
    connect(m_tbxVariable, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_form.tbxVariable = text; });
    connect(m_cbxKindofVariable, &QComboBox::currentIndexChanged, this, [this](int index) {
        forward([this, index] {
            // An index of -1, as when the box is cleared, gives an empty kind. Otherwise the kind
            // is the form's list entry at that index: index 1 of {Text, Date} gives Date, since
            // the box was filled from the same list.
            m_form.KindOfVariable = index >= 0 ? m_form.cbxKindofVariable.value(index) : QString();
        });
    });
    connect(m_tbxDefaultValue, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_form.tbxDefaultValue = text; });
    connect(m_lbxDefaultChoices, &QListWidget::currentRowChanged, this,
            [this](int row) { forward([this, row] { m_form.lbxDefaultChoices_Click(row); }); });
    connect(m_lbxDefaultChoices, &QListWidget::itemDoubleClicked, this,
            [this] { forward([this] { m_form.lbxDefaultChoices_DblClick(); }); });
    connect(m_cmdDCAdd, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdDCAdd_Click(); }); });
    connect(m_cmdDCEdit, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdDCEdit_Click(); }); });
    connect(m_cmdDCRemove, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdDCRemove_Click(); }); });
    // Database
    connect(m_cmdSetupDB, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdSetupDB_Click(); }); });
    connect(m_cmdClear, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdClear_Click(); }); });
    // textEdited fires only for the user's typing and not for the setText in refresh, so showing
    // the form's filename never comes back as an edit.
    connect(m_tbxDatabaseFilename, &QLineEdit::textEdited, this, [this](const QString& text) {
        forward([this, text] { m_form.tbxDatabaseFilename_Change(text); });
    });
    // toggled also fires on setChecked, which is why refresh blocks this box's signals while it
    // shows the form's value.
    connect(m_chbDBUseCurrent, &QCheckBox::toggled, this,
            [this](bool on) { forward([this, on] { m_form.chbDBUseCurrent = on; }); });
    connect(m_lbxDBUpdates, &QListWidget::currentRowChanged, this,
            [this](int row) { forward([this, row] { m_form.lbxDBUpdates_Click(row); }); });
    connect(m_lbxDBUpdates, &QListWidget::itemDoubleClicked, this,
            [this] { forward([this] { m_form.lbxDBUpdates_DblClick(); }); });
    connect(m_cmdDBUAdd, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdDBUAdd_Click(); }); });
    connect(m_cmdDBUEdit, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdDBUEdit_Click(); }); });
    connect(m_cmdDBURemove, &QPushButton::clicked, this,
            [this] { forward([this] { m_form.cmdDBURemove_Click(); }); });
    // File Insertion: a click moves the box to its next state as the core decides.
    connect(m_chbFileInsert, &QCheckBox::clicked, this, [this] {
        // The state handed to the form comes from the form's own value through ClickedState, not
        // from the box, which Qt has already flipped by the time clicked fires.
        forward([this] { m_form.chbFileInsert_Click(ClickedState(m_form.chbFileInsert)); });
    });
    connect(m_chbUseCurrent, &QCheckBox::clicked, this, [this] {
        forward([this] { m_form.chbUseCurrent_Click(ClickedState(m_form.chbUseCurrent)); });
    });
    // textActivated fires only when the user picks an entry, so refilling the box in refresh does
    // not call XDrive_Change.
    connect(m_XDrive, &QComboBox::textActivated, this, [this](const QString& drive) {
        forward([this, drive] { m_form.XDrive_Change(drive); });
    });
    connect(m_XDir, &DirectoryList::directoryChosen, this, [this](const QString& directory) {
        forward([this, directory] { m_form.XDir_Change(directory); });
    });
}

// Copies the form's state into every control except the name and default-value boxes. The kind
// box, both use-current boxes and the file-insertion controls are written under QSignalBlocker so
// that showing them does not run their handlers.
void VariableFormDialog::refresh() {
    {
        const QSignalBlocker blocker(m_cbxKindofVariable);
        // indexOf gives -1 when KindOfVariable is not in the list, which leaves the box with no
        // selection.
        m_cbxKindofVariable->setCurrentIndex(
            int(m_form.cbxKindofVariable.indexOf(m_form.KindOfVariable)));
    }
    ShowList(m_lbxDefaultChoices, m_form.lbxDefaultChoices, m_form.DcIndex);
    m_cmdDCEdit->setEnabled(m_form.DcButtonsEnabled);
    m_cmdDCRemove->setEnabled(m_form.DcButtonsEnabled);

    // Set only when the text differs, because setText moves the cursor to the end and clears undo
    // in a box the user may be typing in.
    if (m_tbxDatabaseFilename->text() != m_form.tbxDatabaseFilename)
        m_tbxDatabaseFilename->setText(m_form.tbxDatabaseFilename);
    // The connection box and the use-current box share one place on the tab, so exactly one of
    // them is visible.
    m_tbxDatabaseFilename->setVisible(m_form.ConnectionBoxVisible());
    m_chbDBUseCurrent->setVisible(!m_form.ConnectionBoxVisible());
    m_tbxDatabaseTable->setText(m_form.tbxDatabaseTable);
    m_tbxDatabaseField->setText(m_form.tbxDatabaseField);
    // findText returns -1 for a type not among LookupKinds::shownNames(), which clears the
    // selection.
    m_cbxDatabaseType->setCurrentIndex(m_cbxDatabaseType->findText(m_form.cbxDatabaseType));
    {
        const QSignalBlocker blocker(m_chbDBUseCurrent);
        m_chbDBUseCurrent->setChecked(m_form.chbDBUseCurrent);
    }
    m_lblInfo->setText(m_form.lblInfo);
    ShowList(m_lbxDBUpdates, m_form.lbxDBUpdates, m_form.DbuIndex);
    m_cmdDBUEdit->setEnabled(m_form.DbuButtonsEnabled);
    m_cmdDBURemove->setEnabled(m_form.DbuButtonsEnabled);

    {
        const QSignalBlocker insertBlocker(m_chbFileInsert);
        const QSignalBlocker currentBlocker(m_chbUseCurrent);
        const QSignalBlocker driveBlocker(m_XDrive);
        ShowCheckState(m_chbFileInsert, m_form.chbFileInsert);
        ShowCheckState(m_chbUseCurrent, m_form.chbUseCurrent);
        // The list is reset only when its path differs from the form's cleaned path, or when it is
        // still empty, so the first refresh always fills it. A form value of /data/letters/ cleans
        // to /data/letters and leaves a list already there alone.
        if (m_XDir->path() != QDir::cleanPath(m_form.XDir) || m_XDir->count() == 0)
            m_XDir->setPath(m_form.XDir);
        // Refilled from XDir on every refresh, inside the blockers, so the refill is not taken as
        // a choice.
        FillDriveList(m_XDrive, m_form.XDir);
    }
    m_chbUseCurrent->setVisible(m_form.UseCurrentVisible);
    m_XDrive->setVisible(m_form.DirListsVisible);
    m_XDir->setVisible(m_form.DirListsVisible);
}

// The dialog keeps no closed state of its own; it reports the form's flag.
bool VariableFormDialog::modelClosed() const {
    return m_form.Closed;
}

} // namespace scv::designer
