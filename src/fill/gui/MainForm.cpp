#include "fill/gui/MainForm.h"

#include "fill/core/FillController.h"
#include "fill/core/FillMessages.h"
#include "fill/gui/ButtonToolWindow.h"
#include "fill/gui/DBForm.h"
#include "fill/gui/DefaultForm.h"
#include "fill/gui/FileForm.h"
#include "fill/gui/ShapeRect.h"
#include "fill/gui/TooManyForm.h"
#include "shared/core/ScvError.h"
#include "shared/office/LetterPreview.h"
#include "shared/seam/Interaction.h"
#include "shared/text/HotKey.h"
#include "shared/text/LineBreaks.h"
#include "shared/widgets/AboutForm.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/LongWork.h"
#include "shared/widgets/PreviewWindow.h"
#include "shared/widgets/ProgramIcon.h"
#include "shared/widgets/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <utility>

namespace scv::fill {

namespace {

const QString AppTitle = QStringLiteral("Scrivana Wizard");
const QString TagProperty = QStringLiteral("Tag");
constexpr int DesignWidth = 7008;
constexpr int DesignHeight = 5256;

QSize pixelsOf(const QSize& twips) {
    return QSize(TwipsToPixelsX(twips.width()), TwipsToPixelsY(twips.height()));
}

} // namespace

MainForm::MainForm(const ProgramPaths& paths, QWidget* parent)
    : QMainWindow(parent), m_paths(paths),
      m_resize(QSize(TagLayout::MinimumWidth, TagLayout::MinimumHeight)), m_tools(*this) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(AppTitle);
    setWindowIcon(ProgramIcon(ProgramEmblem::Pen));
    // The frame objects bind to this view as the core creates them.
    m_controller = std::make_unique<FillController>(*this, paths);

    buildMenus();
    buildControls();
    buildFrames();
    buildTabOrder();

    // The design state: the client area below the menu at its size, the window at its place.
    resize(TwipsToPixelsX(DesignWidth),
           TwipsToPixelsY(DesignHeight) + menuBar()->sizeHint().height());
    move(TwipsPoint(252, 972));
    m_resize.load(QSize(PixelsToTwipsX(width()), PixelsToTwipsY(height())));
    setMinimumSize(pixelsOf(QSize(TagLayout::MinimumWidth, TagLayout::MinimumHeight)));
}

MainForm::~MainForm() {
    // The conversion ends with the core, without telling this window.
    if (m_generatingPdf)
        QApplication::restoreOverrideCursor();
}

// --- Building ---------------------------------------------------------------------------------

