/*
 * Runs one parameterized statement on a PostgreSQL look-up database and loads every row of its
 * text-form result into a RowBuffer. Each column's server type decides how its text is converted:
 * integers, reals, numerics, booleans and bytes get typed values, and every other type is kept as
 * text. The recordset holds a shared_ptr to the database, so the connection stays alive while rows
 * are read.
 */
#include "shared/store/PostgresRecordset.h"

#include "shared/core/ScvError.h"
#include "shared/store/PostgresDatabase.h"

#include <cerrno>
#include <cstdlib>
#include <libpq-fe.h>

namespace scv {

namespace {

// Type codes of the server's built-in types.
enum : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    NumericOid = 1700,
};

// Text also covers every type not listed above, dates and timestamps included, which are kept as
// the server wrote them.
enum class Kind { Text, Integer, Real, Numeric, Bool, Bytes };

Kind kindOf(Oid type) {
    switch (type) {
    case BoolOid:
        return Kind::Bool;
    case ByteaOid:
        return Kind::Bytes;
    case Int8Oid:
    case Int2Oid:
    case Int4Oid:
    case OidOid:
        return Kind::Integer;
    case Float4Oid:
    case Float8Oid:
        return Kind::Real;
    case NumericOid:
        return Kind::Numeric;
    default:
        return Kind::Text;
    }
}

// A numeric as a column of numeric affinity in SQLite keeps it: an integer when it is a whole
// number that fits, a real otherwise.
void appendNumeric(RowBuffer& rows, const char* text) {
    errno = 0;
    char* end = nullptr;
    // Examples: "42" becomes integer 42; "42.50" stops at "." and becomes real 42.5;
    // "99999999999999999999" sets ERANGE and becomes a real; "NaN" is not read by strtoll at all
    // and becomes a real NaN.
    const long long whole = std::strtoll(text, &end, 10);
    if (errno == 0 && end != text && *end == '\0')
        return rows.appendInteger(whole);
    rows.appendReal(std::strtod(text, nullptr));
}

} // namespace

PostgresRecordset::PostgresRecordset(std::shared_ptr<PostgresDatabase> db, const QByteArray& sql,
                                     const std::vector<QByteArray>& parameters)
    : m_db(std::move(db)), m_sql(sql), m_parameters(parameters) {}

std::unique_ptr<Recordset> PostgresRecordset::query(std::shared_ptr<PostgresDatabase> db,
                                                    const QByteArray& sql,
                                                    const std::vector<QByteArray>& parameters) {
    std::unique_ptr<PostgresRecordset> cursor(
        new PostgresRecordset(std::move(db), sql, parameters));
    // load() is called before the recordset is handed out.
    cursor->load();
    return cursor;
}

bool PostgresRecordset::connected() const {
    return m_db->isOpen();
}

void PostgresRecordset::loadRows(QStringList& columns, RowBuffer& rows, bool) const {
    // The statement runs again on each call, and the Result frees the server's answer when this
    // method returns or throws.
    const PostgresDatabase::Result result = m_db->run(m_sql, m_parameters);
    pg_result* raw = result.get();
    const int columnCount = PQnfields(raw);
    std::vector<Kind> kinds;
    for (int column = 0; column < columnCount; ++column) {
        columns.append(QString::fromUtf8(PQfname(raw, column)));
        kinds.push_back(kindOf(PQftype(raw, column)));
    }
    rows.reset(columnCount);
    const int rowCount = PQntuples(raw);
    for (int row = 0; row < rowCount; ++row) {
        rows.beginRow(row);
        for (int column = 0; column < columnCount; ++column) {
            if (PQgetisnull(raw, row, column)) {
                rows.appendNull();
                continue;
            }
            const char* value = PQgetvalue(raw, row, column);
            switch (kinds[size_t(column)]) {
            case Kind::Text:
                rows.appendText(value, PQgetlength(raw, row, column));
                break;
            case Kind::Integer:
                // The text form of these integer types always fits a long long, so no range check
                // is made.
                rows.appendInteger(std::strtoll(value, nullptr, 10));
                break;
            case Kind::Real:
                rows.appendReal(std::strtod(value, nullptr));
                break;
            case Kind::Numeric:
                appendNumeric(rows, value);
                break;
            case Kind::Bool:
                // A boolean's text form is "t" or "f", stored as 1 or 0.
                rows.appendInteger(value[0] == 't' ? 1 : 0);
                break;
            case Kind::Bytes: {
                size_t size = 0;
                unsigned char* bytes =
                    PQunescapeBytea(reinterpret_cast<const unsigned char*>(value), &size);
                if (!bytes)
                    throw ScvError::unreadableBytes();
                rows.appendBlob(bytes, qsizetype(size));
                PQfreemem(bytes);
                break;
            }
            }
        }
    }
}

} // namespace scv
