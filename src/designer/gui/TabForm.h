#pragma once

#include "designer/core/DesignerMessages.h"
#include "designer/gui/DesignerDialogs.h"
#include "shared/core/ProgramPaths.h"
#include "shared/widgets/EventBoundary.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace scv {
class PreviewWindow;
}

namespace scv::designer {

class Designer;
class DirectoryList;

// The editor's main window: the File and Help menus and the four tabs over Designer. Each
// control forwards its event to the core and then shows the core's state again; the
// dialogs the core asks for are the forms of DesignerDialogs.
class TabForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TabForm(const ProgramPaths& paths, QWidget* parent = nullptr);
    ~TabForm() override;

    // The load of the window: false when the program is to end (another editor runs). A form
    // given is opened as the document (a form that cannot be loaded is reported and the
    // window starts with a new one).
    bool startUp(const QString& form = QString());
    Designer& designer() { return *m_designer; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void makeMenus();
    QWidget* makeDeclarationsTab();
    QWidget* makeFieldOrderTab();
    QWidget* makeTemplateTab();
    QWidget* makeAutoSaveTab();
    void tabChanged(int index);
    void pressDefaultButton();
    void showHelp(bool search);
    void showAbout();
    // File > "&Try This Form": the preview window, made on first use, shown and refreshed.
    void showTrial();
    void shutDown();

    // Runs an event of the core through the event boundary (a failure it lets through is a
    // load error), then shows what it changed.
    template <typename Event> void forward(Event&& event) {
        RunEvent(event, &ShowLoadError);
        refresh();
    }
    void refresh();

    DesignerDialogs m_dialogs;
    std::unique_ptr<Designer> m_designer;
    bool m_shutDown = false;
    QPointer<PreviewWindow> m_trial;

    QTabWidget* m_SSTab;
    QPushButton* m_defaultButton = nullptr;
    // Declarations
    QListWidget* m_lbxDecVariables;
    QPushButton* m_cmdDecEdit;
    QPushButton* m_cmdDecRemove;
    // Field Order
    QListWidget* m_lbxFOFormOrder;
    QPushButton* m_cmdFOEdit;
    QPushButton* m_cmdFORemove;
    // Template
    QLineEdit* m_tbxFileSource;
    QComboBox* m_cboLanguage;
    // AutoSave Settings
    QCheckBox* m_chbUseCurrent;
    QComboBox* m_XDrive;
    DirectoryList* m_XDir;
    QListWidget* m_lbxAutoSave;
    QPushButton* m_cmdASEdit;
    QPushButton* m_cmdASRemove;

    // The Letter Language list shows the core's language, adding an entry for a tag the list
    // does not offer.
    void showLanguage(const QString& tag);
};

} // namespace scv::designer