void MainForm::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    FillController& core = *m_controller;
    const auto item = [&](int index, const QString& caption, auto handler) {
        QAction* action = file->addAction(caption);
        action->setObjectName(QStringLiteral("mnuFileItem_%1").arg(index));
        connect(action, &QAction::triggered, this, [handler] { forward(handler); });
        return action;
    };
    const auto separator = [](QMenu* menu, const QString& name) {
        menu->addSeparator()->setObjectName(name);
    };
    item(0, QStringLiteral("&New"), [&core] { core.NewCode(); });
    item(1, QStringLiteral("&Open..."), [&core] { core.OpenCode(); });
    separator(file, QStringLiteral("mnuFileItem_2"));
    item(3, QStringLiteral("&Save"), [&core] { core.SaveCode(); });
    item(4, QStringLiteral("Save &As..."), [&core] { core.SaveAsCode(); });
    QMenu* autoSave = file->addMenu(QStringLiteral("A&uto Save"));
    autoSave->setObjectName(QStringLiteral("mnuAutoSave"));
    m_autoSaveMenu = autoSave->menuAction();
    m_autoSaveMenu->setObjectName(QStringLiteral("mnuFileItem_5"));
    m_autoSaveItem = autoSave->addAction(QStringLiteral("&AS Filename"));
    m_autoSaveItem->setObjectName(QStringLiteral("mnuFileItemAS"));
    connect(m_autoSaveItem, &QAction::triggered, this,
            [&core] { forward([&] { core.AutoSaveCode(); }); });
    separator(file, QStringLiteral("mnuFileItem_6"));
    item(7, QStringLiteral("&Load Form..."), [&core] { core.LFCode(); });
    separator(file, QStringLiteral("mnuFileItem_8"));
    item(9, QStringLiteral("&Generate"), [&core] { core.GenerateCode(); });
    // Beside "&Generate", under a name of its own: the indexed items keep theirs.
    m_pdfItem = file->addAction(QStringLiteral("Generate &PDF"), this,
                                [&core] { forward([&] { core.GeneratePdfCode(); }); });
    m_pdfItem->setObjectName(QStringLiteral("mnuFileItemPDF"));
    // The letter for a Word or OpenDocument user, opened in the desktop's program for it.
    m_docxItem = file->addAction(QStringLiteral("Generate &DOCX"), this, [&core] {
        forward([&] { core.GenerateAsCode(LetterFormat::Docx); });
    });
    m_docxItem->setObjectName(QStringLiteral("mnuFileItemDOCX"));
    m_odtItem = file->addAction(QStringLiteral("Generate OD&T"), this, [&core] {
        forward([&] { core.GenerateAsCode(LetterFormat::Odt); });
    });
    m_odtItem->setObjectName(QStringLiteral("mnuFileItemODT"));
    // Escape ends a conversion that takes too long; the item shows the key while one runs.
    m_cancelPdfItem = file->addAction(QStringLiteral("&Cancel PDF"), this,
                                      [&core] { forward([&] { core.CancelPdfCode(); }); });
    m_cancelPdfItem->setObjectName(QStringLiteral("mnuFileItemCancelPDF"));
    m_cancelPdfItem->setShortcut(QKeySequence(Qt::Key_Escape));
    m_cancelPdfItem->setShortcutContext(Qt::WindowShortcut);
    m_cancelPdfItem->setEnabled(false);
    // The letter as it prints, in a window of its own beside this one.
    QAction* preview = file->addAction(QStringLiteral("Pre&view"), this, [this] { showPreview(); });
    preview->setObjectName(QStringLiteral("mnuFileItemPreview"));
    preview->setShortcut(QKeySequence(Qt::Key_F5));
    preview->setShortcutContext(Qt::WindowShortcut);
    separator(file, QStringLiteral("mnuFileItem_10"));
    item(11, QStringLiteral("&Exit"), [this] { close(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    const auto helpItem = [&](int index, const QString& caption, auto handler) {
        QAction* action = help->addAction(caption);
        action->setObjectName(QStringLiteral("mnuHelpItem_%1").arg(index));
        connect(action, &QAction::triggered, this, handler);
    };
    helpItem(0, QStringLiteral("&Contents"), [this] { showHelp(int(HelpCommand::Contents)); });
    helpItem(1, QStringLiteral("&Search for Help On..."),
             [this] { showHelp(int(HelpCommand::Search)); });
    separator(help, QStringLiteral("mnuHelpItem_2"));
    helpItem(3, QStringLiteral("&About Scrivana Wizard ..."), [this] { showAbout(); });
}

void MainForm::buildControls() {
    m_client = MakeControl<QWidget>(this, QStringLiteral("MainFormClient"));
    setCentralWidget(m_client);

    m_picContainer = MakeControl<QWidget>(m_client, QStringLiteral("picContainer"));
    m_picContainer->setGeometry(TwipsRect(2400, 0, 975, 255));
    m_picContainer->hide();

    // Bottom first: the tabbed container, the panels over its edges, then what lies above.
    m_fsstab = MakeControl<QTabWidget>(m_client, QStringLiteral("FSSTab"));
    // Only the program switches pages, so the tabs are not shown and no frame is drawn: the
    // container is a plain area, framed by the panels of CreateFrame.
    m_fsstab->tabBar()->hide();
    // Nor does Tab stop on it: the container hands the focus to its hidden tab bar, which cannot
    // take it, so the focus stayed where it was and Tab went no further.
    m_fsstab->setFocusPolicy(Qt::NoFocus);
    m_fsstab->setDocumentMode(true);
    m_fsstab->setAutoFillBackground(true);
    m_layout.place(m_fsstab,
                   ControlPlacement::control(QStringLiteral("0011"), 120, 480, 6732, 3492));

    const std::array<QRect, 4> pictures = {QRect(600, 0, 615, 135), QRect(600, 120, 615, 135),
                                           QRect(0, 0, 495, 135), QRect(1320, 0, 735, 135)};
    const std::array<QString, 4> pictureTags = {QStringLiteral("0010"), QStringLiteral("0110"),
                                                QStringLiteral("0001"), QStringLiteral("1001")};
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        QFrame* panel = MakeControl<QFrame>(m_client, QStringLiteral("Picture1_%1").arg(k));
        panel->setFrameShape(QFrame::Box);
        panel->setAutoFillBackground(true);
        m_picture1[k] = panel;
        const QRect& r = pictures[k];
        m_layout.place(
            panel, ControlPlacement::control(pictureTags[k], r.x(), r.y(), r.width(), r.height()));
    }

    m_cbxJumplist = MakeControl<QComboBox>(m_client, QStringLiteral("cbxJumplist"));
    m_cbxJumplist->setEditable(false);
    m_layout.place(m_cbxJumplist,
                   ControlPlacement::control(QStringLiteral("0010"), 4080, 240, 2772, 288));

    m_cmdBack = MakeButton(m_client, QStringLiteral("cmdBack"), QStringLiteral("< &Back"));
    m_cmdBack->setEnabled(false);
    m_layout.place(m_cmdBack,
                   ControlPlacement::control(QStringLiteral("1100"), 3840, 4560, 1455, 375), true);
    m_cmdNext = MakeButton(m_client, QStringLiteral("cmdNext"), QStringLiteral("&Next >"));
    m_cmdNext->setEnabled(false);
    m_layout.place(m_cmdNext,
                   ControlPlacement::control(QStringLiteral("1100"), 5400, 4560, 1455, 375), true);

    // Lines are drawn on the window's own surface, beneath every control: Line4 lies under
    // the container.
    QFrame* line4 = MakeLine(m_client, QStringLiteral("Line4"));
    m_layout.place(line4,
                   ControlPlacement::lineFrom(QStringLiteral("1000"), 4440, 1440, 4440, 3240));
    line4->lower();

    m_totalRect = new ShapeRect(QColor(192, 192, 192), m_client);
    m_totalRect->setObjectName(QStringLiteral("TotalRect"));
    m_layout.place(m_totalRect,
                   ControlPlacement::control(QStringLiteral("0110"), 120, 4600, 3615, 255));
    m_partRect = new ShapeRect(QColor(0, 0, 128), m_client);
    m_partRect->setObjectName(QStringLiteral("PartRect"));
    m_layout.place(m_partRect,
                   ControlPlacement::control(QStringLiteral("0110"), 120, 4596, 3612, 252));

    QFrame* divider2 = MakeLine(m_client, QStringLiteral("lneDivider2"));
    m_layout.place(divider2,
                   ControlPlacement::lineFrom(QStringLiteral("0110"), 120, 4320, 6840, 4320));
    QFrame* divider = MakeLine(m_client, QStringLiteral("lneDivider"));
    m_layout.place(divider,
                   ControlPlacement::lineFrom(QStringLiteral("0000"), 120, 360, 4080, 360));

    FillController& core = *m_controller;
    connect(m_cmdNext, &QPushButton::clicked, this,
            [&core] { forward([&] { core.cmdNext_Click(); }); });
    connect(m_cmdBack, &QPushButton::clicked, this,
            [&core] { forward([&] { core.cmdBack_Click(); }); });
    connect(m_cbxJumplist, &QComboBox::currentIndexChanged, this,
            [&core](int index) { forward([&] { core.cbxJumplist_Click(index); }); });
}

void MainForm::buildTabOrder() {
    // As a person reads the window: the step list at the top, the step's inputs, the buttons
    // below; from the last button back to the step list. Controls of pages not on show are
    // passed over.
    const QList<QWidget*> order = {m_cbxJumplist, m_memoData,  m_memoClear,
                                   m_listChoices, m_dateMonth, m_dateDay,
                                   m_dateYear,    m_cmdBack,   m_cmdNext};
    for (qsizetype k = 1; k < order.size(); ++k)
        QWidget::setTabOrder(order.at(k - 1), order.at(k));
}

void MainForm::buildFrames() {
    std::array<QWidget*, 4> pages{};
    const std::array<QString, 4> captions = {QStringLiteral("Message"), QStringLiteral("Memo"),
                                             QStringLiteral("List"), QStringLiteral("Date")};
    for (std::size_t k = 0; k < pages.size(); ++k) {
        pages[k] = MakeControl<QWidget>(nullptr, QStringLiteral("FSSTab_%1").arg(k));
        m_fsstab->addTab(pages[k], captions[k]);
    }
    const auto control = [](const char* tag, int left, int top, int width, int height) {
        return ControlPlacement::control(QLatin1String(tag), left, top, width, height);
    };
    const auto line = [](const char* tag, int x1, int y1, int x2, int y2) {
        return ControlPlacement::lineFrom(QLatin1String(tag), x1, y1, x2, y2);
    };

    m_msgMessage = MakeLabel(pages[0], QStringLiteral("Msg_lblMessage"), QString(), true);
    m_layout.place(m_msgMessage, control("0011", 240, 360, 6255, 2175));

    m_memoMessage = MakeLabel(pages[1], QStringLiteral("Memo_lblMessage"), QString(), true);
    m_layout.place(m_memoMessage, control("0010", 240, 360, 6255, 495));
    m_memoData = MakeControl<QPlainTextEdit>(pages[1], QStringLiteral("Memo_tbxData"));
    m_memoData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memoData->setTabChangesFocus(true);
    m_memoData->installEventFilter(this);
    m_layout.place(m_memoData, control("0011", 240, 1080, 6255, 1575));
    m_memoClear = MakeButton(pages[1], QStringLiteral("Memo_cmdClear"), QStringLiteral("Clear"));
    m_layout.place(m_memoClear, control("1100", 4920, 2880, 1575, 375), true);

    m_listMessage = MakeLabel(pages[2], QStringLiteral("List_lblMessage"), QString(), true);
    m_layout.place(m_listMessage, control("0010", 240, 360, 6255, 495));
    // The core hands the choices over already in a person's order (case-insensitive,
    // locale-aware); the list keeps that order.
    m_listChoices = MakeControl<QListWidget>(pages[2], QStringLiteral("List_lbxChoices"));
    m_layout.place(m_listChoices, control("0011", 240, 1080, 6255, 2010));

    m_dateMessage = MakeLabel(pages[3], QStringLiteral("Date_lblMessage"), QString(), true);
    m_layout.place(m_dateMessage, control("0010", 240, 360, 6255, 495));
    m_layout.place(MakeLabel(pages[3], QStringLiteral("lblMonth"), QStringLiteral("Month")),
                   control("0000", 240, 960, 1095, 255), true);
    m_dateMonth = MakeControl<QListWidget>(pages[3], QStringLiteral("Date_lbxMonth"));
    m_layout.place(m_dateMonth, control("0011", 240, 1560, 2052, 1008));
    m_layout.place(MakeLabel(pages[3], QStringLiteral("lblDay"), QStringLiteral("Day")),
                   control("1000", 2760, 960, 735, 255), true);
    m_dateDay = MakeControl<QLineEdit>(pages[3], QStringLiteral("Date_tbxDay"));
    m_dateDay->setMaxLength(2);
    m_dateDay->installEventFilter(this);
    m_layout.place(m_dateDay, control("1000", 2760, 1560, 1455, 285));
    m_layout.place(MakeLabel(pages[3], QStringLiteral("lblYear"), QStringLiteral("Year")),
                   control("1000", 4680, 960, 735, 255), true);
    m_dateYear = MakeControl<QLineEdit>(pages[3], QStringLiteral("Date_tbxYear"));
    m_dateYear->setMaxLength(4);
    m_dateYear->installEventFilter(this);
    m_layout.place(m_dateYear, control("1000", 4680, 1560, 1815, 285));
    // The frame's lines lie beneath its controls.
    const std::array<std::pair<const char*, ControlPlacement>, 3> lines = {
        {{"Line1", line("1001", 2520, 960, 2520, 2640)},
         {"Line2", line("0010", 240, 1320, 6480, 1320)},
         {"Line3", line("1001", 4440, 960, 4440, 2520)}}};
    for (const auto& entry : lines)
        m_layout.place(MakeLine(pages[3], QLatin1String(entry.first)), entry.second)->lower();

    FillController& core = *m_controller;
    connect(m_memoData, &QPlainTextEdit::textChanged, this,
            [this] { forward([this] { m_controller->Memo.tbxData_Change(storedMemoText()); }); });
    connect(m_memoClear, &QPushButton::clicked, this,
            [&core] { forward([&] { core.Memo.cmdClear_Click(); }); });
    connect(m_listChoices, &QListWidget::currentRowChanged, this,
            [&core](int row) { forward([&] { core.List.lbxChoices_Click(row); }); });
    connect(m_dateMonth, &QListWidget::currentRowChanged, this,
            [&core](int row) { forward([&] { core.Date.lbxMonth_Click(row); }); });
    connect(m_dateDay, &QLineEdit::textChanged, this,
            [&core](const QString& text) { forward([&] { core.Date.tbxDay_Change(text); }); });
    connect(m_dateYear, &QLineEdit::textChanged, this,
            [&core](const QString& text) { forward([&] { core.Date.tbxYear_Change(text); }); });
}

// --- Start-up and closing --------------------------------------------------------------------

bool MainForm::start(const QStringList& arguments) {
    if (!m_controller->startUp()) {
        m_programEnded = true;
        return false;
    }
    CreateFrame();
    AdjustWindows();
    show();
    // A size that equals the one already set raises no resize event; the first pass still
    // moves the controls from the design size.
    Form_Resize();
    m_controller->ProcessCommandLine(arguments);
    return !m_controller->endRequested();
}

void MainForm::closeEvent(QCloseEvent* event) {
    if (m_programEnded || m_closing) {
        event->accept();
        return;
    }
    if (!m_controller->queryClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    recordGeometry();
    // The Defaults window records its size as it closes, before the settings are written.
    closeToolWindows();
    // The preview goes with the window; a conversion still running ends with the core.
    if (m_preview)
        m_preview->close();
    m_controller->shutDown();
    event->accept();
}

void MainForm::endProgram() {
    m_programEnded = true;
    QCoreApplication::exit(0);
}

void MainForm::recordGeometry() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect twips = geometryTwips();
    std::array<int, 6>& stored = m_controller->State.Settings.Geometry;
    stored[UserSettings::MainLeft] = twips.left();
    stored[UserSettings::MainTop] = twips.top();
    stored[UserSettings::MainWidth] = twips.width();
    stored[UserSettings::MainHeight] = twips.height();
}

QRect MainForm::geometryTwips() const {
    return QRect(PixelsToTwipsX(pos().x()), PixelsToTwipsY(pos().y()), PixelsToTwipsX(width()),
                 PixelsToTwipsY(height()));
}

// --- Layout ----------------------------------------------------------------------------------

ControlPlacement MainForm::placement(const QString& controlName) const {
    const AnchoredControls::Control* control = m_layout.find(controlName);
    return control ? control->placement : ControlPlacement();
}

void MainForm::CreateFrame() {
    const std::array<QRect, 4> panels =
        TagLayout::CreateFrame(m_layout.find(QStringLiteral("FSSTab"))->placement.rect);
    for (std::size_t k = 0; k < panels.size(); ++k) {
        AnchoredControls::Control* control = m_layout.find(m_picture1[k]->objectName());
        control->placement.rect = panels[k];
        m_picture1[k]->setFrameShape(QFrame::NoFrame);
        AnchoredControls::apply(*control);
    }
}

void MainForm::AdjustWindows() {
    const QRect target =
        TagLayout::AdjustWindows(m_controller->State.Settings.Geometry, geometryTwips());
    move(TwipsPoint(target.left(), target.top()));
    resize(pixelsOf(target.size()));
}

void MainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void MainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void MainForm::Form_Resize() {
    ResizeTracker::WindowState state = ResizeTracker::WindowState::Normal;
    if (isMinimized())
        state = ResizeTracker::WindowState::Minimised;
    else if (isMaximized() || isFullScreen())
        state = ResizeTracker::WindowState::Maximised;
    const QSize size(PixelsToTwipsX(width()), PixelsToTwipsY(height()));
    const ResizeTracker::Outcome outcome = m_resize.resized(state, size);
    if (outcome.adjust) {
        if (outcome.size != size)
            resize(pixelsOf(outcome.size));
        if (outcome.difWidth != 0 || outcome.difHeight != 0)
            m_layout.AdjustControls(m_client, m_picContainer, outcome.difWidth, outcome.difHeight);
    }
    if (outcome.storeGeometry)
        recordGeometry();
    AdjustSubWindows();
}

void MainForm::AdjustSubWindows() {
    ResizeTracker::WindowState state =
        isMinimized() ? ResizeTracker::WindowState::Minimised : ResizeTracker::WindowState::Normal;
    switch (m_resize.AdjustSubWindows(state)) {
    case ResizeTracker::SubWindows::Hide:
        m_hiddenWindows.clear();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = window->windowType();
            if (window == this || !window->isVisible() || type == Qt::Popup ||
                type == Qt::ToolTip || type == Qt::Desktop)
                continue;
            // Hiding a modal box or dialog would end it without an answer, and hiding the
            // window it stands on would take it along: both stay, minimised with the program.
            if (window->isModal() || carriesModalWindow(window))
                continue;
            m_hiddenWindows << window;
            window->hide();
        }
        break;
    case ResizeTracker::SubWindows::Show:
        for (const QPointer<QWidget>& window : std::as_const(m_hiddenWindows)) {
            if (!window)
                continue;
            // A window manager that minimises a window's tool windows with it leaves them
            // minimised when they are hidden. Shown so, a tool window would ask to be minimised
            // again, and the window manager would take this window along with it.
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->show();
        }
        m_hiddenWindows.clear();
        break;
    case ResizeTracker::SubWindows::Keep:
        break;
    }
}

