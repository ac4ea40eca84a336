/*
 * Edits one Declarations row in memory. Update seeks the row by name and copies each stored field
 * into the public members and into two parsed lists: default choices and database-update pairs.
 * The click handlers then change only that in-memory state. cmdDone_Click checks the name, kind
 * and connection string, seeks the stored row again and writes every field in one edit and update.
 * cmdCancel_Click only moves the cursor back to the stored row. Each list is held twice, as shown
 * text and as parsed items, and every add, edit and remove changes both at the same index.
 */
#include "designer/core/VariableForm.h"

#include "designer/core/DBUpdatesForm.h"
#include "designer/core/Designer.h"
#include "designer/core/DesignerMessages.h"
#include "designer/core/DesignerView.h"
#include "designer/core/DialogForms.h"
#include "designer/core/DirectoryCheck.h"
#include "designer/core/LookupDatabase.h"
#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"
#include "shared/store/ConnectionPassword.h"
#include "shared/store/LookupKinds.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/ListOrder.h"

#include <QDir>
#include <QFileInfo>

namespace scv::designer {

namespace {

// Update and cmdDone_Click both check KindOfVariable against this list. A stored kind outside it
// loads as no selection, and Ok refuses it until a listed kind is chosen.
const QStringList Kinds = {tdf::KindMemoInsert, tdf::KindMemoOverwrite, tdf::KindList,
                           tdf::KindDate};
// Used to join a chosen folder and file name, and to compare a chosen file's folder with the
// program directory.
const QString Separator = QStringLiteral("/");

// These two errors stop Update at once through InvalidDirectory. Any other error lets the form
// open with the searched name and empty fields.
bool errorEndsLoad(const ScvError& error) {
    return error.number() == ErrorNumber::DeviceUnavailable ||
           error.number() == ErrorNumber::DiskNotReady;
}

// For example, a pair with Left "Name" and Right "Customer" shows as "Name >> Customer". Load and
// edit both use it, so the shown text matches m_pairs.
QString pairLine(const Pair& pair) {
    return pair.Left + QStringLiteral(" >> ") + pair.Right;
}

// Shown both by Ok and by Setup database when a server connection string still carries a password.
const QString PasswordInForm =
    QStringLiteral("A password does not belong in the form: every user keeps it in a password "
                   "file of their own (PGPASSFILE). Remove it from the connection string.");

} // namespace

// XDir starts at the program directory, so FileDirectoryValue has a folder even before Update
// runs.
VariableForm::VariableForm(Designer& designer)
    : XDir(ProgramDirectory(designer.ProgramDir)), m_designer(designer) {}

void VariableForm::Update(const QString& VSearchString, bool IsMakingNewVariable) {
    // Kept for Ok's duplicate-name check: a new variable may not share a name with any row.
    m_makingNew = IsMakingNewVariable;
    Recordset* row = nullptr;
    try {
        row = &m_designer.WorkingCopy().DeclarationsRst();
        row->seek(QStringLiteral("="), VSearchString);
        // A missing row is turned into an error so that it takes the same path as a failing store.
        if (row->noMatch())
            throw ScvError::noCurrentRecord();
        m_storedName = row->text(tdf::VariableField);
    } catch (const ScvError& error) {
        ShowLoadError(error);
        if (errorEndsLoad(error))
            return InvalidDirectory();
        // Falls back to the searched name and a null row, so the field lambda below yields "" for
        // every field.
        m_storedName = VSearchString;
        row = nullptr;
    }
    const auto field = [&](const QString& name) { return row ? row->text(name) : QString(); };
    // The new-variable keyword shows as an empty box, so the author must type a real name; Ok
    // refuses the keyword anyway.
    tbxVariable = m_storedName == tdf::NewVariableName ? QString() : m_storedName;
    cbxKindofVariable = Kinds;
    SortLikeListBox(cbxKindofVariable);
    const QString kind = field(tdf::KindOfVariableField);
    KindOfVariable = Kinds.contains(kind) ? kind : QString();
    tbxDefaultValue = field(tdf::DefaultValueField);
    // The stored choices are parsed into m_choices and shown. The first one is selected, or none
    // when the list is empty.
    m_choices = SplitList(field(tdf::DefaultChoicesField));
    lbxDefaultChoices = m_choices.Items;
    lbxDefaultChoices_Click(lbxDefaultChoices.isEmpty() ? -1 : 0);
    loadDatabaseTab(field(tdf::DatabaseFilenameField), field(tdf::DatabaseTypeField),
                    field(tdf::DatabaseTableField), field(tdf::DatabaseFieldField),
                    field(tdf::DatabaseUpdatesField));
    loadFileInsertionTab(field(tdf::FileDirectoryField));
}

void VariableForm::loadDatabaseTab(const QString& filename, const QString& type,
                                   const QString& table, const QString& fieldName,
                                   const QString& updates) {
    tbxDatabaseFilename = filename;
    // An empty stored type means the file database kind.
    cbxDatabaseType = type.isEmpty() ? LookupKinds::FileShownName : type;
    tbxDatabaseTable = table;
    tbxDatabaseField = fieldName;
    // Cleared before UpdateDBInfo and the pair list are filled.
    chbDBUseCurrent = false;
    UpdateDBInfo();
    m_pairs = SplitPairList(updates);
    lbxDBUpdates.clear();
    for (const Pair& pair : m_pairs.Pairs)
        lbxDBUpdates << pairLine(pair);
    lbxDBUpdates_Click(lbxDBUpdates.isEmpty() ? -1 : 0);
}

void VariableForm::loadFileInsertionTab(const QString& fileDirectory) {
    // Both boxes start Greyed so the Click handlers below always move them from a known state.
    chbFileInsert = CheckState::Greyed;
    chbUseCurrent = CheckState::Greyed;
    // No stored directory means file insertion is off. The current-directory marker means
    // use-current is on, with XDir at the program directory. Any other value must pass the
    // stored-directory check, or InvalidDirectory reports it and resets XDir.
    if (fileDirectory.isEmpty())
        return chbFileInsert_Click(CheckState::Unchecked);
    chbFileInsert_Click(CheckState::Checked);
    if (fileDirectory == tdf::CurrentMarker) {
        XDir = ProgramDirectory(m_designer.ProgramDir);
        return chbUseCurrent_Click(CheckState::Checked);
    }
    chbUseCurrent_Click(CheckState::Unchecked);
    if (PassesStoredDirectoryCheck(fileDirectory))
        XDir = fileDirectory;
    else
        InvalidDirectory();
}

void VariableForm::cmdDone_Click() {
    const QString name = tbxVariable;
    // A failure of the store is told at the window's event boundary; nothing is kept and the
    // dialog stays open.
    Recordset& declarations = m_designer.WorkingCopy().DeclarationsRst();
    // Counts rows whose name matches the typed one without regard to case. This walks the cursor
    // away from the edited row, and the seek below brings it back.
    int count = 0;
    // Guards moveFirst on an empty table.
    if (declarations.recordCount() > 0) {
        declarations.moveFirst();
        while (!declarations.eof()) {
            if (declarations.text(tdf::VariableField).compare(name, Qt::CaseInsensitive) == 0)
                ++count;
            declarations.moveNext();
        }
    }
    // The checks run in order: name present, not a duplicate, not the keyword, a listed kind, no
    // password. The first one that fails is shown and nothing is written.
    if (name.isEmpty())
        return Warning(QStringLiteral("Must have a variable name"));
    // Keeping an existing variable's own name passes, because count is then 1 for its own row, it
    // is not new, and the name is unchanged. A new variable matching any row is refused.
    if (count >= 1 && (m_makingNew || name != m_storedName))
        return Warning(QStringLiteral("Heh! This variable name is already being used."));
    if (name == tdf::NewVariableName)
        return Warning(QStringLiteral("This is a keyword."));
    if (!Kinds.contains(KindOfVariable))
        return Warning(QStringLiteral("Invalid kind of variable."));
    if (cbxDatabaseType == LookupKinds::ServerType &&
        ConnectionPassword(tbxDatabaseFilename).present())
        return Warning(PasswordInForm);
    // The row is found by the name it had at load, since the name may have been changed in the
    // box.
    declarations.seek(QStringLiteral("="), m_storedName);
    if (declarations.noMatch())
        throw ScvError::noCurrentRecord();
    // Every field is written in one edit and update. The lists and the type are first turned back
    // into their stored forms.
    declarations.edit();
    declarations.setField(tdf::VariableField, name);
    declarations.setField(tdf::KindOfVariableField, KindOfVariable);
    declarations.setField(tdf::DefaultValueField, tbxDefaultValue);
    declarations.setField(tdf::DefaultChoicesField, RevertDfChoices(m_choices));
    declarations.setField(tdf::DatabaseFilenameField, tbxDatabaseFilename);
    declarations.setField(tdf::DatabaseTypeField, LookupKinds::storedType(cbxDatabaseType));
    declarations.setField(tdf::DatabaseTableField, tbxDatabaseTable);
    declarations.setField(tdf::DatabaseFieldField, tbxDatabaseField);
    declarations.setField(tdf::DatabaseUpdatesField, RevertDBUpdates(m_pairs));
    declarations.setField(tdf::FileDirectoryField, FileDirectoryValue());
    declarations.update();
    // The cursor stays on the row just written, for the list to select it.
    declarations.seek(QStringLiteral("="), name);
    // ReturnValue 1 tells the caller the row was written. SetChanged marks the design as changed.
    ReturnValue = 1;
    m_designer.SetChanged();
    Closed = true;
}

void VariableForm::cmdCancel_Click() {
    try {
        // Puts the cursor back on the row that was being edited.
        m_designer.WorkingCopy().DeclarationsRst().seek(QStringLiteral("="), m_storedName);
    } catch (const ScvError&) {
        // The caller seeks the row again itself.
    }
    ReturnValue = 2;
    Closed = true;
}

QString VariableForm::FileDirectoryValue() const {
    // Unchecked or Greyed file insertion stores "". With it Checked, use-current stores the
    // marker, and otherwise XDir is stored. This mirrors how loadFileInsertionTab reads the value.
    if (chbFileInsert != CheckState::Checked)
        return QString();
    if (chbUseCurrent == CheckState::Checked)
        return tdf::CurrentMarker;
    return XDir;
}

void VariableForm::lbxDefaultChoices_Click(int index) {
    // Any index outside the list, such as -1 after the only entry is removed, means no selection
    // and disables the edit and remove buttons.
    DcIndex = index >= 0 && index < lbxDefaultChoices.size() ? index : -1;
    DcButtonsEnabled = DcIndex >= 0;
}

void VariableForm::cmdDCAdd_Click() {
    // The shown list gets placeholder text while m_choices gets an empty item. The new last entry
    // is selected and opened for editing, which replaces both.
    lbxDefaultChoices << QStringLiteral("new default choice");
    m_choices.Items << QString();
    lbxDefaultChoices_Click(int(lbxDefaultChoices.size()) - 1);
    EditDfChoices();
}

void VariableForm::EditDfChoices() {
    if (DcIndex < 0)
        return;
    DfChoicesForm form;
    // After the choices dialog returns, its Data replaces both the parsed item and the shown text
    // at the selected index.
    form.Data = m_choices.Items.at(DcIndex);
    m_designer.View().showDfChoicesForm(form);
    m_choices.Items[DcIndex] = form.Data;
    lbxDefaultChoices[DcIndex] = form.Data;
}

void VariableForm::cmdDCRemove_Click() {
    const int removed = DcIndex;
    if (removed < 0)
        return;
    lbxDefaultChoices.removeAt(removed);
    m_choices.Items.removeAt(removed);
    // Selects the entry above the removed one; removing the first entry leaves no selection.
    lbxDefaultChoices_Click(removed - 1);
}

void VariableForm::UpdateDBInfo() {
    // Otherwise the format is type.file.table.field. For example, a file database with table
    // "Orders" and field "Id" shows its type, then its path, then ".Orders.Id".
    if (tbxDatabaseFilename.isEmpty())
        lblInfo = QStringLiteral("Database link not setup");
    else
        // A server's connection string with its secrets masked; a file or folder as it is.
        lblInfo = cbxDatabaseType + QLatin1Char('.') +
                  (cbxDatabaseType == LookupKinds::ServerType
                       ? ConnectionPassword(tbxDatabaseFilename).masked()
                       : tbxDatabaseFilename) +
                  QLatin1Char('.') + tbxDatabaseTable + QLatin1Char('.') + tbxDatabaseField;
}

bool VariableForm::ConnectionBoxVisible() const {
    return cbxDatabaseType == LookupKinds::ServerType;
}

void VariableForm::tbxDatabaseFilename_Change(const QString& text) {
    // For the file and folder kinds, typing in the box is ignored; only a server connection string
    // is taken from it.
    if (!ConnectionBoxVisible())
        return;
    tbxDatabaseFilename = text;
    UpdateDBInfo();
}

void VariableForm::cmdSetupDB_Click() {
    GenList types;
    types.Caption = QStringLiteral("Enter database type: ");
    types.Fill(LookupKinds::shownNames());
    m_designer.View().showGenList(types);
    cbxDatabaseType = types.Data;
    // A file database: the chosen path and file name become the file name, and a table is then
    // chosen from it.
    if (cbxDatabaseType == LookupKinds::FileShownName) {
        fileFilter = LookupKinds::fileFilter(LookupKind::DatabaseFile);
        const std::optional<ChosenFile> chosen = GetFilename();
        if (!chosen)
            return;
        // "/current/" ends in a separator of its own; what follows it is a separator and a name.
        tbxDatabaseFilename = chosen->path + Separator + chosen->fileName;
        // A folder that already ends in "/" is not given a second one. For example, "C:/data" and
        // "C:/data/" with "x.mdb" both give "C:/data/x.mdb".
        if (chosen->path != tdf::CurrentMarker && chosen->path.endsWith(Separator))
            tbxDatabaseFilename = chosen->path + chosen->fileName;
        tbxDatabaseTable = GetTable();
    } else if (cbxDatabaseType == LookupKinds::ServerType) {
        // The connection string typed into the box; a file name of another type is no server.
        if (tbxDatabaseFilename.trimmed().isEmpty() ||
            (!tbxDatabaseFilename.contains(QLatin1Char('=')) &&
             !tbxDatabaseFilename.startsWith(QLatin1String("postgres")))) {
            tbxDatabaseFilename.clear();
            UpdateDBInfo();
            return Notice(QStringLiteral(
                "Type the server's connection string into the box, for instance "
                "host=server dbname=office user=name, then press Setup database again."));
        }
        if (ConnectionPassword(tbxDatabaseFilename).present())
            return Warning(PasswordInForm);
        tbxDatabaseTable = GetTable();
    } else {
        // A dBASE folder: the folder, ending in a separator, becomes the file name. The table is
        // the file name without its last four characters, so "CUSTOMER.DBF" gives "CUSTOMER".
        fileFilter = LookupKinds::fileFilter(LookupKind::DbaseFolder);
        const std::optional<ChosenFile> chosen = GetFilename();
        if (!chosen)
            return;
        const QString& path = chosen->path;
        tbxDatabaseFilename =
            path.endsWith(Separator) && path != tdf::CurrentMarker ? path : path + Separator;
        tbxDatabaseTable = chosen->fileName.left(chosen->fileName.size() - 4);
    }
    // The field is chosen after the table, because GetField lists the fields of tbxDatabaseTable.
    tbxDatabaseField = GetField();
    UpdateDBInfo();
    // Existing update pairs name fields of the old database. If the author answers Yes, both lists
    // and the selection are cleared; if No, they stay.
    if (m_pairs.Count() > 0 &&
        Interaction::instance().messageBox(
            QStringLiteral("The fields you wanted to update will be invalidated since you "
                           "changed the database.  Do you want to clear the list?"),
            EditorTitle, MessageIcon::Information, MessageButtons::YesNo) == MessageResult::Yes) {
        m_pairs.Pairs.clear();
        lbxDBUpdates.clear();
        lbxDBUpdates_Click(-1);
    }
}

std::optional<VariableForm::ChosenFile> VariableForm::GetFilename() {
    const auto choose = [&] {
        FileDialogRequest request;
        request.filter = fileFilter;
        request.filterIndex = 2;
        request.title = QStringLiteral("Open database");
        request.flags = FileDialogFlag::FileMustExist | FileDialogFlag::PathMustExist |
                        FileDialogFlag::HideReadOnly;
        request.cancelError = false;
        return Interaction::instance().openFileName(request);
    };
    // Lower-cased so the comparison with a chosen file's folder ignores case.
    const QString programDir = m_designer.ProgramDir.toLower();
    QString chosen = choose();
    // The dialog is shown again until an acceptable file is chosen or it is cancelled, which gives
    // an empty string.
    while (chosen.size() > 0) {
        // A file the programs keep for themselves is no look-up database: a look-up would
        // read a half-edited form, a blank or the values being entered.
        if (const std::optional<SaveTarget::OpenFile> own =
                SaveTarget::find(chosen, m_designer.OwnFiles())) {
            Warning(chosen + QStringLiteral(" cannot be a look-up database: it is ") + own->role +
                    QLatin1Char('.'));
        } else if (chbDBUseCurrent &&
                   QFileInfo(chosen).absolutePath().toLower() + Separator != programDir) {
            Interaction::instance().messageBox(
                QStringLiteral("With the \"use current directory\" setting on, the database you "
                               "select must be in the same directory as scvdesign.exe"),
                WizardTitle, MessageIcon::Information, MessageButtons::Ok);
        } else {
            break;
        }
        chosen = choose();
    }
    if (chosen.isEmpty())
        return std::nullopt;
    // A missing file is only reported; its path and name are still returned.
    if (!QFileInfo::exists(chosen))
        Interaction::instance().messageBox(QStringLiteral("heh! this file doesn't exist!"),
                                           EditorTitle, MessageIcon::None, MessageButtons::Ok);
    const QFileInfo info(chosen);
    // With use-current on, the folder is stored as the current-directory marker, not as a path.
    return ChosenFile{chbDBUseCurrent ? tdf::CurrentMarker : DirectoryListPath(info.absolutePath()),
                      info.fileName()};
}

QString VariableForm::GetTable() {
    Database database;
    try {
        // A database that cannot be opened gives "". A store error is reported and also gives "".
        if (!OpenLookupDatabase(database, tbxDatabaseFilename, cbxDatabaseType,
                                m_designer.ProgramDir))
            return QString();
        GenList tables;
        tables.Fill(database.tableNames());
        tables.Caption = QStringLiteral("Get Table");
        tables.OffsetTwips = 25;
        // The database is closed before the chooser is shown, so it is not held open while the
        // author picks.
        database.close();
        m_designer.View().showGenList(tables);
        return tables.Data;
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    return QString();
}

QString VariableForm::GetField() {
    Database database;
    try {
        if (!OpenLookupDatabase(database, tbxDatabaseFilename, cbxDatabaseType,
                                m_designer.ProgramDir))
            return QString();
        GenList fields;
        // Reads the fields of the table already in tbxDatabaseTable, so the table must be chosen
        // first.
        const QStringList names = database.fieldNames(tbxDatabaseTable);
        database.close();
        // Fields come in field order; the chooser sorts them as it shows them.
        fields.Fill(names);
        fields.Caption = QStringLiteral("Get Field");
        m_designer.View().showGenList(fields);
        return fields.Data;
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    return QString();
}

void VariableForm::cmdClear_Click() {
    // The author is asked only when update pairs exist. Any answer but Yes keeps everything.
    if (m_pairs.Count() > 0 &&
        Interaction::instance().messageBox(
            QStringLiteral("The fields you wanted to update will be invalidated by clearing "
                           "the database.  Go ahead?"),
            EditorTitle, MessageIcon::Information, MessageButtons::YesNo) != MessageResult::Yes)
        return;
    m_pairs.Pairs.clear();
    lbxDBUpdates.clear();
    lbxDBUpdates_Click(-1);
    tbxDatabaseFilename.clear();
    tbxDatabaseTable.clear();
    tbxDatabaseField.clear();
    UpdateDBInfo();
}

void VariableForm::lbxDBUpdates_Click(int index) {
    DbuIndex = index >= 0 && index < lbxDBUpdates.size() ? index : -1;
    DbuButtonsEnabled = DbuIndex >= 0;
}

void VariableForm::cmdDBUAdd_Click() {
    // The pair editor is given this database's type, file and table, so a link must exist before a
    // pair is added.
    if (tbxDatabaseFilename.isEmpty())
        return Notice(QStringLiteral("Setup database first!"));
    lbxDBUpdates << QStringLiteral("new database update");
    m_pairs.Pairs << Pair{};
    lbxDBUpdates_Click(int(lbxDBUpdates.size()) - 1);
    EditDBUpdates();
}

void VariableForm::EditDBUpdates() {
    if (DbuIndex < 0)
        return;
    DBUpdatesForm form;
    form.DBType = cbxDatabaseType;
    form.DBFilename = tbxDatabaseFilename;
    form.DBTable = tbxDatabaseTable;
    form.tablevar = m_pairs.Pairs.at(DbuIndex).Left;
    form.myvar = m_pairs.Pairs.at(DbuIndex).Right;
    // The editor gets both the name the row was stored under and the name now typed.
    form.OldName = m_storedName;
    form.NameBox = tbxVariable;
    form.ProgramDir = m_designer.ProgramDir;
    form.Load(m_designer);
    m_designer.View().showDBUpdatesForm(form);
    // The edited pair replaces both the parsed pair and its shown line.
    m_pairs.Pairs[DbuIndex] = Pair{form.tablevar, form.myvar};
    lbxDBUpdates[DbuIndex] = pairLine(m_pairs.Pairs.at(DbuIndex));
}

void VariableForm::cmdDBURemove_Click() {
    const int removed = DbuIndex;
    if (removed < 0)
        return;
    lbxDBUpdates.removeAt(removed);
    m_pairs.Pairs.removeAt(removed);
    lbxDBUpdates_Click(removed - 1);
}

void VariableForm::chbFileInsert_Click(CheckState state) {
    chbFileInsert = state;
    UpdateFileInsert();
}

void VariableForm::chbUseCurrent_Click(CheckState state) {
    chbUseCurrent = state;
    UpdateChbCurrent();
}

// Greyed leaves visibility as it is. Checked shows the use-current box and sets the folder lists
// from it.
void VariableForm::UpdateFileInsert() {
    if (chbFileInsert == CheckState::Checked) {
        UseCurrentVisible = true;
        UpdateChbCurrent();
    } else if (chbFileInsert == CheckState::Unchecked) {
        UseCurrentVisible = false;
        DirListsVisible = false;
    }
}

void VariableForm::UpdateChbCurrent() {
    if (chbUseCurrent == CheckState::Checked)
        DirListsVisible = false;
    else if (chbUseCurrent == CheckState::Unchecked)
        DirListsVisible = true;
}

void VariableForm::XDrive_Change(const QString& drive) {
    const QString current = QDir::currentPath();
    // If the process's current directory lies on the chosen drive, it is used; otherwise XDir
    // becomes the drive as given.
    XDir = DirectoryListPath(current.startsWith(drive, Qt::CaseInsensitive) ? current : drive);
}

void VariableForm::InvalidDirectory() {
    ShowError(QStringLiteral("Invalid File Insertion Directory setting."));
    // After reporting, XDir falls back to the program directory.
    XDir = ProgramDirectory(m_designer.ProgramDir);
}

} // namespace scv::designer
