#pragma once

#include "designer/core/CheckState.h"
#include "shared/text/TextCodecs.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace scv::designer {

class Designer;

// VariableForm, "Variable": one row of Declarations edited in memory with its three tabs
// (General, Database, File Insertion); only Ok writes the row, every field at once.
class VariableForm {
public:
    explicit VariableForm(Designer& designer);

    int ReturnValue = 0; // 1 after Ok, 2 after Cancel
    bool Closed = false;

    // General
    QString tbxVariable;
    QStringList cbxKindofVariable; // sorted
    QString KindOfVariable;        // the selected entry, "" for none
    QString tbxDefaultValue;
    QStringList lbxDefaultChoices;
    int DcIndex = -1;
    bool DcButtonsEnabled = false;

    // Database
    QString tbxDatabaseFilename, tbxDatabaseTable, tbxDatabaseField;
    QString cbxDatabaseType = QStringLiteral("Jet"); // "Jet", "DBASE IV" or "POSTGRESQL"
    bool chbDBUseCurrent = false;
    QString lblInfo;
    QStringList lbxDBUpdates;
    int DbuIndex = -1;
    bool DbuButtonsEnabled = false;

    // File Insertion
    CheckState chbFileInsert = CheckState::Greyed;
    CheckState chbUseCurrent = CheckState::Greyed;
    bool UseCurrentVisible = false;
    bool DirListsVisible = false;
    QString XDir;

    void Update(const QString& VSearchString, bool IsMakingNewVariable);
    void cmdDone_Click();
    void cmdCancel_Click();
    // The File Directory the File Insertion tab stands for.
    QString FileDirectoryValue() const;
    QString StoredName() const { return m_storedName; }

    // Default choices.
    void lbxDefaultChoices_Click(int index);
    void cmdDCAdd_Click();
    void cmdDCEdit_Click() { EditDfChoices(); }
    void lbxDefaultChoices_DblClick() { EditDfChoices(); }
    void cmdDCRemove_Click();
    void EditDfChoices();

    // Database link.
    // A server's connection string is typed into the file-name box, shown for "POSTGRESQL"
    // in place of the use-current box (a server has no program directory).
    bool ConnectionBoxVisible() const;
    void tbxDatabaseFilename_Change(const QString& text);
    void cmdSetupDB_Click();
    void cmdClear_Click();
    // The database file chosen: its folder ("/current/" with the use-current setting) and
    // its name; nothing when the dialog was cancelled.
    struct ChosenFile {
        QString path;
        QString fileName;
    };
    std::optional<ChosenFile> GetFilename();
    // The table or field chosen from the linked database; "" when none was chosen or the
    // database could not be opened (reported).
    QString GetTable();
    QString GetField();
    void UpdateDBInfo();

    // Database update pairs.
    void lbxDBUpdates_Click(int index);
    void cmdDBUAdd_Click();
    void cmdDBUEdit_Click() { EditDBUpdates(); }
    void lbxDBUpdates_DblClick() { EditDBUpdates(); }
    void cmdDBURemove_Click();
    void EditDBUpdates();

    // File insertion.
    void chbFileInsert_Click(CheckState state);
    void chbUseCurrent_Click(CheckState state);
    void UpdateFileInsert();
    void UpdateChbCurrent();
    void XDir_Change(const QString& directory) { XDir = directory; }
    // A drive chosen in XDrive: XDir goes to that drive's current directory.
    void XDrive_Change(const QString& drive);
    void InvalidDirectory();

private:
    void loadDatabaseTab(const QString& filename, const QString& type, const QString& table,
                         const QString& field, const QString& updates);
    void loadFileInsertionTab(const QString& fileDirectory);
    QString fileFilter;

    Designer& m_designer;
    bool m_makingNew = false;
    QString m_storedName;
    TextList m_choices;
    PairList m_pairs;
};

} // namespace scv::designer
