#pragma once

#include "shared/store/RowBuffer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace scv {

// The name of the one index of a keyed table.
inline const QString PrimaryKeyIndex = QStringLiteral("PrimaryKey");

class CancelFlag;
struct CheckedBytes;
class Recordset;
class DatabaseHandle; // the open engine connection, shared with the cursors made from it
enum class LookupKind;

// A database of the record store: a SQLite file of the programs' own, or, read-only, an
// external look-up database (a SQLite file, a directory of dBASE IV tables, or a database on a
// PostgreSQL server).
// Every failure throws ScvError with a number and a description.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    enum class Access { ReadWrite, ReadOnly };
    // Opens a database file of the programs' own, shared; a missing or unreadable file
    // throws. The file is never created; a read-only open never changes it in any way. Only
    // real tables are read from such a file: a view throws. The file is checked whole
    // before it is read, unless checked (see CheckedBytes.h) records the same bytes.
    void open(const QString& path, Access access = Access::ReadWrite,
              CheckedBytes* checked = nullptr);
    // Opens an external look-up database read-only. connect is ";" for a database file,
    // "DBASE IV;" for a directory of .dbf tables (a table is a file name without ".dbf"), or
    // "POSTGRESQL;" for a PostgreSQL server, path then being a libpq connection string. A
    // request on cancel ends a statement on the server that is still waiting for its answer
    // (OperationCancelled); it may come from another thread.
    void openExternal(const QString& path, const QString& connect,
                      std::shared_ptr<const CancelFlag> cancel = {});
    // The same for a kind of LookupKinds.h.
    void openLookup(const QString& path, LookupKind kind,
                    std::shared_ptr<const CancelFlag> cancel = {});
    // Closes the database; cursors made from it throw ObjectInvalid from then on.
    void close();
    bool isOpen() const;
    QString path() const;
    // Whether the engine refuses every write to the open database.
    bool isReadOnly() const;

    // A table cursor in table order; choose the index "PrimaryKey" to Seek. A table cursor
    // follows rows added, changed or removed through other cursors or statements of the
    // same database.
    std::unique_ptr<Recordset> openTable(const QString& table);
    // The same with the index "PrimaryKey" chosen, its rows read once, in key order; a
    // table without the index throws NotAnIndex.
    std::unique_ptr<Recordset> openTableInKeyOrder(const QString& table);
    // A cursor on SQL text, e.g. "SELECT * FROM [Form Order] ORDER BY [ID] ASC;". A cursor on
    // "SELECT * FROM [table] ..." can be edited like a table cursor; it keeps its rows in
    // the order delivered, with its own changes, until requery().
    std::unique_ptr<Recordset> openRecordset(const QString& sql);
    // Runs an action statement; "DELETE * FROM [table];" is accepted.
    void execute(const QString& sql);

    // The records whose field begins with text, letter case ignored, where a comma in the
    // field also matches any character of text; the look-up search of memo steps. The text is
    // never part of the statement. An empty text matches every record whose field is not
    // null. The result is a read-only cursor in delivery order.
    std::unique_ptr<Recordset> searchPrefix(const QString& table, const QString& field,
                                            const QString& text);

    // Table names, without the engine's own tables and the store's internal ones.
    QStringList tableNames();
    // A table's field names in field order, its rows left unread where the engine can.
    QStringList fieldNames(const QString& table);
    // The field names a cursor on sql shows, in field order, with what opening it refuses
    // refused alike; its rows left unread where the engine can.
    QStringList queryFieldNames(const QString& sql);
    // A field of every row, as a cursor's text() reads it, in the order of "PrimaryKey", the
    // other fields left unread where the engine can; a table without the index throws
    // NotAnIndex.
    QStringList textsInKeyOrder(const QString& table, const QString& field);

    // Stored queries ("EmptyIt"): set the SQL text, then execute it. A missing query throws
    // ItemNotFound.
    void setQuerySql(const QString& name, const QString& sql);
    void executeQuery(const QString& name);

private:
    DatabaseHandle& handle() const; // throws ObjectInvalid when closed

    std::shared_ptr<DatabaseHandle> m_handle;
};

// A cursor: a current row, BOF and EOF (both set on an empty cursor), moves, Seek on
// "PrimaryKey" (keys compared as FoldKey says: case ignored in every letter), and edits.
class Recordset {
public:
    virtual ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool bof() const;
    bool eof() const;
    int recordCount() const;
    bool noMatch() const { return m_noMatch; }

