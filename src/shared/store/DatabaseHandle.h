#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace scv {

class Recordset;

// An open database of one engine; Database forwards to it, and its cursors share it so
// they can tell when it has been closed.
class DatabaseHandle {
public:
    virtual ~DatabaseHandle();

    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString path() const = 0;
    virtual bool isReadOnly() const = 0;

    virtual std::unique_ptr<Recordset> openTable(const QString& table) = 0;
    // By default a table cursor whose index is then chosen.
    virtual std::unique_ptr<Recordset> openTableInKeyOrder(const QString& table);
    virtual std::unique_ptr<Recordset> openRecordset(const QString& sql) = 0;
    virtual void execute(const QString& sql) = 0;
    virtual std::unique_ptr<Recordset> searchPrefix(const QString& table, const QString& field,
                                                    const QString& text) = 0;
    virtual QStringList tableNames() = 0;
    // The table's field names in field order; by default those of a table cursor.
    virtual QStringList fieldNames(const QString& table);
    // The field names of a cursor on sql; by default those of such a cursor.
    virtual QStringList queryFieldNames(const QString& sql);
    // A field of every row as a cursor's text() reads it, in key order; by default through a
    // cursor in key order.
    virtual QStringList textsInKeyOrder(const QString& table, const QString& field);
    virtual void setQuerySql(const QString& name, const QString& sql) = 0;
    virtual void executeQuery(const QString& name) = 0;
};

} // namespace scv
