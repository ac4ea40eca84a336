/*
 * Builds the settings window, fills it from ProfileController and keeps a list box row for each of
 * the controller's hot keys, at the same index. Every signal handler runs inside RunEvent, which
 * passes failures to ProfileController::reportError. The model owns the hot-key selection.
 * m_syncingList is set while the form changes the list itself, so the selection signals this
 * raises are not written back into the model. Closing goes through closeEvent, where
 * m_core.mayClose decides with the current texts whether the window may close.
 */
#include "profile/gui/ScrivanaProfileForm.h"

#include "profile/gui/HKForm.h"
#include "shared/seam/Interaction.h"
#include "shared/widgets/AboutForm.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/EventBoundary.h"
#include "shared/widgets/ProgramIcon.h"
#include "shared/widgets/Twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace scv::profile {

// With CustomizeWindowHint only the listed hints appear, so the title bar has minimize and close
// buttons but no maximize button. buildControls must run before Form_Load, which writes into the
// controls it creates.
ScrivanaProfileForm::ScrivanaProfileForm(const ProgramPaths& paths, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_core(paths) {
    setObjectName(QStringLiteral("ScrivanaProfileForm"));
    setWindowTitle(ProfileController::Title);
    setWindowIcon(ProgramIcon(ProgramEmblem::Key));
    buildControls();
    Form_Load();
}

void ScrivanaProfileForm::buildControls() {
    auto* label1 = MakeLabel(this, "Label1", QStringLiteral("Name"));
    m_tbxName = MakeControl<QLineEdit>(this, "tbxName");
    auto* label2 = MakeLabel(this, "Label2", QStringLiteral("Salutation (include your name)"));
    m_tbxSalutation = MakeControl<QPlainTextEdit>(this, "tbxSalutation");
    // Tab moves focus to the next control instead of typing a tab character into the salutation.
    m_tbxSalutation->setTabChangesFocus(true);
    // The member starts with a null box and is rebound here, before Form_Load calls setStoredText
    // on it.
    m_salutation = StoredTextBox(m_tbxSalutation);
    auto* label7 = MakeLabel(this, "Label7", QStringLiteral("Hot keys"));
    m_lbxHotKeys = MakeControl<QListWidget>(this, "lbxHotKeys");
    m_lbxHotKeys->setSelectionMode(QAbstractItemView::SingleSelection);
    m_cmdAdd = MakeButton(this, "cmdAdd", QStringLiteral("&Add"));
    m_cmdEdit = MakeButton(this, "cmdEdit", QStringLiteral("&Edit"));
    m_cmdRemove = MakeButton(this, "cmdRemove", QStringLiteral("&Remove"));
    auto* label3 = MakeLabel(this, "Label3", QStringLiteral("Editor filename"));
    m_tbxEditorFilename = MakeControl<QLineEdit>(this, "tbxEditorFilename");
    m_cmdGetFile = MakeButton(this, "cmdGetFile", QStringLiteral("&Get File"));
    auto* label4 = MakeLabel(this, "Label4", QStringLiteral("Default TDF"));
    m_tbxTDFFilename = MakeControl<QLineEdit>(this, "tbxTDFFilename");
    m_cmdGetTDF = MakeButton(this, "cmdGetTDF", QStringLiteral("&Get File"));
    m_line1 = MakeLine(this, "Line1");
    m_line1->setFrameShape(QFrame::HLine);
    m_lblVersion = MakeLabel(this, "lblVersion", QString());
    m_cmdUpdate = MakeButton(this, "cmdUpdate", QStringLiteral("&Save settings"));
    m_cmdHelp = MakeButton(this, "cmdHelp", QStringLiteral("&Help"));
    m_cmdExit = MakeButton(this, "cmdExit", QStringLiteral("E&xit"));

    PlaceControl(label1, 240, 120, 615, 255);
    PlaceControl(m_tbxName, 960, 120, 6255, 285);
    PlaceControl(label2, 240, 600, 2895, 255);
    PlaceControl(m_tbxSalutation, 240, 840, 6975, 1095);
    PlaceControl(label7, 240, 2160, 1455, 255);
    PlaceControl(m_lbxHotKeys, 240, 2400, 6972, 816);
    PlaceControl(m_cmdAdd, 240, 3360, 2175, 375);
    PlaceControl(m_cmdEdit, 2640, 3360, 2175, 375);
    PlaceControl(m_cmdRemove, 5040, 3360, 2175, 375);
    PlaceControl(label3, 240, 3960, 1455, 255);
    PlaceControl(m_tbxEditorFilename, 1440, 3960, 4695, 285);
    PlaceControl(m_cmdGetFile, 6240, 3960, 975, 300);
    PlaceControl(label4, 240, 4440, 1095, 255);
    PlaceControl(m_tbxTDFFilename, 1440, 4440, 4695, 285);
    PlaceControl(m_cmdGetTDF, 6240, 4440, 975, 300);
    KeepFieldsClearOfLabels({label1}, {m_tbxName});
    KeepFieldsClearOfLabels({label3, label4}, {m_tbxEditorFilename, m_tbxTDFFilename});
    // A line from (240, 4920) to (7200, 4920): a thin frame centred on that height.
    const QRect line = TwipsRect(240, 4920, 7200 - 240, 0);
    // Three pixels tall starting one above the line's top, so the middle pixel row lies on the
    // line's height.
    m_line1->setGeometry(line.left(), line.top() - 1, line.width(), 3);
    PlaceControl(m_cmdUpdate, 1920, 5160, 1452, 372);
    // The save button stays hidden but connected; the window offers no visible save before
    // closing.
    m_cmdUpdate->hide();
    PlaceControl(m_cmdHelp, 4200, 5160, 1452, 372);
    PlaceControl(m_cmdExit, 5760, 5160, 1452, 372);
    // The window cannot be resized; its size is the twips rectangle 7380 by 5712 converted.
    setFixedSize(TwipsRect(0, 0, 7380, 5712).size());
    move(TwipsPoint(768, 768));

    // Every event through the shared event boundary.
    const auto event = [this](void (ScrivanaProfileForm::*handler)()) {
        return [this, handler] {
            RunEvent([this, handler] { (this->*handler)(); }, &ProfileController::reportError);
        };
    };
    connect(m_lbxHotKeys, &QListWidget::itemSelectionChanged, this,
            event(&ScrivanaProfileForm::lbxHotKeys_SelectionChanged));
    // A double-click edits; cmdEdit_Click still checks that the model has a selection.
    connect(m_lbxHotKeys, &QListWidget::itemDoubleClicked, this,
            event(&ScrivanaProfileForm::cmdEdit_Click));
    connect(m_cmdAdd, &QPushButton::clicked, this, event(&ScrivanaProfileForm::cmdAdd_Click));
    connect(m_cmdEdit, &QPushButton::clicked, this, event(&ScrivanaProfileForm::cmdEdit_Click));
    connect(m_cmdRemove, &QPushButton::clicked, this, event(&ScrivanaProfileForm::cmdRemove_Click));
    connect(m_cmdGetFile, &QPushButton::clicked, this,
            event(&ScrivanaProfileForm::cmdGetFile_Click));
    connect(m_cmdGetTDF, &QPushButton::clicked, this, event(&ScrivanaProfileForm::cmdGetTDF_Click));
    connect(m_cmdUpdate, &QPushButton::clicked, this, event(&ScrivanaProfileForm::cmdUpdate_Click));
    connect(m_cmdHelp, &QPushButton::clicked, this,
            [this] { RunEvent([this] { m_core.showHelp(); }, &ProfileController::reportError); });
    // Exit goes through close(), so closeEvent's mayClose check applies just as it does for the
    // title-bar close button.
    connect(m_cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

void ScrivanaProfileForm::Form_Load() {
    m_lblVersion->setText(ProgramVersionText());
    PlaceControl(m_lblVersion, 240, 5196, 2052, 216);
    // load() must come before loaded() is read.
    m_core.load();
    const UserSettings& settings = m_core.loaded();
    m_tbxName->setText(settings.Name);
    m_salutation.setStoredText(settings.Salutation);
    // clear() and addItems() can emit selection changes, which must not overwrite the model's
    // selection.
    m_syncingList = true;
    m_lbxHotKeys->clear();
    m_lbxHotKeys->addItems(m_core.hotKeys().lines());
    m_syncingList = false;
    // After the fill, the list and buttons show the model's own selection.
    showSelection();
    m_tbxEditorFilename->setText(settings.EditorFilename);
    m_tbxTDFFilename->setText(settings.TDFFilename);
}

void ScrivanaProfileForm::showSelection() {
    // setCurrentRow emits itemSelectionChanged; the guard stops it from being sent back into the
    // model.
    m_syncingList = true;
    const int selected = m_core.hotKeys().selected();
    if (selected >= 0) {
        m_lbxHotKeys->setCurrentRow(selected);
    } else {
        // Without the clearSelection call a highlighted row could remain, so both the current row
        // and the selection are dropped.
        m_lbxHotKeys->setCurrentRow(-1);
        m_lbxHotKeys->clearSelection();
    }
    m_syncingList = false;
    // Edit and Remove are enabled only while an index is selected, for example 0 or more but not
    // -1.
    m_cmdEdit->setEnabled(selected >= 0);
    m_cmdRemove->setEnabled(selected >= 0);
}

void ScrivanaProfileForm::lbxHotKeys_SelectionChanged() {
    if (m_syncingList)
        return;
    const QModelIndexList rows = m_lbxHotKeys->selectionModel()->selectedRows();
    // Single selection mode gives at most one row; with none, -1 clears the model's selection.
    m_core.hotKeys().select(rows.isEmpty() ? -1 : rows.constFirst().row());
    m_cmdEdit->setEnabled(m_core.hotKeys().hasSelection());
    m_cmdRemove->setEnabled(m_core.hotKeys().hasSelection());
}

bool ScrivanaProfileForm::editHotKey(int index) {
    const Pair& pair = m_core.hotKeys().at(index);
    HKForm dialog(pair.Left, pair.Right, this);
    Interaction::instance().execDialog(dialog);
    // An empty keydata means the dialog was cancelled; the model and the list stay as they were.
    if (dialog.keydata.isEmpty())
        return false;
    m_core.hotKeys().store(index, dialog.keydata, dialog.textdata);
    // The row shows the parsed form of keydata, not the raw string, at the same index as in the
    // model.
    m_lbxHotKeys->item(index)->setText(HotKeyList::Parsed(dialog.keydata));
    return true;
}

void ScrivanaProfileForm::cmdAdd_Click() {
    // A row is added to the list with a placeholder line, so list rows and model entries keep the
    // same indices.
    const int index = m_core.hotKeys().add();
    m_syncingList = true;
    m_lbxHotKeys->addItem(HotKeyList::NewHotKeyLine);
    m_syncingList = false;
    showSelection();
    // A cancelled dialog undoes the add through cmdRemove_Click, which removes whatever the model
    // has selected.
    if (!editHotKey(index))
        cmdRemove_Click();
}

void ScrivanaProfileForm::cmdEdit_Click() {
    if (m_core.hotKeys().hasSelection())
        editHotKey(m_core.hotKeys().selected());
}

void ScrivanaProfileForm::cmdRemove_Click() {
    // A negative result means nothing was removed, and the list is left alone.
    const int removed = m_core.hotKeys().removeSelected();
    if (removed < 0)
        return;
    m_syncingList = true;
    // takeItem hands the item over to the caller, so it is deleted here.
    delete m_lbxHotKeys->takeItem(removed);
    m_syncingList = false;
    showSelection();
}

void ScrivanaProfileForm::cmdGetFile_Click() {
    // An empty result leaves the field as it is; the current text is passed to the chooser.
    if (const auto chosen = m_core.chooseEditor(m_tbxEditorFilename->text()))
        m_tbxEditorFilename->setText(*chosen);
}

void ScrivanaProfileForm::cmdGetTDF_Click() {
    if (const auto chosen = m_core.chooseTemplate(m_tbxTDFFilename->text()))
        m_tbxTDFFilename->setText(*chosen);
}

// Hot keys are not part of these texts; they stay in m_core. The salutation comes from
// StoredTextBox, so an unedited text is returned exactly as it was stored.
UserSettings ScrivanaProfileForm::texts() const {
    UserSettings texts;
    texts.Name = m_tbxName->text();
    texts.Salutation = m_salutation.storedText();
    texts.EditorFilename = m_tbxEditorFilename->text();
    texts.TDFFilename = m_tbxTDFFilename->text();
    return texts;
}

void ScrivanaProfileForm::cmdUpdate_Click() {
    m_core.save(texts());
}

void ScrivanaProfileForm::closeEvent(QCloseEvent* event) {
    // A failure told at the boundary keeps the window open, so nothing typed is lost.
    bool mayClose = false;
    RunEvent([&] { mayClose = m_core.mayClose(texts()); }, &ProfileController::reportError);
    // A false result ignores the event and the window stays open.
    event->setAccepted(mayClose);
}

} // namespace scv::profile
