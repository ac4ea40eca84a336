/*
 * Builds the editor's main window: a four-page tab control, with File and Help menus, over a
 * Designer core that holds the model of each tab. Each user action is handed to the core through
 * forward(). refresh() then copies the whole model back into the widgets, with signals blocked
 * wherever setting a widget would send the change back. The core is given m_dialogs, which parents
 * its dialogs to this window. startUp prepares the core, and shutDown does its work once, whether
 * reached from closeEvent or the destructor.
 */
#include "designer/gui/TabForm.h"

#include "designer/core/Designer.h"
#include "designer/gui/CheckBoxState.h"
#include "designer/gui/DirectoryList.h"
#include "designer/gui/ListDisplay.h"
#include "shared/office/LetterPreview.h"
#include "shared/seam/Interaction.h"
#include "shared/widgets/AboutForm.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/PreviewWindow.h"
#include "shared/widgets/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace scv::designer {

namespace {

// The tabs' places are measured from the top of the tab control, tab strip included; a
// page of QTabWidget starts below its strip.
constexpr int TabStrip = 360;

// Converts a place measured from the top of the tab control into one on the page, which starts
// below the strip: a top of 600 becomes 240.
void placeOnTab(QWidget* control, int left, int top, int width, int height) {
    PlaceControl(control, left, top - TabStrip, width, height);
}

// Builds the arrow button of a list tab; any arrow other than UpArrow gets the down icon.
QToolButton* makeArrow(QWidget* parent, const char* name, Qt::ArrowType arrow) {
    auto* image = MakeControl<QToolButton>(parent, name);
    // A picture of an arrow that fills its image's place; the tool button's own arrow is drawn
    // too small to aim at.
    image->setIcon(QApplication::style()->standardIcon(
        arrow == Qt::UpArrow ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    image->setAutoRaise(true);
    image->setIconSize(QSize(TwipsToPixelsX(300), TwipsToPixelsY(300)));
    return image;
}

} // namespace

// The window can be minimized and closed but not maximized, and its size is fixed once the tabs
// are placed.
TabForm::TabForm(const ProgramPaths& paths, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_dialogs(this), m_designer(std::make_unique<Designer>(m_dialogs, paths)) {
    setObjectName(QStringLiteral("TabForm"));
    // The pages sit on a plain central widget whose fixed size, not a layout, sets the window's
    // size.
    auto* central = new QWidget(this);
    setCentralWidget(central);
    m_SSTab = MakeControl<QTabWidget>(central, "SSTab");
    m_SSTab->addTab(makeDeclarationsTab(), QStringLiteral("Declarations"));
    m_SSTab->addTab(makeFieldOrderTab(), QStringLiteral("Field Order"));
    m_SSTab->addTab(makeTemplateTab(), QStringLiteral("Template"));
    m_SSTab->addTab(makeAutoSaveTab(), QStringLiteral("AutoSave Settings"));
    PlaceControl(m_SSTab, 120, 120, 8655, 4215);
    makeMenus();
    const QRect tabs = m_SSTab->geometry();
    // Leaves a 120 margin right of and below the tabs; geometry().right() is the last pixel, hence
    // the +1.
    central->setFixedSize(tabs.right() + 1 + TwipsToPixelsX(120),
                          tabs.bottom() + 1 + TwipsToPixelsY(120));
    // The menu bar takes height above the central widget, so its height is added to the fixed
    // height.
    setFixedSize(central->width(), central->height() + menuBar()->sizeHint().height());

    connect(m_SSTab, &QTabWidget::currentChanged, this, &TabForm::tabChanged);
    // The window's default button answers Return and Enter wherever the focus is.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this,
                &TabForm::pressDefaultButton);
    // Called here so the Declarations Edit button is the default from the start, before any tab
    // switch.
    tabChanged(0);
}

TabForm::~TabForm() {
    // shutDown is guarded, so calling it here after closeEvent already ran it does nothing.
    shutDown();
}

bool TabForm::startUp(const QString& form) {
    // A failed core start-up returns false, with no file opened and no refresh done.
    if (!m_designer->startUp())
        return false;
    // An empty name skips opening a file; refresh runs either way once start-up has succeeded.
    if (!form.isEmpty())
        m_designer->OpenFile(form);
    refresh();
    return true;
}

void TabForm::shutDown() {
    // m_shutDown makes the body run once, whether reached from closeEvent or the destructor.
    if (m_shutDown)
        return;
    // The flag is set before the work, so a failure inside still counts as shut down and is not
    // retried.
    m_shutDown = true;
    // The preview goes with the window; a conversion still running ends with the core.
    RunEvent(
        [this] {
            if (m_trial)
                m_trial->close();
            m_designer->shutDown();
        },
        &ShowLoadError);
}

void TabForm::showTrial() {
    // The preview window is made once, on first use, as a child of this window and tied to the
    // core's Trial object; later calls only bring it forward.
    if (!m_trial) {
        m_trial = new PreviewWindow(QStringLiteral("Try This Form - Scrivana Editor"), this);
        m_trial->follow(m_designer->Trial());
    }
    m_trial->show();
    m_trial->raise();
    m_trial->activateWindow();
    // Each call asks Trial again with request(), whether or not the window is new.
    m_designer->Trial().request();
}

void TabForm::closeEvent(QCloseEvent* event) {
    // A failure told at the boundary keeps the window open, so no change is lost unasked.
    bool mayClose = m_shutDown;
    if (!mayClose)
        RunEvent([&] { mayClose = m_designer->queryClose(); }, &ShowLoadError);
    if (!mayClose) {
        event->ignore();
        // A refused close still refreshes, because queryClose may have changed the model.
        refresh();
        return;
    }
    event->accept();
    // The close is accepted first, and shutDown then closes the preview and the core.
    shutDown();
}

void TabForm::makeMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    // Adds an action with an object name and connects its triggered signal to slot with this as
    // context, so the connection ends with the window. The action is returned so a shortcut can be
    // set on it.
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption, auto slot) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, slot);
        return item;
    };
    addItem(file, "mnuNew", QStringLiteral("&New"),
            [this] { forward([this] { m_designer->NewCode(); }); });
    addItem(file, "mnuOpen", QStringLiteral("&Open..."),
            [this] { forward([this] { m_designer->OpenCode(); }); });
    file->addSeparator();
    addItem(file, "mnuSave", QStringLiteral("&Save"),
            [this] { forward([this] { m_designer->SaveCode(); }); });
    addItem(file, "mnuSaveAs", QStringLiteral("Save &As..."),
            [this] { forward([this] { m_designer->SaveAsCode(); }); });
    file->addSeparator();
    // The letter of the form as the fill-in program makes it before any answer is given.
    QAction* trial =
        addItem(file, "mnuTryForm", QStringLiteral("&Try This Form"), [this] { showTrial(); });
    trial->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 works whichever widget of this window has the focus, while the window is active.
    trial->setShortcutContext(Qt::WindowShortcut);
    file->addSeparator();
    // Exit goes through close(), so it meets the same queryClose check as the title bar's close
    // button.
    addItem(file, "mnuExit", QStringLiteral("&Exit"), [this] { close(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addItem(help, "mnuContents", QStringLiteral("&Contents"), [this] { showHelp(false); });
    addItem(help, "mnuSearch", QStringLiteral("&Search for Help On..."),
            [this] { showHelp(true); });
    help->addSeparator();
    addItem(help, "mnuAbout", QStringLiteral("About Scrivana Editor..."), [this] { showAbout(); });
}

QWidget* TabForm::makeDeclarationsTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabDeclarations"));
    m_lbxDecVariables = MakeList(tab, "lbxDecVariables");
    auto* cmdDecAdd = MakeButton(tab, "cmdDecAdd", QStringLiteral("&Add"));
    m_cmdDecEdit = MakeButton(tab, "cmdDecEdit", QStringLiteral("&Edit"));
    m_cmdDecRemove = MakeButton(tab, "cmdDecRemove", QStringLiteral("&Remove"));
    placeOnTab(m_lbxDecVariables, 240, 600, 6015, 3255);
    placeOnTab(cmdDecAdd, 6480, 600, 1935, 375);
    placeOnTab(m_cmdDecEdit, 6480, 1080, 1935, 375);
    placeOnTab(m_cmdDecRemove, 6480, 1560, 1935, 375);

    // The tab's model lives in the core for as long as the window does, so the lambdas capture it
    // by reference.
    Declarations& declarations = m_designer->DeclarationsTab;
    connect(cmdDecAdd, &QPushButton::clicked, this,
            [this, &declarations] { forward([&] { declarations.cmdAdd_Click(); }); });
    connect(m_cmdDecEdit, &QPushButton::clicked, this,
            [this, &declarations] { forward([&] { declarations.cmdEdit_Click(); }); });
    connect(m_cmdDecRemove, &QPushButton::clicked, this,
            [this, &declarations] { forward([&] { declarations.cmdRemove_Click(); }); });
    // Only the user's row changes reach the core; refresh sets rows through ShowList with signals
    // blocked.
    connect(
        m_lbxDecVariables, &QListWidget::currentRowChanged, this,
        [this, &declarations](int row) { forward([&] { declarations.lbxVariables_Click(row); }); });
    connect(m_lbxDecVariables, &QListWidget::itemDoubleClicked, this,
            [this, &declarations] { forward([&] { declarations.lbxVariables_DblClick(); }); });
    return tab;
}

QWidget* TabForm::makeFieldOrderTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabFieldOrder"));
    m_lbxFOFormOrder = MakeList(tab, "lbxFOFormOrder");
    auto* imgUp = makeArrow(tab, "imgUp", Qt::UpArrow);
    auto* imgDown = makeArrow(tab, "imgDown", Qt::DownArrow);
    auto* cmdFOAdd = MakeButton(tab, "cmdFOAdd", QStringLiteral("&Add"));
    m_cmdFOEdit = MakeButton(tab, "cmdFOEdit", QStringLiteral("&Edit"));
    m_cmdFORemove = MakeButton(tab, "cmdFORemove", QStringLiteral("&Remove"));
    placeOnTab(m_lbxFOFormOrder, 240, 600, 5655, 3255);
    // The arrows sit between the list and the buttons and forward to MoveUp and MoveDown.
    placeOnTab(imgUp, 6000, 1560, 384, 384);
    placeOnTab(imgDown, 6000, 2280, 384, 384);
    placeOnTab(cmdFOAdd, 6600, 600, 1815, 375);
    placeOnTab(m_cmdFOEdit, 6600, 1080, 1815, 375);
    placeOnTab(m_cmdFORemove, 6600, 1560, 1815, 375);

    FormOrder& order = m_designer->FormOrderTab;
    connect(cmdFOAdd, &QPushButton::clicked, this,
            [this, &order] { forward([&] { order.cmdAdd_Click(); }); });
    connect(m_cmdFOEdit, &QPushButton::clicked, this,
            [this, &order] { forward([&] { order.cmdEdit_Click(); }); });
    connect(m_cmdFORemove, &QPushButton::clicked, this,
            [this, &order] { forward([&] { order.cmdRemove_Click(); }); });
    connect(m_lbxFOFormOrder, &QListWidget::currentRowChanged, this,
            [this, &order](int row) { forward([&] { order.lbxFormOrder_Click(row); }); });
    connect(m_lbxFOFormOrder, &QListWidget::itemDoubleClicked, this,
            [this, &order] { forward([&] { order.lbxFormOrder_DblClick(); }); });
    connect(imgUp, &QToolButton::clicked, this,
            [this, &order] { forward([&] { order.MoveUp(); }); });
    connect(imgDown, &QToolButton::clicked, this,
            [this, &order] { forward([&] { order.MoveDown(); }); });
    return tab;
}