bool MainForm::carriesModalWindow(const QWidget* window) {
    for (QWidget* modal = QApplication::activeModalWidget(); modal; modal = modal->parentWidget()) {
        if (modal->window() == window)
            return true;
    }
    return false;
}

void MainForm::setFrameInputEnabled(bool enabled) {
    for (QWidget* input : std::initializer_list<QWidget*>{m_memoData, m_memoClear, m_listChoices,
                                                          m_dateMonth, m_dateDay, m_dateYear})
        input->setEnabled(enabled);
}

void MainForm::runLongWork(const std::function<void()>& work, const std::function<void()>& cancel) {
    RunLongWork(work, cancel);
}

std::optional<int> MainForm::chooseMatch(const QList<LookupMatch>& matches) {
    TooManyForm form(this);
    form.setChoices(matches);
    Interaction::instance().execDialog(form);
    if (form.ReturnValue() != 1)
        return std::nullopt;
    return form.ListIndex();
}

void MainForm::showToolWindows(bool defaults, bool databaseSearch, bool fileInsertion) {
    MemoObject& memo = m_controller->Memo;
    if (defaults) {
        auto* form = new DefaultForm(memo.Defaults, m_controller->State.Settings.Geometry, this);
        form->Startup();
        addToolWindow(form);
    }
    if (databaseSearch)
        addToolWindow(new DBForm(memo.Search, this));
    if (fileInsertion)
        addToolWindow(new FileForm(memo.Files, this));
    // Typing goes on in the memo, whatever the platform made of the windows shown.
    if (m_tools.show() && !isActiveWindow())
        activateWindow();
}

