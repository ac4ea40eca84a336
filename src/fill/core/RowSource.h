#pragma once

#include <QString>
#include <QStringList>

namespace scv::fill {

// The rows of bulk letters as a table read one row at a time, so that a run holds only the
// row it is making a letter of, however long the table: a CSV file, a spreadsheet, a query.
class RowSource {
public:
    virtual ~RowSource();

    // The names of the columns, known once the source is open.
    virtual QStringList header() const = 0;
    // The next row's fields into fields; false at the end. Throws ScvError when the source
    // fails (a malformed file, a server that ends the query), after which it gives no rows.
    virtual bool next(QStringList& fields) = 0;
};

} // namespace scv::fill