QWidget* TabForm::makeTemplateTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabTemplate"));
    auto* label2 = MakeLabel(tab, "Label2", QStringLiteral("File Source"));
    m_tbxFileSource = MakeControl<QLineEdit>(tab, "tbxFileSource");
    auto* cmdSelectFile = MakeButton(tab, "cmdSelectFile", QStringLiteral("&Select File"));
    auto* cmdEditFile = MakeButton(tab, "cmdEditFile", QStringLiteral("&Edit File"));
    auto* cmdCheck = MakeButton(tab, "cmdCheck", QStringLiteral("&Check template for correctness"));
    placeOnTab(label2, 240, 600, 1815, 255);
    placeOnTab(m_tbxFileSource, 240, 840, 6015, 375);
    placeOnTab(cmdSelectFile, 6360, 840, 2055, 375);
    placeOnTab(cmdEditFile, 240, 1440, 3375, 375);
    placeOnTab(cmdCheck, 240, 2040, 3375, 375);
    auto* lblLanguage = MakeLabel(tab, "lblLanguage", QStringLiteral("Letter &Language"));
    m_cboLanguage = MakeControl<QComboBox>(tab, "cboLanguage");
    lblLanguage->setBuddy(m_cboLanguage);
    // Hundreds of languages: a list that scrolls below the box, not one as high as the screen.
    m_cboLanguage->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    m_cboLanguage->setMaxVisibleItems(20);
    // The first entry carries an empty tag, which stands for no letter language.
    m_cboLanguage->addItem(QStringLiteral("None: dates in English (December 14, 2026)"), QString());
    // The known languages follow in the core's order; a tag the list lacks is appended later by
    // showLanguage.
    for (const LetterLanguage::Choice& choice : Template::LanguageChoices())
        m_cboLanguage->addItem(choice.caption, choice.tag);
    placeOnTab(lblLanguage, 240, 2640, 6015, 255);
    placeOnTab(m_cboLanguage, 240, 2880, 6015, 375);

    Template& templ = m_designer->TemplateTab;
    // Only the user's typing is forwarded; the core sets the box itself on a load or a choice.
    connect(m_tbxFileSource, &QLineEdit::textEdited, this, [this, &templ](const QString& text) {
        forward([&] { templ.tbxFileSource_Change(text); });
    });
    connect(cmdSelectFile, &QPushButton::clicked, this,
            [this, &templ] { forward([&] { templ.cmdSelectFile_Click(); }); });
    connect(cmdEditFile, &QPushButton::clicked, this,
            [this, &templ] { forward([&] { templ.cmdEditFile_Click(); }); });
    connect(cmdCheck, &QPushButton::clicked, this,
            [this, &templ] { forward([&] { templ.cmdCheck_Click(); }); });
    // The tag is read from the item data, not from the caption, so the model gets the tag whatever
    // the shown text.
    connect(m_cboLanguage, &QComboBox::currentIndexChanged, this, [this, &templ](int index) {
        const QString tag = m_cboLanguage->itemData(index).toString();
        forward([&] { templ.cboLanguage_Click(tag); });
    });
    return tab;
}

