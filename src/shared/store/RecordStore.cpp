/*
 * Implements the engine-neutral parts of the store. Database forwards every call to one open
 * DatabaseHandle chosen by kind, and throws once it is closed. Recordset holds its rows in memory
 * and does the navigation, editing and reloading itself, over the engine's loadRows. A table
 * cursor reloads whenever the engine's change stamp differs from the one it last saw, and finds
 * its current row again by rowid. Edits run addNew or edit, then setField, then update or
 * cancelUpdate; they reach the engine through insertRow, updateRow, removeRow and readRow, whose
 * base versions throw on a cursor that is not updatable.
 */
#include "shared/store/RecordStore.h"

#include "shared/core/ScvError.h"
#include "shared/store/DatabaseHandle.h"
#include "shared/store/DbaseDatabase.h"
#include "shared/store/LookupKinds.h"
#include "shared/store/PostgresDatabase.h"
#include "shared/store/SqliteDatabase.h"

#include <algorithm>

namespace scv {

DatabaseHandle::~DatabaseHandle() = default;

QStringList DatabaseHandle::textsInKeyOrder(const QString& table, const QString& field) {
    const std::unique_ptr<Recordset> cursor = openTableInKeyOrder(table);
    QStringList texts;
    // Relies on a freshly keyed cursor starting at its first row.
    for (; !cursor->eof(); cursor->moveNext())
        texts.append(cursor->text(field));
    return texts;
}

std::unique_ptr<Recordset> DatabaseHandle::openTableInKeyOrder(const QString& table) {
    std::unique_ptr<Recordset> cursor = openTable(table);
    // setIndex reloads the rows in key order, and throws when the table has no primary key.
    cursor->setIndex(PrimaryKeyIndex);
    return cursor;
}

namespace {

// The cursor is opened only for its columns and is dropped on return.
QStringList fieldNamesOf(const Recordset& cursor) {
    QStringList names;
    for (int i = 0; i < cursor.fieldCount(); ++i)
        names.append(cursor.fieldName(i));
    return names;
}

} // namespace

QStringList DatabaseHandle::fieldNames(const QString& table) {
    return fieldNamesOf(*openTable(table));
}

QStringList DatabaseHandle::queryFieldNames(const QString& sql) {
    return fieldNamesOf(*openRecordset(sql));
}

// Database

Database::Database() = default;

Database::~Database() {
    close();
}

// The previous handle is closed first, so a failed open leaves the Database closed, not on the old
// database.
void Database::open(const QString& path, Access access, CheckedBytes* checked) {
    close();
    m_handle = SqliteDatabase::open(path,
                                    access == Access::ReadOnly ? SqliteDatabase::Kind::OwnReadOnly
                                                               : SqliteDatabase::Kind::Own,
                                    checked);
}

void Database::openExternal(const QString& path, const QString& connect,
                            std::shared_ptr<const CancelFlag> cancel) {
    const std::optional<LookupKind> kind = LookupKinds::fromConnect(connect);
    // Closes before throwing, as the other open paths do, so the old database is not left open.
    if (!kind) {
        close();
        throw ScvError::noReader(connect);
    }
    openLookup(path, *kind, std::move(cancel));
}

void Database::openLookup(const QString& path, LookupKind kind,
                          std::shared_ptr<const CancelFlag> cancel) {
    close();
    switch (kind) {
    case LookupKind::DatabaseFile:
        m_handle = SqliteDatabase::open(path, SqliteDatabase::Kind::External);
        break;
    case LookupKind::DbaseFolder:
        m_handle = DbaseDatabase::open(path);
        break;
    case LookupKind::Server:
        m_handle = PostgresDatabase::open(path, std::move(cancel));
        break;
    }
}

void Database::close() {
    // Resets even when the handle is already closed, so isOpen and path read as closed afterwards.
    if (m_handle)
        m_handle->close();
    m_handle.reset();
}

bool Database::isOpen() const {
    return m_handle && m_handle->isOpen();
}

QString Database::path() const {
    return m_handle ? m_handle->path() : QString();
}

bool Database::isReadOnly() const {
    return handle().isReadOnly();
}

// Every forwarding method goes through here, so a closed Database throws objectClosed instead of
// dereferencing a null handle.
DatabaseHandle& Database::handle() const {
    if (!isOpen())
        throw ScvError::objectClosed(QStringLiteral("the database is closed"));
    return *m_handle;
}

std::unique_ptr<Recordset> Database::openTable(const QString& table) {
    return handle().openTable(table);
}

std::unique_ptr<Recordset> Database::openTableInKeyOrder(const QString& table) {
    return handle().openTableInKeyOrder(table);
}

std::unique_ptr<Recordset> Database::openRecordset(const QString& sql) {
    return handle().openRecordset(sql);
}

void Database::execute(const QString& sql) {
    handle().execute(sql);
}

std::unique_ptr<Recordset> Database::searchPrefix(const QString& table, const QString& field,
                                                  const QString& text) {
    return handle().searchPrefix(table, field, text);
}

QStringList Database::tableNames() {
    return handle().tableNames();
}

QStringList Database::fieldNames(const QString& table) {
    return handle().fieldNames(table);
}

QStringList Database::queryFieldNames(const QString& sql) {
    return handle().queryFieldNames(sql);
}

QStringList Database::textsInKeyOrder(const QString& table, const QString& field) {
    return handle().textsInKeyOrder(table, field);
}

void Database::setQuerySql(const QString& name, const QString& sql) {
    handle().setQuerySql(name, sql);
}

void Database::executeQuery(const QString& name) {
    handle().executeQuery(name);
}

// Recordset

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

// The base throws on a read-only cursor; an updatable engine that does not override it gets -1.
qint64 Recordset::insertRow(const QStringList&, const QList<QVariant>&) {
    requireWritable();
    return -1;
}

void Recordset::insertRows(const QStringList& names, const QList<QList<QVariant>>& rows) {
    for (const QList<QVariant>& values : rows)
        insertRow(names, values);
}

void Recordset::updateRow(qint64, const QStringList&, const QList<QVariant>&) {
    requireWritable();
}

void Recordset::removeRow(qint64) {
    requireWritable();
}

QList<QVariant> Recordset::readRow(qint64) {
    requireWritable();
    return {};
}

// Reads the stored row back, so engine defaults and generated values show in the buffer.
void Recordset::appendStoredRow(qint64 rowid, RowBuffer& rows) {
    rows.appendRow(rowid, readRow(rowid));
}

// Finding nothing makes seek set the no-match state.
qint64 Recordset::findKey(const QVariant&) const {
    return -1;
}

void Recordset::load() {
    reload(false);
}

void Recordset::loadInKeyOrder() {
    const QString key = primaryKeyColumn();
    if (key.isEmpty())
        throw ScvError::notAnIndex(PrimaryKeyIndex);
    // Any non-negative value asks loadRows for key order; the real column is found after the
    // reload has read the columns.
    m_keyIndex = 0; // the load orders by key; the column is known once the columns are
    reload(false);
    m_keyIndex = columnIndex(key);
}

void Recordset::requireOpen() const {
    if (!m_open || !connected())
        throw ScvError::objectClosed(QStringLiteral("the cursor is closed"));
}

void Recordset::requireWritable() const {
    if (!updatable())
        throw ScvError::readOnly();
}

void Recordset::requireCurrent() const {
    if (m_currentDeleted)
        throw ScvError::recordDeleted();
    if (m_rows.rowCount() == 0 || m_position < 0 || m_position >= m_rows.rowCount())
        throw ScvError::noCurrentRecord();
}

void Recordset::followChanges() const {
    // Only table cursors follow changes; a statement's rows stay as loaded until requery.
    if (!isTableCursor() || changeStamp() == m_seenStamp)
        return;
    reload(true);
}

void Recordset::reload(bool keepPosition) const {
    const qsizetype oldCount = m_rows.rowCount();
    const qsizetype oldPosition = m_position;
    const bool atBof = oldCount > 0 && oldPosition < 0;
    const bool atEof = oldCount > 0 && oldPosition >= oldCount;
    const bool wasDeleted = m_currentDeleted;
    // The current row is remembered by rowid so that it can be found again after the rows are read
    // anew.
    const qint64 current =
        (oldCount > 0 && !atBof && !atEof && !wasDeleted) ? m_rows.rowid(oldPosition) : -1;

    m_columns.clear();
    m_columnLookups.clear();
    m_rows.reset(0);
    // Key order is asked for whenever an index is set.
    loadRows(m_columns, m_rows, m_keyIndex >= 0);
    m_seenStamp = changeStamp();

    m_currentDeleted = false;
    m_position = 0;
    // Without keepPosition, or when there were no rows, the cursor lands on the first row.
    if (!keepPosition || oldCount == 0)
        return;
    const qsizetype count = m_rows.rowCount();
    // E.g. on row 3 of 5 with rowid 42: if 42 is now at index 1, the position becomes 1. If 42 is
    // gone and 2 rows remain, the position becomes min(3, 2) = 2 and is flagged deleted, so
    // moveNext leaves it at end of file.
    if (atBof) {
        // BOF is kept only while rows remain.
        m_position = count > 0 ? -1 : 0;
    } else if (atEof) {
        m_position = count;
    } else if (current >= 0 && m_rows.indexOfRowid(current) >= 0) {
        m_position = m_rows.indexOfRowid(current);
    } else {
        // The current row went away elsewhere: no current row, the next move goes on
        // from where it was.
        m_position = std::min(oldPosition, count);
        m_currentDeleted = true;
    }
}

void Recordset::dropEdit() {
    m_editMode = EditMode::None;
    m_editBuffer.clear();
    m_editTouched.clear();
}

bool Recordset::bof() const {
    requireOpen();
    followChanges();
    return m_rows.rowCount() == 0 || m_position < 0;
}

bool Recordset::eof() const {
    requireOpen();
    followChanges();
    return m_rows.rowCount() == 0 || m_position >= m_rows.rowCount();
}

int Recordset::recordCount() const {
    requireOpen();
    followChanges();
    return int(m_rows.rowCount());
}

void Recordset::moveFirst() {
    requireOpen();
    followChanges();
    dropEdit();
    if (m_rows.rowCount() == 0)
        throw ScvError::noCurrentRecord();
    m_position = 0;
    m_currentDeleted = false;
}

void Recordset::moveLast() {
    requireOpen();
    followChanges();
    dropEdit();
    if (m_rows.rowCount() == 0)
        throw ScvError::noCurrentRecord();
    m_position = m_rows.rowCount() - 1;
    m_currentDeleted = false;
}

void Recordset::moveNext() {
    requireOpen();
    followChanges();
    dropEdit();
    // deleteRow took the row out of the buffer, so the position already points at its successor.
    if (m_currentDeleted) {
        // The row after the deleted one already sits at the deleted row's place.
        m_currentDeleted = false;
        return;
    }
    // Moving next from the last row lands at end of file; moving from end of file throws.
    if (m_rows.rowCount() == 0 || m_position >= m_rows.rowCount())
        throw ScvError::noCurrentRecord();
    ++m_position;
}

void Recordset::movePrevious() {
    requireOpen();
    followChanges();
    dropEdit();
    if (m_currentDeleted) {
        m_currentDeleted = false;
        // The row before the deleted one sits one place below.
        --m_position;
        return;
    }
    if (m_rows.rowCount() == 0 || m_position < 0)
        throw ScvError::noCurrentRecord();
    --m_position;
}

void Recordset::setIndex(const QString& index) {
    requireOpen();
    if (!isTableCursor())
        throw ScvError::notSupported();
    dropEdit();
    // An empty name turns off key order and reloads the rows in the engine's order.
    if (index.isEmpty()) {
        m_keyIndex = -1;
        reload(false);
        return;
    }
    const QString key =
        index.compare(PrimaryKeyIndex, Qt::CaseInsensitive) == 0 ? primaryKeyColumn() : QString();
    if (key.isEmpty())
        throw ScvError::notAnIndex(index);
    // No need to follow changes first: the rows are read again in key order anyway, and the
    // key found again among the columns read.
    m_keyIndex = columnIndex(key);
    reload(false);
    m_keyIndex = columnIndex(key);
}

void Recordset::seek(const QString& comparison, const QVariant& key) {
    requireOpen();
    if (m_keyIndex < 0)
        throw ScvError::noCurrentIndex();
    if (comparison != QLatin1String("="))
        throw ScvError::invalidSeek(comparison);
    followChanges();
    dropEdit();
    const qint64 rowid = findKey(key);
    // A key with no row in the buffer leaves the position as it was, and raises only the no-match
    // flag.
    const qsizetype at = rowid < 0 ? -1 : m_rows.indexOfRowid(rowid);
    if (at >= 0) {
        m_position = at;
        m_currentDeleted = false;
        m_noMatch = false;
    } else {
        m_noMatch = true;
    }
}

int Recordset::columnIndex(const QString& name) const {
    // Loops read the same few names once per row: each spelling is matched once per load.
    const auto known = m_columnLookups.constFind(name);
    if (known != m_columnLookups.constEnd())
        return *known;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_columnLookups.insert(name, i);
            return i;
        }
    }
    throw ScvError::fieldNotFound(name);
}

