#pragma once

#include "fill/core/FillView.h"
#include "fill/gui/AnchoredControls.h"
#include "fill/gui/TagLayout.h"
#include "fill/gui/ToolColumn.h"
#include "shared/core/ProgramPaths.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace scv {
class PreviewWindow;
}

namespace scv::fill {

class FillController;
class ShapeRect;

// The main window of the fill-in program: the step dialog with its jump list, the four input
// frames on the pages of FSSTab, the progress bar and the menus. It shows what the core
// pushes through FillView and forwards every user action to the core.
class MainForm : public QMainWindow, public FillView {
    Q_OBJECT
public:
    explicit MainForm(const ProgramPaths& paths, QWidget* parent = nullptr);
    ~MainForm() override;

    FillController& controller() { return *m_controller; }

    // The start-up: single-instance check and settings, the window placed and shown, then the
    // command line (arguments without the program name). False when the program must end.
    bool start(const QStringList& arguments);
    bool programEnded() const { return m_programEnded; }

    // --- Layout ---------------------------------------------------------------------------
    void CreateFrame();
    void AdjustWindows();
    void AdjustSubWindows();
    // Where a control stands now, in twips (on FSSTab's pages relative to the page).
    ControlPlacement placement(const QString& controlName) const;
    // The window's place and size in twips: left and top of its frame, width and height of
    // the window inside the frame, menu bar included.
    QRect geometryTwips() const;

    // Tool windows of memo steps: closed on every step, hidden while the window is minimised.
    void addToolWindow(QWidget* window) { m_tools.add(window); }

    // --- FillView -------------------------------------------------------------------------
    void setTitle(const QString& title) override;
    void setBarValue(int nValue) override;
    void setBarColour(const BarColour& colour) override;
    void setAutoSaveMenu(bool visible, const QString& caption) override;
    void fillJumpList(const QStringList& entries) override;
    void selectJumpEntry(int k) override;
    void setStepButtons(bool backEnabled, bool nextEnabled) override;
    void showTab(int tab) override;
    void setMessageFrame(const QString& caption) override;
    void setMemoFrame(const QString& prompt, const QString& text, int mode) override;
    void setMemoText(const QString& text, int caret) override;
    void focusMemo() override;
    MemoSelection memoSelection() const override;
    // The memo box's text as stored: every character as typed, line breaks as CR LF.
    QString storedMemoText() const;
    void setListFrame(const QString& prompt, const QStringList& choices, int selected) override;
    void setDateFrame(const QString& prompt, const QStringList& months, int month,
                      const QString& dayText, const QString& yearText) override;
    void setFrameInputEnabled(bool enabled) override;
    void showToolWindows(bool defaults, bool databaseSearch, bool fileInsertion) override;
    void activateToolWindow(ToolWindow window) override;
    std::optional<int> chooseMatch(const QList<LookupMatch>& matches) override;
    void runLongWork(const std::function<void()>& work,
                     const std::function<void()>& cancel) override;
    void closeToolWindows() override;
    void repaint() override;
    void setGeneratingPdf(bool on) override;
    void endProgram() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    void buildFrames();
    void buildTabOrder();
    void Form_Resize();
    // Whether window is the one a modal box or dialog that is open stands on.
    static bool carriesModalWindow(const QWidget* window);
    void recordGeometry();
    void showHelp(int command);
    void showAbout();
    // File > "Pre&view": the preview window, made on first use, shown and refreshed.
    void showPreview();

    std::unique_ptr<FillController> m_controller;
    ProgramPaths m_paths;
    ResizeTracker m_resize;
    AnchoredControls m_layout;
    ToolColumn m_tools;
    QList<QPointer<QWidget>> m_hiddenWindows;
    bool m_programEnded = false;
    bool m_closing = false;

    QWidget* m_client = nullptr;
    QWidget* m_picContainer = nullptr;
    QComboBox* m_cbxJumplist = nullptr;
    std::array<QFrame*, 4> m_picture1{};
    QPushButton* m_cmdBack = nullptr;
    QPushButton* m_cmdNext = nullptr;
    QTabWidget* m_fsstab = nullptr;
    ShapeRect* m_partRect = nullptr;
    ShapeRect* m_totalRect = nullptr;

    QLabel* m_msgMessage = nullptr;
    QLabel* m_memoMessage = nullptr;
    QPlainTextEdit* m_memoData = nullptr;
    QPushButton* m_memoClear = nullptr;
    QLabel* m_listMessage = nullptr;
    QListWidget* m_listChoices = nullptr;
    QLabel* m_dateMessage = nullptr;
    QListWidget* m_dateMonth = nullptr;
    QLineEdit* m_dateDay = nullptr;
    QLineEdit* m_dateYear = nullptr;

    QAction* m_autoSaveMenu = nullptr;
    QAction* m_autoSaveItem = nullptr;
    QAction* m_pdfItem = nullptr;
    QAction* m_docxItem = nullptr;
    QAction* m_odtItem = nullptr;
    QAction* m_cancelPdfItem = nullptr; // enabled while a PDF is being made
    bool m_generatingPdf = false;
    QPointer<PreviewWindow> m_preview;
};

} // namespace scv::fill