QWidget* TabForm::makeAutoSaveTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabAutoSave"));
    auto* lblBaseDir = MakeLabel(tab, "lblBaseDir", QStringLiteral("Base Directory"));
    m_chbUseCurrent = MakeControl<QCheckBox>(tab, "chbUseCurrent");
    m_chbUseCurrent->setText(QStringLiteral("Use Current Directory"));
    m_XDrive = MakeControl<QComboBox>(tab, "XDrive");
    m_XDir = MakeControl<DirectoryList>(tab, "XDir");
    auto* lblAutoSave = MakeLabel(tab, "lblAutoSave", QStringLiteral("Autosave Directories"));
    m_lbxAutoSave = MakeList(tab, "lbxAutoSave");
    auto* imgASUp = makeArrow(tab, "imgASUp", Qt::UpArrow);
    auto* imgASDown = makeArrow(tab, "imgASDown", Qt::DownArrow);
    auto* cmdASAdd = MakeButton(tab, "cmdASAdd", QStringLiteral("&Add"));
    m_cmdASEdit = MakeButton(tab, "cmdASEdit", QStringLiteral("&Edit"));
    m_cmdASRemove = MakeButton(tab, "cmdASRemove", QStringLiteral("&Remove"));
    placeOnTab(lblBaseDir, 240, 600, 1215, 255);
    placeOnTab(m_chbUseCurrent, 240, 840, 3735, 375);
    placeOnTab(m_XDrive, 240, 1320, 3612, 288);
    placeOnTab(m_XDir, 240, 1800, 3612, 1968);
    placeOnTab(lblAutoSave, 4080, 600, 2895, 255);
    placeOnTab(m_lbxAutoSave, 4080, 960, 3852, 1968);
    placeOnTab(imgASUp, 8040, 1560, 384, 384);
    placeOnTab(imgASDown, 8040, 2280, 384, 384);
    placeOnTab(cmdASAdd, 4080, 3480, 1215, 375);
    placeOnTab(m_cmdASEdit, 5400, 3480, 1215, 375);
    placeOnTab(m_cmdASRemove, 6720, 3480, 1215, 375);

    AutoSaveSettings& autoSave = m_designer->AutoSaveTab;
    // clicked fires only on a user's click, not when refresh sets the box. The model's state, not
    // the widget's, goes through ClickedState, so a greyed box asks for Checked, and the box then
    // shows whatever the core settles on.
    connect(m_chbUseCurrent, &QCheckBox::clicked, this, [this, &autoSave] {
        forward([&] { autoSave.chbUseCurrent_Click(ClickedState(autoSave.chbUseCurrent)); });
    });
    // textActivated fires only when the user picks a drive, even the one already shown;
    // FillDriveList selects drives during refresh with signals blocked.
    connect(m_XDrive, &QComboBox::textActivated, this, [this, &autoSave](const QString& drive) {
        forward([&] { autoSave.XDrive_Change(drive); });
    });
    // directoryChosen comes only from double-clicks; the setPath call in refresh emits nothing.
    connect(m_XDir, &DirectoryList::directoryChosen, this,
            [this, &autoSave](const QString& directory) {
                forward([&] { autoSave.XDir_Change(directory); });
            });
    connect(m_lbxAutoSave, &QListWidget::currentRowChanged, this,
            [this, &autoSave](int row) { forward([&] { autoSave.lbxAutoSave_Click(row); }); });
    connect(m_lbxAutoSave, &QListWidget::itemDoubleClicked, this,
            [this, &autoSave] { forward([&] { autoSave.lbxAutoSave_DblClick(); }); });
    connect(cmdASAdd, &QPushButton::clicked, this,
            [this, &autoSave] { forward([&] { autoSave.cmdASAdd_Click(); }); });
    connect(m_cmdASEdit, &QPushButton::clicked, this,
            [this, &autoSave] { forward([&] { autoSave.cmdASEdit_Click(); }); });
    connect(m_cmdASRemove, &QPushButton::clicked, this,
            [this, &autoSave] { forward([&] { autoSave.cmdASRemove_Click(); }); });
    connect(imgASUp, &QToolButton::clicked, this,
            [this, &autoSave] { forward([&] { autoSave.imgASUp_Click(); }); });
    connect(imgASDown, &QToolButton::clicked, this,
            [this, &autoSave] { forward([&] { autoSave.imgASDown_Click(); }); });
    return tab;
}

