/*
 * Opens a template definition file and checks its shape: each required table exists and is a
 * table, carries its required fields, and Declarations declares no variable twice. openFile does
 * every look-up inside one WriteBatch, keeping the cursors for open or only reading names for
 * check, and on any failure closes everything before rethrowing. withTableMessage and
 * withIndexMessage turn store errors into messages naming the file, table or index. The free
 * functions at the end resolve stored values: the "/current/" marker, templates below the program
 * folder or beside the form, and the relative path the editor stores.
 */
#include "shared/tdf/TemplateDefinitionFile.h"

#include "shared/core/ScvError.h"
#include "shared/store/CheckedBytes.h"
#include "shared/store/KeyFold.h"
#include "shared/store/WriteBatch.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QDir>
#include <QFileInfo>

namespace scv {

namespace {

// Fails with a message that names the file, the table and the field it lacks.
void requireFields(const QString& path, const QString& table, const QStringList& names,
                   const QStringList& fields) {
    // Names are compared without case, so a field "variable" satisfies "Variable"; the first
    // missing field in the order of fields is the one reported.
    for (const QString& field : fields) {
        if (!names.contains(field, Qt::CaseInsensitive))
            throw ScvError::formLacksField(path, table, field);
    }
}

void requireFields(const QString& path, const QString& table, Recordset& cursor,
                   const QStringList& fields) {
    QStringList names;
    for (int i = 0; i < cursor.fieldCount(); ++i)
        names.append(cursor.fieldName(i));
    requireFields(path, table, names, fields);
}

// Runs open (a look at one table of the file), naming the file and the table when the table
// is missing or is no table.
template <typename Open>
auto withTableMessage(const QString& path, const QString& table, Open open) -> decltype(open()) {
    try {
        return open();
    } catch (const ScvError& error) {
        // OperationNotSupported means the name holds something other than a table and
        // CannotFindTable that it is missing; each becomes a message naming file and table with
        // the store's number, and any other error passes through unchanged.
        if (error.number() == ErrorNumber::OperationNotSupported)
            throw ScvError::formHoldsNonTable(path, table, error.number());
        if (error.number() != ErrorNumber::CannotFindTable)
            throw;
        throw ScvError::formLacksTable(path, table, error.number());
    }
}

std::unique_ptr<Recordset> openTable(Database& database, const QString& path,
                                     const QString& table) {
    return withTableMessage(path, table, [&] { return database.openTable(table); });
}

// Runs read (a look at Declarations in key order), naming the file and the index when the
// table has none.
template <typename Read> auto withIndexMessage(const QString& path, Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const ScvError& error) {
        // Only the lack of an index is translated, and it is reported against the Variable field
        // of Declarations.
        if (error.number() != ErrorNumber::NotAnIndex)
            throw;
        throw ScvError::formLacksIndex(path, tdf::DeclarationsTable, tdf::VariableField,
                                       error.number());
    }
}

// Declarations in key order.
std::unique_ptr<Recordset> openKeyed(Database& database, const QString& path) {
    return withIndexMessage(path,
                            [&] { return database.openTableInKeyOrder(tdf::DeclarationsTable); });
}

// No two variables share a key: in key order (names) rows of one key lie side by side.
void requireUniqueVariables(const QStringList& names, const QString& path) {
    // Only neighbours are compared, so this relies on the names arriving in key order: two names
    // FoldKey maps to one key must lie side by side. The message names both spellings, the earlier
    // one first.
    QString previous;
    QString previousKey;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString key = FoldKey(names[i]);
        if (i > 0 && key == previousKey)
            throw ScvError::formDeclaresTwice(path, previous, names[i]);
        previous = names[i];
        previousKey = key;
    }
}

// The same for a cursor in key order at its first row, which is left there.
void requireUniqueVariables(Recordset& keyed, const QString& path) {
    // Reading the names moves the cursor, so it is put back at its first row; an empty cursor has
    // no first row and is left alone.
    const QStringList names = keyed.textsToEnd(tdf::VariableField);
    if (keyed.recordCount() > 0)
        keyed.moveFirst();
    requireUniqueVariables(names, path);
}

// The same read from the file, only the names.
void requireUniqueVariables(Database& database, const QString& path) {
    const QStringList names = withIndexMessage(
        path, [&] { return database.textsInKeyOrder(tdf::DeclarationsTable, tdf::VariableField); });
    requireUniqueVariables(names, path);
}

// The optional table Letter: its cursor, or null when the form has no such table.
std::unique_ptr<Recordset> openLetterTable(Database& database, const QString& path) {
    try {
        return openTable(database, path, tdf::LetterTable);
    } catch (const ScvError& error) {
        // Only a missing table means no language; any other error is thrown on.
        if (error.number() == ErrorNumber::CannotFindTable)
            return nullptr;
        throw;
    }
}