void MainForm::activateToolWindow(ToolWindow window) {
    const QString name = window == ToolWindow::Defaults         ? QStringLiteral("DefaultForm")
                         : window == ToolWindow::DatabaseSearch ? QStringLiteral("DBForm")
                                                                : QStringLiteral("FileForm");
    // Looked up among the program's open windows by name, as the user may have closed it.
    for (QWidget* open : QApplication::topLevelWidgets()) {
        if (open->objectName() != name || !open->isVisible())
            continue;
        if (auto* buttonWindow = qobject_cast<ButtonToolWindow*>(open)) {
            buttonWindow->activate();
        } else if (auto* defaults = qobject_cast<DefaultForm*>(open)) {
            defaults->raise();
            defaults->activateWindow();
            defaults->findChild<QWidget*>(QStringLiteral("lbxChoices"))->setFocus();
        }
        return;
    }
}

void MainForm::closeToolWindows() {
    m_tools.close();
}

// --- What the core shows ---------------------------------------------------------------------

void MainForm::setTitle(const QString& title) {
    setWindowTitle(title);
}

void MainForm::setBarValue(int nValue) {
    AnchoredControls::Control* part = m_layout.find(QStringLiteral("PartRect"));
    const int whole = m_layout.find(QStringLiteral("TotalRect"))->placement.rect.width();
    int width = qRound(double(whole) * nValue / 100.0);
    if (width >= whole)
        width = whole;
    part->placement.rect.setWidth(width);
    AnchoredControls::apply(*part);
    m_totalRect->repaint();
    m_partRect->repaint();
}

