#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace scv {

// The look-up statement on a PostgreSQL table: the records whose field begins with the text as
// PrefixPattern matches it, the text bound as parameters only. Where the field has a btree
// index whose order is by character code, the statement also asks for the ranges of the
// spellings the match admits of the text's first characters, so the server can find the
// records through the index; the regular expression then decides.
class PostgresSearch {
public:
    enum class IndexOrder {
        None,           // no usable index: the whole table is read
        PatternOps,     // text_pattern_ops / varchar_pattern_ops: compared with ~>=~ and ~<~
        CodePointOrder, // the default operators under a collation ordered by character code
    };
    struct Field {
        QString table;        // quoted, schema-qualified
        QString column;       // quoted
        bool text = true;     // text or varchar, the kinds an index range applies to
        bool boolean = false; // read as 1 or 0, as SQLite keeps it
        IndexOrder index = IndexOrder::None;
        QString collation; // quoted name, for CodePointOrder
        // The ORDER BY terms: the order every engine gives a search's rows.
        QStringList order;
    };
    // At most this many spellings become ranges; three letters give 27.
    static constexpr int MaxRanges = 32;

    PostgresSearch(const Field& field, const QString& text);

    const QByteArray& sql() const { return m_sql; }
    const std::vector<QByteArray>& parameters() const { return m_parameters; }

    // The least text greater than every text that begins with prefix, in character-code order;
    // empty when there is none.
    static QString upperBound(const QString& prefix);

private:
    QByteArray m_sql;
    std::vector<QByteArray> m_parameters;
};

} // namespace scv
