#pragma once

#include "profile/core/ProfileController.h"
#include "profile/gui/StoredTextBox.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace scv::profile {

// The settings window: name, salutation, hot keys, word processor and default template
// definition file of the installation's user, read from settings.txt in the program directory
// when the window is made and saved there only when the user agrees on closing. It binds its
// controls to ProfileController and forwards their events; the hot-key dialog is its own.
class ScrivanaProfileForm : public QWidget {
    Q_OBJECT
public:
    explicit ScrivanaProfileForm(const ProgramPaths& paths, QWidget* parent = nullptr);

    const HotKeyList& hotKeys() const { return m_core.hotKeys(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void lbxHotKeys_SelectionChanged();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void cmdGetFile_Click();
    void cmdGetTDF_Click();
    void cmdUpdate_Click();

    // Shows the hot key at index in HKForm and stores what it returns; returns whether the
    // user confirmed the dialog.
    bool editHotKey(int index);
    // Shows the model's selection in the list box and enables the buttons that need one.
    void showSelection();
    // The four texts the window holds, for a save.
    UserSettings texts() const;

    ProfileController m_core;
    // Set while the list box is changed from the model, whose selection then stays the truth.
    bool m_syncingList = false;

    QLineEdit* m_tbxName;
    QPlainTextEdit* m_tbxSalutation;
    StoredTextBox m_salutation{nullptr};
    QListWidget* m_lbxHotKeys;
    QPushButton* m_cmdAdd;
    QPushButton* m_cmdEdit;
    QPushButton* m_cmdRemove;
    QLineEdit* m_tbxEditorFilename;
    QPushButton* m_cmdGetFile;
    QLineEdit* m_tbxTDFFilename;
    QPushButton* m_cmdGetTDF;
    QFrame* m_line1;
    QLabel* m_lblVersion;
    QPushButton* m_cmdUpdate;
    QPushButton* m_cmdHelp;
    QPushButton* m_cmdExit;
};

} // namespace scv::profile