// The Language of the table's first row; "" for none.
QString readLetterLanguage(Database& database, const QString& path) {
    const std::unique_ptr<Recordset> letter = openLetterTable(database, path);
    if (!letter)
        return QString();
    // The Language field is required only when the table exists.
    requireFields(path, tdf::LetterTable, *letter, {tdf::LanguageField});
    // An empty table also means no language; only the first row is read, the same row
    // setLetterLanguage writes.
    if (letter->eof())
        return QString();
    return letter->text(tdf::LanguageField);
}

} // namespace

TemplateDefinitionFile::TemplateDefinitionFile() = default;

TemplateDefinitionFile::~TemplateDefinitionFile() {
    close();
}

void TemplateDefinitionFile::open(const QString& path, Database::Access access,
                                  DeclarationsOrder order, CheckedBytes* checked) {
    openFile(path, access, order, checked, Cursors::Kept);
}

void TemplateDefinitionFile::check(const QString& path, Database::Access access,
                                   CheckedBytes* checked) {
    // Validates as open does but keeps no cursor on the rows of Declarations or Form Order, then
    // closes, so the file is left closed even when it passes.
    openFile(path, access, DeclarationsOrder::Key, checked, Cursors::Checked);
    close();
}

void TemplateDefinitionFile::openFile(const QString& path, Database::Access access,
                                      DeclarationsOrder order, CheckedBytes* checked,
                                      Cursors cursors) {
    // Closing first drops the cursors of any file opened before.
    close();
    try {
        m_database.open(path, access, checked);
        // The same bytes as a check that passed: the variables are known to be unique.
        const bool uniqueKnown = checked && checked->contentChecked;
        // One read for the dozens of look-ups below, instead of taking and dropping the
        // file's lock for each.
        WriteBatch reading(m_database);
        const QStringList declarationFields{tdf::VariableField,         tdf::KindOfVariableField,
                                            tdf::DefaultValueField,     tdf::DefaultChoicesField,
                                            tdf::DatabaseFilenameField, tdf::DatabaseTypeField,
                                            tdf::DatabaseTableField,    tdf::DatabaseFieldField,
                                            tdf::DatabaseUpdatesField,  tdf::FileDirectoryField};
        // Key order: the field names are read without opening a cursor. check then reads only the
        // variable names, while open keeps the keyed cursor and checks uniqueness on its rows.
        if (order == DeclarationsOrder::Key) {
            // One cursor serves the check: its rows are read once, in key order.
            requireFields(
                path, tdf::DeclarationsTable,
                withTableMessage(path, tdf::DeclarationsTable,
                                 [&] { return m_database.fieldNames(tdf::DeclarationsTable); }),
                declarationFields);
            if (cursors == Cursors::Checked) {
                if (!uniqueKnown)
                    requireUniqueVariables(m_database, path);
            } else {
                m_declarations = openKeyed(m_database, path);
                if (!uniqueKnown)
                    requireUniqueVariables(*m_declarations, path);
            }
        } else {
            // Table order does not put equal names side by side, so uniqueness is checked on a
            // separate key-order read of the names.
            m_declarations = openTable(m_database, path, tdf::DeclarationsTable);
            requireFields(path, tdf::DeclarationsTable, *m_declarations, declarationFields);
            if (!uniqueKnown)
                requireUniqueVariables(m_database, path);
        }
        // Names the table if it is missing or is no table. The cursor's open looks the table up
        // first, as fieldNames does, so a second look is not needed before it.
        const QStringList formOrderFields{tdf::IdField, tdf::VariableField, tdf::MessageField};
        if (cursors == Cursors::Checked) {
            withTableMessage(path, tdf::FormOrderTable,
                             [&] { return m_database.fieldNames(tdf::FormOrderTable); });
            requireFields(path, tdf::FormOrderTable, m_database.queryFieldNames(tdf::FormOrderSql),
                          formOrderFields);
        } else {
            m_formOrder = withTableMessage(path, tdf::FormOrderTable, [&] {
                return m_database.openRecordset(tdf::FormOrderSql);
            });
            requireFields(path, tdf::FormOrderTable, *m_formOrder, formOrderFields);
        }
        // Templates and Auto Save get cursors in both modes; check's close releases them.
        m_templates = openTable(m_database, path, tdf::TemplatesTable);
        requireFields(path, tdf::TemplatesTable, *m_templates, {tdf::TemplateField});
        m_autoSave = openTable(m_database, path, tdf::AutoSaveTable);
        requireFields(path, tdf::AutoSaveTable, *m_autoSave,
                      {tdf::BaseDirectoryField, tdf::AutoSaveField});
        // The language is kept as stored, known or not; refusing an unknown tag is left to
        // callers.
        m_letterLanguage = readLetterLanguage(m_database, path);
        reading.commit();
        // The bytes are marked only once every check has passed, and only when they hold content;
        // a later open of the same bytes then skips the duplicate search.
        if (checked && !checked->bytes.isEmpty())
            checked->contentChecked = true;
    } catch (...) {
        // A failed open leaves nothing open, and the original error is rethrown.
        close();
        throw;
    }
}