QVariant Recordset::field(const QString& name) const {
    requireOpen();
    followChanges();
    const int index = columnIndex(name);
    requireCurrent();
    return m_rows.value(m_position, index);
}

QVariant Recordset::field(int index) const {
    requireOpen();
    followChanges();
    if (index < 0 || index >= m_columns.size())
        throw ScvError::fieldNotFound(index);
    requireCurrent();
    return m_rows.value(m_position, index);
}

QString Recordset::text(const QString& name) const {
    const QVariant value = field(name);
    // A null reads as an empty, non-null text.
    return value.isNull() ? QString(QLatin1String("")) : value.toString();
}

QStringList Recordset::textsToEnd(const QString& name) {
    requireOpen();
    followChanges();
    QStringList texts;
    const qsizetype count = m_rows.rowCount();
    if (count == 0 || m_position >= count)
        return texts;
    const int index = columnIndex(name);
    requireCurrent();
    dropEdit();
    texts.reserve(count - m_position);
    // Leaves the cursor at end of file; an empty list comes back when it is already there.
    for (; m_position < count; ++m_position)
        texts.append(m_rows.text(m_position, index));
    return texts;
}

int Recordset::fieldCount() const {
    requireOpen();
    return int(m_columns.size());
}

QString Recordset::fieldName(int index) const {
    requireOpen();
    if (index < 0 || index >= m_columns.size())
        throw ScvError::fieldNotFound(index);
    return m_columns[index];
}