void MainForm::setBarColour(const BarColour& colour) {
    m_partRect->setFillColour(QColor(colour.red, colour.green, colour.blue));
}

void MainForm::setAutoSaveMenu(bool visible, const QString& caption) {
    m_autoSaveMenu->setVisible(visible);
    if (visible)
        m_autoSaveItem->setText(caption);
}

void MainForm::fillJumpList(const QStringList& entries) {
    const QSignalBlocker blocker(m_cbxJumplist);
    m_cbxJumplist->clear();
    m_cbxJumplist->addItems(entries);
    m_cbxJumplist->setCurrentIndex(-1);
}

void MainForm::selectJumpEntry(int k) {
    const QSignalBlocker blocker(m_cbxJumplist);
    m_cbxJumplist->setCurrentIndex(k);
}

void MainForm::setStepButtons(bool backEnabled, bool nextEnabled) {
    m_cmdBack->setEnabled(backEnabled);
    m_cmdNext->setEnabled(nextEnabled);
}

void MainForm::showTab(int tab) {
    m_fsstab->setCurrentIndex(tab);
    switch (tab) {
    case 1:
        m_memoData->setFocus();
        break;
    case 2:
        m_listChoices->setFocus();
        break;
    case 3:
        m_dateMonth->setFocus();
        break;
    default:
        break;
    }
}

