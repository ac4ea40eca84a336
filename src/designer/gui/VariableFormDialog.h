/*
 * Declares the Variable dialog over a VariableForm. The three tab builders create the controls
 * behind the member pointers, connectControls ties them to the form, and refresh and modelClosed
 * answer ModelDialog from the form's state. The constructor sets every control pointer before
 * anything else uses it.
 */
#pragma once

#include "designer/gui/ModelDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace scv::designer {

class DirectoryList;
class VariableForm;

// "Variable": one declaration on three tabs (General, Database, File Insertion); Ok writes
// it, Cancel discards it.
class VariableFormDialog : public ModelDialog {
    Q_OBJECT
public:
    VariableFormDialog(VariableForm& form, QWidget* parent);

protected:
    void refresh() override;
    bool modelClosed() const override;

private:
    QWidget* makeGeneralTab();
    QWidget* makeDatabaseTab();
    QWidget* makeFileInsertionTab();
    void connectControls();

    // Held by reference, so the form must outlive the dialog, which reads and writes the form
    // directly.
    VariableForm& m_form;
    QTabWidget* m_VSSTab;
    // General
    QLineEdit* m_tbxVariable;
    QComboBox* m_cbxKindofVariable;
    QLineEdit* m_tbxDefaultValue;
    QListWidget* m_lbxDefaultChoices;
    QPushButton* m_cmdDCAdd;
    QPushButton* m_cmdDCEdit;
    QPushButton* m_cmdDCRemove;
    // Database
    QPushButton* m_cmdSetupDB;
    QPushButton* m_cmdClear;
    QCheckBox* m_chbDBUseCurrent;
    QLabel* m_lblInfo;
    QLineEdit* m_tbxDatabaseFilename;
    QLineEdit* m_tbxDatabaseTable;
    QLineEdit* m_tbxDatabaseField;
    QComboBox* m_cbxDatabaseType;
    QListWidget* m_lbxDBUpdates;
    QPushButton* m_cmdDBUAdd;
    QPushButton* m_cmdDBUEdit;
    QPushButton* m_cmdDBURemove;
    // File Insertion
    QCheckBox* m_chbFileInsert;
    QCheckBox* m_chbUseCurrent;
    QComboBox* m_XDrive;
    DirectoryList* m_XDir;
};

} // namespace scv::designer
