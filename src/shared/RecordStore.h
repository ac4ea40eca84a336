#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace scv {

class Recordset;
struct DatabaseHandle; // the open engine connection, shared with the cursors made from it

// A database of the record store: a SQLite file of the programs' own, or, read-only, an
// external look-up database (a SQLite file, or a directory of dBASE IV tables).
// Every failure throws ScvError with a number and a description.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens a database file shared and read-write; a missing or unreadable file throws.
    void open(const QString& path);
    // Opens an external look-up database read-only. connect is ";" for a database file or
    // "DBASE IV;" for a directory of .dbf tables.
    void openExternal(const QString& path, const QString& connect);
    void close();
    bool isOpen() const;
    QString path() const;

    // A table cursor in table order; choose the index "PrimaryKey" to Seek.
    std::unique_ptr<Recordset> openTable(const QString& table);
    // A cursor on SQL text, e.g. "SELECT * FROM [Form Order] ORDER BY [ID] ASC;". A cursor on
    // "SELECT * FROM [table] ..." can be edited like a table cursor.
    std::unique_ptr<Recordset> openRecordset(const QString& sql);
    // Runs an action statement; "DELETE * FROM [table];" is accepted.
    void execute(const QString& sql);

    // The records whose field begins with text, letter case ignored, where a comma in the
    // field also matches any character of text; the look-up search of memo steps. The text is
    // never part of the statement.
    std::unique_ptr<Recordset> searchPrefix(const QString& table, const QString& field,
                                            const QString& text);

    // Table names, without the engine's own tables and the store's internal ones.
    QStringList tableNames();

    // Stored queries ("EmptyIt"): set the SQL text, then execute it. A missing query throws.
    void setQuerySql(const QString& name, const QString& sql);
    void executeQuery(const QString& name);

private:
    std::shared_ptr<DatabaseHandle> m_handle;
};

// A cursor with DAO's meaning: a current row, BOF and EOF (both set on an empty cursor),
// moves, Seek on "PrimaryKey" (keys compared without regard to case), and edits.
class Recordset {
public:
    virtual ~Recordset();

    bool bof() const;
    bool eof() const;
    int recordCount() const;
    bool noMatch() const { return m_noMatch; }

    void moveFirst(); // throws on an empty cursor
    void moveLast();  // throws on an empty cursor
    void moveNext();
    void movePrevious();

    // Only "PrimaryKey" exists; the table cursor is then in key order.
    void setIndex(const QString& index);
    // comparison is "="; on a match the row becomes current, else noMatch() is set.
    void seek(const QString& comparison, const QVariant& key);

    // Field values by name (case ignored) or position; fields of external databases may be
    // null. text() reads a field as text, null as "".
    QVariant field(const QString& name) const;
    QVariant field(int index) const;
    QString text(const QString& name) const;
    int fieldCount() const;
    QString fieldName(int index) const;

    void addNew();
    void edit();
    void setField(const QString& name, const QVariant& value);
    void update();
    void cancelUpdate();
    void deleteRow();
    void requery();
    void close();
    bool isOpen() const { return m_open; }

protected:
    Recordset();
    friend class Database;
    friend struct RecordsetAccess;

    struct Row {
        qint64 rowid = -1;
        QList<QVariant> values;
    };

    // Implemented per engine.
    virtual QList<Row> loadRows() = 0;
    virtual qint64 insertRow(const QStringList& names, const QList<QVariant>& values);
    virtual void updateRow(qint64 rowid, const QStringList& names, const QList<QVariant>& values);
    virtual void removeRow(qint64 rowid);
    virtual bool updatable() const { return false; }

    void load();
    int columnIndex(const QString& name) const; // throws ItemNotFound
    const Row& currentRow() const;              // throws NoCurrentRecord
    void requireOpen() const;

    QStringList m_columns;
    QList<Row> m_rows;
    qsizetype m_position = 0; // -1 = BOF, m_rows.size() = EOF
    bool m_currentDeleted = false;
    bool m_noMatch = false;
    bool m_open = true;
    QString m_keyColumn; // set when "PrimaryKey" is chosen
    enum class EditMode { None, AddNew, Edit } m_editMode = EditMode::None;
    QList<QVariant> m_editBuffer;
    QList<bool> m_editTouched;
};

} // namespace scv
