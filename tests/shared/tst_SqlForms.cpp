// The SQL shapes the store reads by hand: a cursor on one table, and "DELETE * FROM". Each
// case has its expected reading, and every combination of the pieces below reads as the
// patterns the store matched before (kept here as the reference) read it.
#include "shared/store/SqlForms.h"

#include <QRegularExpression>
#include <QTest>

using namespace scv;

class SqlFormsTest : public QObject {
    Q_OBJECT

private slots:
    void singleTable_data();
    void singleTable();
    void singleTableAsThePattern();
    void deleteStar_data();
    void deleteStar();
    void deleteStarAsThePattern();
};

namespace {

// "written|table|rest" for a single-table select, "" for none.
QString reading(const std::optional<SingleTableSelect>& select) {
    // Joins the three parts with '|'. table is the name with its brackets or quotes removed, while
    // written keeps them. No select gives an empty string, as the reference does on no match.
    return select ? select->written + QLatin1Char('|') + select->table + QLatin1Char('|') +
                        select->rest
                  : QString();
}

// The reference pattern accepts a name in brackets, in double quotes (with "" for a quote) or as a
// bare identifier, then an optional tail starting with WHERE or ORDER as a whole word. Without the
// multiline option, $ also matches before one final newline. So "SELECT * FROM t\n" matches and
// "SELECT * FROM t\n\n" does not.
QString patternReading(const QString& sql) {
    static const QRegularExpression singleTable(
        QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+(\\[([^\\]]+)\\]|\"((?:[^\"]|\"\")+)\"|"
                       "([A-Za-z_][A-Za-z0-9_]*))((?:\\s+(?:WHERE|ORDER)\\b.*)?)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = singleTable.match(sql);
    if (!match.hasMatch())
        return QString();
    // Only one of captures 2, 3 and 4 is set. Inside double quotes, "" becomes one quote, so
    // "a""b" reads as a"b.
    QString name = match.captured(2);
    if (name.isEmpty())
        name = match.captured(3).replace(QLatin1String("\"\""), QLatin1String("\""));
    if (name.isEmpty())
        name = match.captured(4);
    return match.captured(1) + QLatin1Char('|') + name + QLatin1Char('|') + match.captured(5);
}

QString patternWithoutStar(const QString& sql) {
    // Only at the very start, the star and the whitespace before it are removed, while the
    // whitespace before FROM is kept. For example, " delete\t*\nfrom [t]" becomes " delete\nfrom
    // [t]". The \b leaves "FROMt" alone.
    static const QRegularExpression deleteStar(QStringLiteral("^(\\s*DELETE)\\s+\\*(\\s+FROM\\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString statement = sql;
    statement.replace(deleteStar, QStringLiteral("\\1\\2"));
    return statement;
}

// Characters whose case-insensitive matching goes beyond ASCII. The rows below expect U+017F to
// match S and U+212A to pass as an identifier letter. EAcute is a letter outside A-Z.
const QChar LongS(0x017F);
const QChar Kelvin(0x212A);
const QString EAcute(QChar(0x00E9));

} // namespace

void SqlFormsTest::singleTable_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    const QStringList rows{
        "SELECT * FROM Declarations",
        "Declarations|Declarations|",
        "  select *\tfrom [Form Order] ORDER BY [ID] ASC;",
        "[Form Order]|Form Order| ORDER BY [ID] ASC;",
        "SELECT * FROM \"a\"\"b\" WHERE x = 1",
        "\"a\"\"b\"|a\"b| WHERE x = 1",
        "SELECT * FROM t\n",
        "t|t|",
        "SELECT * FROM t\n\n",
        "",
        "SELECT * FROM t\nwhere\nx",
        "t|t|\nwhere\nx",
        "SELECT * FROM t WHEREx",
        "",
        "SELECT * FROM t;",
        "",
        "SELECT * FROM t LIMIT 1",
        "",
        "SELECT * FROM []",
        "",
        "SELECT * FROM \"\"",
        "",
        "SELECT * FROM \"\"\"x\"",
        "\"\"\"x\"|\"x|",
        "SELECT * FROM 1t",
        "",
        "SELECT * FROM _1",
        "_1|_1|",
        "SELECT a FROM t",
        "",
        "SELECT *FROM t",
        "",
        "SELECTED * FROM t",
        "",
        QString(LongS) + "ELECT * FROM t",
        "t|t|",
        "SELECT * FROM " + QString(Kelvin) + "x",
        QString(Kelvin) + "x|" + QString(Kelvin) + "x|",
    };
    // Rows alternate SQL and expected reading, and the SQL also serves as the row name.
    for (qsizetype k = 0; k < rows.size(); k += 2)
        QTest::newRow(qPrintable(rows.at(k))) << rows.at(k) << rows.at(k + 1);
}

void SqlFormsTest::singleTable() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(reading(ParseSingleTableSelect(sql)), expected);
}

void SqlFormsTest::singleTableAsThePattern() {
    // Every combination is built from these pieces. The parser must agree with the reference
    // pattern on each one, including non-matches, where both give an empty string.
    const QStringList starts{"", " ", "\t\n", "x "};
    const QStringList selects{"SELECT", "select", QString(LongS) + "elect", "SELECTED", "SEL"};
    const QStringList middles{" * FROM ", "\v*\fFROM\r", " *FROM ", " * from  ", " ** FROM "};
    const QStringList names{"t",
                            "[My Table]",
                            "[]",
                            "[a",
                            "a]",
                            "\"a\"\"b\"",
                            "\"\"",
                            "\"a",
                            "\"\"\"x\"",
                            "\"a\" \"b\"",
                            "_1",
                            "1t",
                            EAcute + "t",
                            QString(LongS) + "t",
                            QString(Kelvin) + "x",
                            "t" + EAcute};
    const QStringList tails{"",           "\n",
                            "\n\n",       " ",
                            " WHERE x=1", "\tORDER BY a",
                            " WHERED",    " ORDER_",
                            " where\n",   " WHERE" + EAcute,
                            ";",          " LIMIT 1",
                            "x",          "\nORDER"};
    int compared = 0;
    for (const QString& start : starts)
        for (const QString& select : selects)
            for (const QString& middle : middles)
                for (const QString& name : names)
                    for (const QString& tail : tails) {
                        const QString sql = start + select + middle + name + tail;
                        QCOMPARE(reading(ParseSingleTableSelect(sql)), patternReading(sql));
                        ++compared;
                    }
    // 4 × 5 × 5 × 16 × 14 = 22400, which proves each loop ran over its full list.
    QCOMPARE(compared, 4 * 5 * 5 * 16 * 14);
}

void SqlFormsTest::deleteStar_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    const QStringList rows{
        "DELETE * FROM OnExecution;",
        "DELETE FROM OnExecution;",
        " delete\t*\nfrom [t]",
        " delete\nfrom [t]",
        "DELETE FROM t",
        "DELETE FROM t",
        "DELETE * FROMt",
        "DELETE * FROMt",
        "DELETE * FROM",
        "DELETE FROM",
        "DELETE *FROM t",
        "DELETE *FROM t",
        "x DELETE * FROM t",
        "x DELETE * FROM t",
        "DELETE ** FROM t",
        "DELETE ** FROM t",
    };
    // Same layout as singleTable_data: SQL, then the expected statement.
    for (qsizetype k = 0; k < rows.size(); k += 2)
        QTest::newRow(qPrintable(rows.at(k))) << rows.at(k) << rows.at(k + 1);
}