void TabForm::refresh() {
    // Shows the whole model, all four tabs, not just the current one.
    setWindowTitle(m_designer->Title);

    const Declarations& declarations = m_designer->DeclarationsTab;
    ShowList(m_lbxDecVariables, declarations.lbxVariables, declarations.ListIndex);
    m_cmdDecEdit->setEnabled(declarations.ButtonsEnabled);
    m_cmdDecRemove->setEnabled(declarations.ButtonsEnabled);

    const FormOrder& order = m_designer->FormOrderTab;
    ShowList(m_lbxFOFormOrder, order.lbxFormOrder, order.ListIndex);
    m_cmdFOEdit->setEnabled(order.ButtonsEnabled);
    m_cmdFORemove->setEnabled(order.ButtonsEnabled);

    // The box is written only when its text differs, so text the user has just typed and forwarded
    // keeps its caret place.
    if (m_tbxFileSource->text() != m_designer->TemplateTab.tbxFileSource) {
        const QSignalBlocker blocker(m_tbxFileSource);
        m_tbxFileSource->setText(m_designer->TemplateTab.tbxFileSource);
    }
    showLanguage(m_designer->TemplateTab.cboLanguage);

    const AutoSaveSettings& autoSave = m_designer->AutoSaveTab;
    {
        // The check box and the drive combo are blocked while they are set; the directory list
        // needs no blocker, because setPath emits nothing.
        const QSignalBlocker checkBlocker(m_chbUseCurrent);
        const QSignalBlocker driveBlocker(m_XDrive);
        ShowCheckState(m_chbUseCurrent, autoSave.chbUseCurrent);
        // The directory list is rebuilt only when it is empty or its cleaned path differs, so
        // otherwise it keeps its scroll place and selection; a stored path with a trailing slash
        // matches the one shown.
        if (m_XDir->count() == 0 || m_XDir->path() != QDir::cleanPath(autoSave.XDir))
            m_XDir->setPath(autoSave.XDir);
        // Gets the path as stored; its drive match is a case-insensitive prefix test.
        FillDriveList(m_XDrive, autoSave.XDir);
    }
    // Hidden lists keep their content, so showing them again needs no rebuild.
    m_XDrive->setVisible(autoSave.DirListsVisible);
    m_XDir->setVisible(autoSave.DirListsVisible);
    ShowList(m_lbxAutoSave, autoSave.lbxAutoSave, autoSave.ListIndex);
    m_cmdASEdit->setEnabled(autoSave.ButtonsEnabled);
    m_cmdASRemove->setEnabled(autoSave.ButtonsEnabled);
}