void MainForm::setMessageFrame(const QString& caption) {
    m_msgMessage->setText(caption);
}

void MainForm::setMemoFrame(const QString& prompt, const QString& text, int) {
    m_memoMessage->setText(prompt);
    setMemoText(text, int(text.size()));
}

void MainForm::setMemoText(const QString& text, int caret) {
    const QSignalBlocker blocker(m_memoData);
    m_memoData->setPlainText(ToWidgetText(text));
    // The caret counts a line break as its two stored characters; the box as one.
    const int position = caret - int(text.left(caret).count(QStringLiteral("\r\n")));
    QTextCursor cursor = m_memoData->textCursor();
    cursor.setPosition(qBound(0, position, int(m_memoData->document()->characterCount()) - 1));
    m_memoData->setTextCursor(cursor);
}

void MainForm::focusMemo() {
    // The memo tools hand the focus back from their own windows.
    if (!isActiveWindow())
        activateWindow();
    // When a file dialog whose name was typed closes, the window manager can give this window
    // the focus without a focus event reaching it: the memo would take keys without showing
    // its caret. The window is taken as active, as just asked of the window manager.
    if (!QApplication::activeWindow())
        QApplication::setActiveWindow(this);
    m_memoData->setFocus();
}

QString MainForm::storedMemoText() const {
    // The raw text keeps what was typed (no-break spaces, line separators); only the box's
    // paragraph breaks become stored line breaks.
    return FromDocumentText(m_memoData->document()->toRawText());
}