void Recordset::addNew() {
    requireOpen();
    requireWritable();
    followChanges();
    dropEdit();
    m_editMode = EditMode::AddNew;
    // Every value starts as null and untouched; only touched columns are written, so the others
    // take what the engine gives.
    m_editBuffer = QList<QVariant>(m_columns.size());
    m_editTouched = QList<bool>(m_columns.size(), false);
}

void Recordset::edit() {
    requireOpen();
    requireWritable();
    followChanges();
    requireCurrent();
    dropEdit();
    m_editMode = EditMode::Edit;
    m_editBuffer.clear();
    // The buffer starts as a copy of the current row.
    for (int i = 0; i < m_columns.size(); ++i)
        m_editBuffer.append(m_rows.value(m_position, i));
    m_editTouched = QList<bool>(m_columns.size(), false);
}

void Recordset::setField(const QString& name, const QVariant& value) {
    requireOpen();
    if (m_editMode == EditMode::None)
        throw ScvError::updateWithoutEdit();
    const int index = columnIndex(name);
    // columnIndex throws on an unknown name before the buffer is indexed.
    m_editBuffer[index] = value;
    m_editTouched[index] = true;
}

void Recordset::update() {
    requireOpen();
    if (m_editMode == EditMode::None)
        throw ScvError::updateWithoutEdit();
    QStringList names;
    QList<QVariant> values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_editTouched[i]) {
            names.append(m_columns[i]);
            values.append(m_editBuffer[i]);
        }
    }
    // Kept because dropEdit clears the mode before it is tested.
    const EditMode mode = m_editMode;
    // A failed write leaves the edit pending, so the caller may correct it or cancel.
    if (mode == EditMode::AddNew) {
        const qint64 rowid = insertRow(names, values);
        dropEdit();
        if (m_keyIndex >= 0) {
            // The engine puts the new row in its place; the current row stays current.
            reload(true);
            return;
        }
        // A cursor at end of file stays at end of file after the append; otherwise the current row
        // is unchanged.
        const bool atEof = m_position >= m_rows.rowCount();
        appendStoredRow(rowid, m_rows);
        if (atEof)
            m_position = m_rows.rowCount();
    } else {
        requireCurrent();
        const qint64 rowid = m_rows.rowid(m_position);
        // With nothing touched, nothing is written, but the row is still read again.
        if (!names.isEmpty())
            updateRow(rowid, names, values);
        // A changed key moves the row in key order, so the rows must be read again.
        const bool newKey =
            m_keyIndex >= 0 && m_keyIndex < m_editTouched.size() && m_editTouched[m_keyIndex];
        dropEdit();
        if (newKey) {
            // The row takes its place in key order and stays current.
            reload(true);
            return;
        }
        // Reads the row back so the buffer shows the values as stored.
        m_rows.replaceRow(m_position, readRow(rowid));
    }
    // Records the stamp after this cursor's own write, so that write does not trigger a reload on
    // the next access.
    m_seenStamp = changeStamp();
}