void TemplateDefinitionFile::close() {
    // The cursors are released before the database they read from is closed.
    m_declarations.reset();
    m_formOrder.reset();
    m_templates.reset();
    m_autoSave.reset();
    m_letterLanguage.clear();
    m_database.close();
}

void TemplateDefinitionFile::setLetterLanguage(const QString& tag) {
    if (!isOpen())
        throw ScvError::objectClosed(QStringLiteral("no template definition file is open"));
    const QString path = m_database.path();
    std::unique_ptr<Recordset> letter = openLetterTable(m_database, path);
    // Without a Letter table an empty tag changes nothing; any other tag first creates the table
    // with its one TEXT column.
    if (!letter) {
        if (tag.isEmpty())
            return;
        m_database.execute(QStringLiteral("CREATE TABLE [%1] ([%2] TEXT)")
                               .arg(tdf::LetterTable, tdf::LanguageField));
        letter = openTable(m_database, path, tdf::LetterTable);
    }
    // The first row holds the language: it is edited, or added when the table is empty.
    if (letter->eof())
        letter->addNew();
    else
        letter->edit();
    letter->setField(tdf::LanguageField, tag);
    letter->update();
    // The cached tag changes only after the row is stored; a throw from update leaves it as it
    // was.
    m_letterLanguage = tag;
}

namespace {

Recordset& require(const std::unique_ptr<Recordset>& cursor) {
    if (!cursor)
        throw ScvError::objectClosed(QStringLiteral("no template definition file is open"));
    return *cursor;
}

} // namespace

Recordset& TemplateDefinitionFile::DeclarationsRst() {
    return require(m_declarations);
}

Recordset& TemplateDefinitionFile::FormOrderRst() {
    return require(m_formOrder);
}

Recordset& TemplateDefinitionFile::TemplatesRst() {
    return require(m_templates);
}

Recordset& TemplateDefinitionFile::AutoSaveRst() {
    return require(m_autoSave);
}

QString ResolveDatabaseFilename(const QString& value, const QString& programDir) {
    QString directory = programDir;
    if (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('\\')))
        directory.chop(1);
    const QString& marker = tdf::CurrentMarker;
    QString result;
    qsizetype from = 0;
    // Each marker found is replaced and the search resumes after it. With programDir "C:/Prog/"
    // the trailing separator is chopped, so "/current/\data.mdb" becomes "C:/Prog" plus "/" for
    // the backslash plus "data.mdb", giving "C:/Prog/data.mdb".
    for (qsizetype at = value.indexOf(marker); at >= 0; at = value.indexOf(marker, from)) {
        result += QStringView(value).mid(from, at - from);
        result += directory;
        from = at + marker.size();
        if (from < value.size() && value[from] == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++from;
        }
    }
    result += QStringView(value).mid(from);
    return result;
}

QString ResolveTemplatePath(const QString& value, const QString& programDir,
                            const QString& formPath) {
    if (QDir::isAbsolutePath(value))
        return value;
    // programDir is joined without a separator, so it must end with one: "letter.dot" under
    // "/opt/scv/" is "/opt/scv/letter.dot".
    const QString inProgramDir = programDir + value;
    // An empty value or no form path takes the program-folder path without looking at the disk.
    if (value.isEmpty() || formPath.isEmpty() || QFileInfo::exists(inProgramDir))
        return inProgramDir;
    // With the form at "/forms/a.tdf" and no "letter.dot" under programDir, "/forms/letter.dot" is
    // used when it exists.
    const QString besideForm = QFileInfo(formPath).absoluteDir().filePath(value);
    return QFileInfo::exists(besideForm) ? besideForm : inProgramDir;
}

QString StoredTemplatePath(const QString& path, const QString& formPath) {
    if (formPath.isEmpty() || !QDir::isAbsolutePath(path))
        return path;
    const QDir folder = QFileInfo(formPath).absoluteDir();
    const QString relative = folder.relativeFilePath(QDir::cleanPath(path));
    // Only paths inside the form's folder become relative: with the form at "/forms/a.tdf",
    // "/forms/sub/t.dot" is stored as "sub/t.dot", but "/other/t.dot" gives "../other/t.dot" and
    // stays absolute, as does the folder itself, ".".
    if (relative.isEmpty() || relative == QStringLiteral("..") || relative == QStringLiteral(".") ||
        relative.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(relative))
        return path;
    return relative;
}

QString ResolveCurrentDirectory(const QString& value) {
    // Only the whole value is the marker; "/current/x" is returned unchanged.
    return value == tdf::CurrentMarker ? QDir::currentPath() : value;
}

} // namespace scv