MemoSelection MainForm::memoSelection() const {
    const QTextCursor cursor = m_memoData->textCursor();
    const QString text = m_memoData->document()->toRawText();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const int breaksBefore = int(text.left(start).count(QChar::ParagraphSeparator));
    const int breaksWithin = int(text.mid(start, end - start).count(QChar::ParagraphSeparator));
    return MemoSelection{start + breaksBefore, end - start + breaksWithin};
}

void MainForm::setListFrame(const QString& prompt, const QStringList& choices, int selected) {
    m_listMessage->setText(prompt);
    const QSignalBlocker blocker(m_listChoices);
    m_listChoices->clear();
    m_listChoices->addItems(choices);
    if (selected >= 0) {
        m_listChoices->setCurrentRow(selected);
    } else {
        // No current entry either: the list would otherwise make its first entry current when
        // it gets the focus (raising the click, which stores it), and the first arrow key
        // would then go on to the second.
        m_listChoices->setCurrentIndex(QModelIndex());
        m_listChoices->clearSelection();
    }
}

void MainForm::setDateFrame(const QString& prompt, const QStringList& months, int month,
                            const QString& dayText, const QString& yearText) {
    m_dateMessage->setText(prompt);
    const QSignalBlocker monthBlocker(m_dateMonth);
    const QSignalBlocker dayBlocker(m_dateDay);
    const QSignalBlocker yearBlocker(m_dateYear);
    m_dateMonth->clear();
    m_dateMonth->addItems(months);
    m_dateMonth->setCurrentRow(month);
    m_dateDay->setText(dayText);
    m_dateYear->setText(yearText);
}