void Recordset::appendRows(const QStringList& names, const QList<QList<QVariant>>& rows) {
    requireOpen();
    requireWritable();
    dropEdit();
    QStringList stored;
    // Each name is mapped to the column's stored spelling; an unknown name throws before anything
    // is inserted.
    for (const QString& name : names)
        stored.append(m_columns[columnIndex(name)]);
    for (const QList<QVariant>& values : rows) {
        // Every row is checked before any row is written.
        if (values.size() != stored.size())
            throw ScvError::invalidArgument();
    }
    insertRows(stored, rows);
    reload(true);
}

void Recordset::cancelUpdate() {
    requireOpen();
    if (m_editMode == EditMode::None)
        throw ScvError::updateWithoutEdit();
    dropEdit();
}

void Recordset::deleteRow() {
    requireOpen();
    requireWritable();
    followChanges();
    requireCurrent();
    dropEdit();
    removeRow(m_rows.rowid(m_position));
    // The buffer drops the row too, so the next row moves into its place, and the deleted flag
    // tells the moves so.
    m_rows.removeRow(m_position);
    m_currentDeleted = true;
    m_seenStamp = changeStamp();
}

void Recordset::requery() {
    requireOpen();
    dropEdit();
    m_noMatch = false;
    // Runs the load again from the first row and clears the no-match state.
    reload(false);
}

// Closing never requires an open cursor; afterwards every call that checks for an open cursor
// throws.
void Recordset::close() {
    dropEdit();
    m_open = false;
    m_rows.reset(0);
    m_columns.clear();
    m_columnLookups.clear();
}

} // namespace scv
