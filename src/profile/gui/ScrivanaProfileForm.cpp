#include "profile/gui/ScrivanaProfileForm.h"

#include "profile/gui/HKForm.h"
#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"
#include "shared/widgets/AboutForm.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/ProgramIcon.h"
#include "shared/widgets/Twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace scv::profile {

namespace {

const QString Title = QStringLiteral("Scrivana Profile");

} // namespace

ScrivanaProfileForm::ScrivanaProfileForm(const ProgramPaths& paths, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_paths(paths), m_settings(paths) {
    setObjectName(QStringLiteral("ScrivanaProfileForm"));
    setWindowTitle(Title);
    setWindowIcon(ProgramIcon(ProgramEmblem::Key));
    buildControls();
    Form_Load();
}

void ScrivanaProfileForm::buildControls() {
    auto* label1 = MakeLabel(this, "Label1", QStringLiteral("Name"));
    m_tbxName = MakeControl<QLineEdit>(this, "tbxName");
    auto* label2 = MakeLabel(this, "Label2", QStringLiteral("Salutation (include your name)"));
    m_tbxSalutation = MakeControl<QPlainTextEdit>(this, "tbxSalutation");
    m_tbxSalutation->setTabChangesFocus(true);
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
    m_line1->setGeometry(line.left(), line.top() - 1, line.width(), 3);
    PlaceControl(m_cmdUpdate, 1920, 5160, 1452, 372);
    m_cmdUpdate->hide();
    PlaceControl(m_cmdHelp, 4200, 5160, 1452, 372);
    PlaceControl(m_cmdExit, 5760, 5160, 1452, 372);
    setFixedSize(TwipsRect(0, 0, 7380, 5712).size());
    move(TwipsPoint(768, 768));

    connect(m_lbxHotKeys, &QListWidget::itemSelectionChanged, this,
            &ScrivanaProfileForm::lbxHotKeys_SelectionChanged);
    connect(m_lbxHotKeys, &QListWidget::itemDoubleClicked, this,
            &ScrivanaProfileForm::cmdEdit_Click);
    connect(m_cmdAdd, &QPushButton::clicked, this, &ScrivanaProfileForm::cmdAdd_Click);
    connect(m_cmdEdit, &QPushButton::clicked, this, &ScrivanaProfileForm::cmdEdit_Click);
    connect(m_cmdRemove, &QPushButton::clicked, this, &ScrivanaProfileForm::cmdRemove_Click);
    connect(m_cmdGetFile, &QPushButton::clicked, this, &ScrivanaProfileForm::cmdGetFile_Click);
    connect(m_cmdGetTDF, &QPushButton::clicked, this, &ScrivanaProfileForm::cmdGetTDF_Click);
    connect(m_cmdUpdate, &QPushButton::clicked, this, &ScrivanaProfileForm::cmdUpdate_Click);
    connect(m_cmdHelp, &QPushButton::clicked, this, &ScrivanaProfileForm::cmdHelp_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

void ScrivanaProfileForm::Form_Load() {
    m_lblVersion->setText(ProgramVersionText());
    PlaceControl(m_lblVersion, 240, 5196, 2052, 216);
    try {
        m_settings.load();
    } catch (const ScvError& error) {
        // The window still opens, empty; the damaged file stays as it is unless the user
        // chooses to save on closing.
        ShowError(errorMessage(QStringLiteral("Error loading settings: "), error) +
                  QStringLiteral("\n\nThe window starts with empty settings. ") +
                  m_settings.path() +
                  QStringLiteral(" is replaced only if you choose to save settings when "
                                 "closing."));
    }
    const UserSettings& settings = m_settings.settings();
    m_tbxName->setText(settings.Name);
    m_salutation.setStoredText(settings.Salutation);
    m_hotKeys = HotKeyList(settings.HotKeys);
    m_syncingList = true;
    m_lbxHotKeys->clear();
    m_lbxHotKeys->addItems(m_hotKeys.lines());
    m_syncingList = false;
    showSelection();
    m_tbxEditorFilename->setText(settings.EditorFilename);
    m_tbxTDFFilename->setText(settings.TDFFilename);
}

void ScrivanaProfileForm::showSelection() {
    m_syncingList = true;
    const int selected = m_hotKeys.selected();
    if (selected >= 0) {
        m_lbxHotKeys->setCurrentRow(selected);
    } else {
        m_lbxHotKeys->setCurrentRow(-1);
        m_lbxHotKeys->clearSelection();
    }
    m_syncingList = false;
    m_cmdEdit->setEnabled(selected >= 0);
    m_cmdRemove->setEnabled(selected >= 0);
}

void ScrivanaProfileForm::lbxHotKeys_SelectionChanged() {
    if (m_syncingList)
        return;
    const QModelIndexList rows = m_lbxHotKeys->selectionModel()->selectedRows();
    m_hotKeys.select(rows.isEmpty() ? -1 : rows.constFirst().row());
    m_cmdEdit->setEnabled(m_hotKeys.hasSelection());
    m_cmdRemove->setEnabled(m_hotKeys.hasSelection());
}

bool ScrivanaProfileForm::editHotKey(int index) {
    const Pair& pair = m_hotKeys.at(index);
    HKForm dialog(pair.Left, pair.Right, this);
    Interaction::instance().execDialog(dialog);
    if (dialog.keydata.isEmpty())
        return false;
    m_hotKeys.store(index, dialog.keydata, dialog.textdata);
    m_lbxHotKeys->item(index)->setText(HotKeyList::Parsed(dialog.keydata));
    return true;
}

void ScrivanaProfileForm::cmdAdd_Click() {
    const int index = m_hotKeys.add();
    m_syncingList = true;
    m_lbxHotKeys->addItem(HotKeyList::NewHotKeyLine);
    m_syncingList = false;
    showSelection();
    if (!editHotKey(index))
        cmdRemove_Click();
}

void ScrivanaProfileForm::cmdEdit_Click() {
    if (m_hotKeys.hasSelection())
        editHotKey(m_hotKeys.selected());
}

void ScrivanaProfileForm::cmdRemove_Click() {
    const int removed = m_hotKeys.removeSelected();
    if (removed < 0)
        return;
    m_syncingList = true;
    delete m_lbxHotKeys->takeItem(removed);
    m_syncingList = false;
    showSelection();
}

void ScrivanaProfileForm::chooseFile(QLineEdit* target, FileDialogRequest& request) {
    request.fileName = target->text();
    request.flags = FileDialogFlag::FileMustExist | FileDialogFlag::PathMustExist |
                    FileDialogFlag::HideReadOnly;
    request.cancelError = false;
    // The dialog may change the working directory; the program's own must stay.
    const QString workingDir = QDir::currentPath();
    const QString chosen = Interaction::instance().openFileName(request);
    QDir::setCurrent(workingDir);
    if (!chosen.isEmpty())
        target->setText(QDir::toNativeSeparators(chosen));
}

void ScrivanaProfileForm::cmdGetFile_Click() {
    FileDialogRequest request;
#ifdef Q_OS_WIN
    request.filter = QStringLiteral("Wordprocessors (*.EXE)|*.exe");
#else
    // Programs have no extension here: the dialog lists the files that can be run, starting
    // where installed programs are.
    request.filter = QStringLiteral("Wordprocessors|*");
    request.executablesOnly = true;
    request.initialDir = QStringLiteral("/usr/bin");
#endif
    request.filterIndex = 1;
    request.title = QStringLiteral("Select a text editor that supports RTF");
    chooseFile(m_tbxEditorFilename, request);
}

void ScrivanaProfileForm::cmdGetTDF_Click() {
    FileDialogRequest request;
    request.filter = QStringLiteral("All Files (*.*)|*.*|TDF Files (*.TDF)|*.tdf");
    request.filterIndex = 2;
    request.title = QStringLiteral("Select the default TDF File");
    // Without a preset the dialog starts beside the program, not wherever the last one was.
    request.initialDir = QDir::cleanPath(m_paths.programDir());
    chooseFile(m_tbxTDFFilename, request);
}

bool ScrivanaProfileForm::cmdUpdate_Click() {
    UserSettings texts;
    texts.Name = m_tbxName->text();
    texts.Salutation = m_salutation.storedText();
    texts.HotKeys = m_hotKeys.pairs();
    texts.EditorFilename = m_tbxEditorFilename->text();
    texts.TDFFilename = m_tbxTDFFilename->text();
    try {
        m_settings.save(texts);
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error saving settings: "), error) +
                  QStringLiteral("\n\nThe settings were not saved; the window stays open."));
        return false;
    }
    Interaction::instance().messageBox(QStringLiteral("Settings saved."), Title,
                                       MessageIcon::Information, MessageButtons::Ok);
    return true;
}

void ScrivanaProfileForm::cmdHelp_Click() {
    Interaction::instance().showHelp(m_paths.shipped(QStringLiteral("SCVPROF.html")),
                                     HelpCommand::Contents, QString());
}

void ScrivanaProfileForm::closeEvent(QCloseEvent* event) {
    const MessageResult answer = Interaction::instance().messageBox(
        QStringLiteral("Do you wish to save settings first?"), Title, MessageIcon::Question,
        MessageButtons::YesNoCancel);
    switch (answer) {
    case MessageResult::Yes:
        // A save that fails keeps the window open so nothing typed is lost.
        if (cmdUpdate_Click())
            event->accept();
        else
            event->ignore();
        return;
    case MessageResult::No:
        event->accept();
        return;
    case MessageResult::Cancel:
    case MessageResult::Ok:
        break;
    }
    event->ignore();
}

} // namespace scv::profile