void MainForm::repaint() {
    if (isVisible())
        QWidget::repaint();
}

void MainForm::setGeneratingPdf(bool on) {
    if (on == m_generatingPdf)
        return;
    m_generatingPdf = on;
    for (QAction* item : {m_pdfItem, m_docxItem, m_odtItem})
        item->setEnabled(!on);
    m_cancelPdfItem->setEnabled(on);
    // The busy arrow, not the wait cursor: everything else of the window still works.
    if (on)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

// --- Events ------------------------------------------------------------------------------------

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_memoData) {
        // The memo tools' hot keys and window keys, before the box handles the key.
        const KeyDown keyDown = KeyDown::fromQt(key->key(), key->modifiers());
        bool swallowed = false;
        forward([&] { swallowed = m_controller->Memo.tbxData_KeyDown(keyDown); });
        if (swallowed)
            return true;
    } else if (!key->text().isEmpty() && key->key() != Qt::Key_Tab &&
               key->key() != Qt::Key_Backtab) {
        // A typed character, before the box changes its text. Tab only moves the focus on.
        if (watched == m_dateDay)
            m_controller->Date.tbxDay_KeyPress();
        else if (watched == m_dateYear)
            m_controller->Date.tbxYear_KeyPress();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::showHelp(int command) {
    Interaction::instance().showHelp(m_paths.shipped(QStringLiteral("SCV.html")),
                                     HelpCommand(command), QString());
}

void MainForm::showPreview() {
    if (!m_preview) {
        m_preview = new PreviewWindow(QStringLiteral("Preview - ") + AppTitle, this);
        m_preview->follow(m_controller->Preview());
    }
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
    forward([this] { m_controller->Preview().request(); });
}

void MainForm::showAbout() {
    AboutForm about({QStringLiteral("About..."), QStringLiteral("Scrivana Wizard"),
                     ProgramVersionText(), ProgramEmblem::Pen},
                    this);
    Interaction::instance().execDialog(about);
}

} // namespace scv::fill