void TabForm::showLanguage(const QString& tag) {
    const QSignalBlocker blocker(m_cboLanguage);
    // A tag the list lacks is added once at the end, with its caption from
    // LetterLanguage::captionOf, so the next call finds it.
    int index = m_cboLanguage->findData(tag);
    if (index < 0) {
        m_cboLanguage->addItem(LetterLanguage::captionOf(tag), tag);
        index = m_cboLanguage->count() - 1;
    }
    // Blocked, so showing the language again never calls cboLanguage_Click.
    m_cboLanguage->setCurrentIndex(index);
}

void TabForm::tabChanged(int index) {
    // The Edit button of the list tabs is the window's default button; the Template tab has
    // none and puts the focus into its path box.
    if (m_defaultButton)
        m_defaultButton->setDefault(false);
    // Clearing the button first means a tab with no default button leaves none set, so Return and
    // Enter do nothing there.
    m_defaultButton = nullptr;
    // Index 0 and 1 are the list tabs and 2 is Template; AutoSave, index 3, only loses the default
    // button.
    if (index == 0)
        m_defaultButton = m_cmdDecEdit;
    else if (index == 1)
        m_defaultButton = m_cmdFOEdit;
    else if (index == 2)
        m_tbxFileSource->setFocus();
    else
        return;
    if (m_defaultButton)
        m_defaultButton->setDefault(true);
}

// Return and Enter click the default button only while it is enabled and visible, so once refresh
// turns Edit off through ButtonsEnabled the key does nothing.
void TabForm::pressDefaultButton() {
    if (m_defaultButton && m_defaultButton->isEnabled() && m_defaultButton->isVisible())
        m_defaultButton->click();
}

void TabForm::showHelp(bool search) {
    // Contents and Search open the same shipped help file, with no topic given.
    Interaction::instance().showHelp(m_designer->Paths.shipped(QStringLiteral("SCVDES.html")),
                                     search ? HelpCommand::Search : HelpCommand::Contents,
                                     QString());
}

void TabForm::showAbout() {
    // Shows the shared AboutForm with the program's version text, run modally through the
    // Interaction seam.
    AboutTexts texts;
    texts.title = QStringLiteral("About");
    texts.name = QStringLiteral("Scrivana Editor");
    texts.version = ProgramVersionText();
    AboutForm about(texts, this);
    Interaction::instance().execDialog(about);
}

} // namespace scv::designer