    void moveFirst();    // throws NoCurrentRecord on an empty cursor
    void moveLast();     // throws NoCurrentRecord on an empty cursor
    void moveNext();     // throws NoCurrentRecord at EOF
    void movePrevious(); // throws NoCurrentRecord at BOF

    // "PrimaryKey" puts a table cursor in key order and makes its first row current; ""
    // returns to table order. Any other name throws NotAnIndex. The engine orders and seeks.
    void setIndex(const QString& index);
    // comparison is "="; on a match the row becomes current, else noMatch() is set and the
    // current row stays.
    void seek(const QString& comparison, const QVariant& key);

    // Field values by name (case ignored) or position; fields of external databases may be
    // null. text() reads a field as text, null as "". No current row throws NoCurrentRecord.
    QVariant field(const QString& name) const;
    QVariant field(int index) const;
    QString text(const QString& name) const;
    // What text() reads in the current row and in every row after it, moving to EOF, as a
    // loop of text() and moveNext() does, but without its checks for every row.
    QStringList textsToEnd(const QString& name);
    int fieldCount() const;
    QString fieldName(int index) const;

    // addNew/setField/update appends a row, the current row staying what it was;
    // edit/setField/update changes the current row. A move or seek drops a pending edit.
    void addNew();
    void edit();
    void setField(const QString& name, const QVariant& value);
    void update();
    void cancelUpdate();
    // Appends rows that name the same fields, as addNew/setField/update would one by one, in
    // one write and with one read of the rows afterwards: a form's load adds a row per
    // variable. Either every row is stored or none; the current row stays what it was.
    void appendRows(const QStringList& names, const QList<QList<QVariant>>& rows);
    // Removes the current row; the next moveNext goes to the row after it.
    void deleteRow();
    // Reloads the rows and makes the first one current.
    void requery();
    void close();
    bool isOpen() const { return m_open; }

protected:
    Recordset();

    // Implemented per engine. keyOrder: the rows in the order of "PrimaryKey".
    virtual void loadRows(QStringList& columns, RowBuffer& rows, bool keyOrder) const = 0;
    // Whether the engine connection is still open.
    virtual bool connected() const = 0;
    // A table cursor follows changes made elsewhere in its database, and may have a key.
    virtual bool isTableCursor() const { return false; }
    // The column of the index "PrimaryKey"; "" when the table has none.
    virtual QString primaryKeyColumn() const { return QString(); }
    // The row whose key equals key, the first in table order; -1 when there is none.
    virtual qint64 findKey(const QVariant& key) const;
    // Changes whenever the database's rows change; compared to follow other writers.
    virtual quint64 changeStamp() const { return 0; }
    virtual bool updatable() const { return false; }
    // Writes; each returns or re-reads the stored row so the cursor shows what was stored.
    virtual qint64 insertRow(const QStringList& names, const QList<QVariant>& values);
    // Stores rows that name the same fields, all or none.
    virtual void insertRows(const QStringList& names, const QList<QList<QVariant>>& rows);
    virtual void updateRow(qint64 rowid, const QStringList& names, const QList<QVariant>& values);
    virtual void removeRow(qint64 rowid);
    virtual QList<QVariant> readRow(qint64 rowid);
    // Appends the stored row to rows, as appendRow does with readRow's values.
    virtual void appendStoredRow(qint64 rowid, RowBuffer& rows);

    // Loads the rows once; engines call it at the end of their construction. In key order:
    // as if the index "PrimaryKey" were chosen after the load; NotAnIndex without it.
    void load();
    void loadInKeyOrder();

private:
    int columnIndex(const QString& name) const; // throws ItemNotFound
    void requireOpen() const;
    void requireCurrent() const; // throws NoCurrentRecord / RecordIsDeleted
    void requireWritable() const;
    void followChanges() const;
    void reload(bool keepPosition) const;
    void dropEdit();

    // The cache of rows; mutable because a table cursor refreshes it from const readers
    // when its database changed underneath.
    mutable QStringList m_columns;
    mutable QHash<QString, int> m_columnLookups; // names asked for, as spelled, to columns
    mutable RowBuffer m_rows;
    mutable qsizetype m_position = 0; // -1 = BOF, m_rows.rowCount() = EOF
    mutable bool m_currentDeleted = false;
    mutable quint64 m_seenStamp = 0;
    mutable int m_keyIndex = -1; // column of "PrimaryKey" when it is chosen

    bool m_noMatch = false;
    bool m_open = true;
    enum class EditMode { None, AddNew, Edit } m_editMode = EditMode::None;
    QList<QVariant> m_editBuffer;
    QList<bool> m_editTouched;
};

} // namespace scv
