#pragma once

#include "shared/store/RecordStore.h"

#include <QByteArray>
#include <memory>
#include <vector>

namespace scv {

class PostgresDatabase;

// A read-only cursor on the rows of one statement on a PostgreSQL server: a whole table or a
// look-up. Values come as SQLite would hold the same table: whole numbers and booleans as
// integers, floating and numeric values as integers or reals, bytea as bytes, everything else
// as text, null as null. Every (re)load runs the statement again.
class PostgresRecordset : public Recordset {
public:
    static std::unique_ptr<Recordset> query(std::shared_ptr<PostgresDatabase> db,
                                            const QByteArray& sql,
                                            const std::vector<QByteArray>& parameters);

protected:
    void loadRows(QStringList& columns, RowBuffer& rows, bool keyOrder) const override;
    bool connected() const override;

private:
    PostgresRecordset(std::shared_ptr<PostgresDatabase> db, const QByteArray& sql,
                      const std::vector<QByteArray>& parameters);

    std::shared_ptr<PostgresDatabase> m_db;
    QByteArray m_sql;
    std::vector<QByteArray> m_parameters;
};

} // namespace scv