void SqlFormsTest::deleteStar() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(WithoutDeleteStar(sql), expected);
}

void SqlFormsTest::deleteStarAsThePattern() {
    // The blanks include the empty string, so DELETE*FROM, DELETE *FROM and DELETE* FROM are all
    // tried against the reference.
    const QStringList starts{"", " ", "\t\r\n", "x"};
    const QStringList deletes{"DELETE", "delete", "DELET", "DELETEX"};
    const QStringList blanks{"", " ", "\t", "\n "};
    const QStringList stars{"*", "", "**"};
    const QStringList froms{"FROM", "from", "FROMX", "FROM_", "FROM" + EAcute, "FRO", "FROM1"};
    const QStringList rests{"", " t", "[t]", " * FROM t"};
    int compared = 0;
    for (const QString& start : starts)
        for (const QString& word : deletes)
            for (const QString& before : blanks)
                for (const QString& star : stars)
                    for (const QString& after : blanks)
                        for (const QString& from : froms)
                            for (const QString& rest : rests) {
                                const QString sql =
                                    start + word + before + star + after + from + rest;
                                QCOMPARE(WithoutDeleteStar(sql), patternWithoutStar(sql));
                                ++compared;
                            }
    // 4 × 4 × 4 × 3 × 4 × 7 × 4 = 21504 combinations; blanks appears twice.
    QCOMPARE(compared, 4 * 4 * 4 * 3 * 4 * 7 * 4);
}

QTEST_APPLESS_MAIN(SqlFormsTest)
#include "tst_SqlForms.moc"
