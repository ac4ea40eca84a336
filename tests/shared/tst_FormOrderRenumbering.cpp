// The renumbering of steps keeps Form Order's IDs 0 to n-1 in list order after every
// insert, delete and exchange, on the unique ID of the blank template definition file.
#include "TestDir.h"
#include "shared/core/ScvError.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/FormOrderRenumbering.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QTest>

using namespace scv;

namespace {

// The steps as "ID:Variable" in query order.
QStringList steps(Recordset& formOrder) {
    QStringList lines;
    // An empty recordset returns before moveFirst is called. Otherwise each record is listed from
    // the first, so a step with an empty Variable shows as, for example, "3:".
    if (formOrder.recordCount() == 0)
        return lines;
    for (formOrder.moveFirst(); !formOrder.eof(); formOrder.moveNext())
        lines.append(formOrder.text(tdf::IdField) + QLatin1Char(':') +
                     formOrder.text(tdf::VariableField));
    return lines;
}

} // namespace

// Runs insertAt, deleteAt and exchange of FormOrderRenumbering on the Form Order recordset of a
// copied new.mdb. It also checks that an exchange with no partner throws without changing
// anything, and that a duplicate ID is refused.
class TestFormOrderRenumbering : public QObject {
    Q_OBJECT

private slots:
    void renumber_data();
    void renumber();
    void exchangeWithoutNeighbourChangesNothing();
    void duplicateIdFailsLoudly();
};

// count is the number of steps before the operation. k is the position acted on. j is the second
// position and is read only by exchange.
void TestFormOrderRenumbering::renumber_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("j");
    QTest::addColumn<QStringList>("expected");

    // An insert adds a step with an empty Variable at position k and raises the IDs of the later
    // steps by one. For example, count 5 and k 3: a, b, c keep IDs 0 to 2, the new step takes 3,
    // and d, e move to 4 and 5.
    QTest::newRow("insert into empty") << 0 << "insert" << 0 << 0 << QStringList{"0:"};
    QTest::newRow("insert at 0") << 3 << "insert" << 0 << 0
                                 << QStringList{"0:", "1:a", "2:b", "3:c"};
    QTest::newRow("insert in the middle")
        << 5 << "insert" << 3 << 0 << QStringList{"0:a", "1:b", "2:c", "3:", "4:d", "5:e"};
    QTest::newRow("insert at the end")
        << 3 << "insert" << 3 << 0 << QStringList{"0:a", "1:b", "2:c", "3:"};
    // A delete removes position k and closes the gap. With a, b, c and k 1, c moves from ID 2 to
    // ID 1; deleting the only step leaves none.
    QTest::newRow("delete first") << 3 << "delete" << 0 << 0 << QStringList{"0:b", "1:c"};
    QTest::newRow("delete middle") << 3 << "delete" << 1 << 0 << QStringList{"0:a", "1:c"};
    QTest::newRow("delete last") << 3 << "delete" << 2 << 0 << QStringList{"0:a", "1:b"};
    QTest::newRow("delete only") << 1 << "delete" << 0 << 0 << QStringList{};
    // An exchange swaps the steps at k and j, so exchanging 1 with 2 or 2 with 1 gives the same
    // list.
    QTest::newRow("exchange up") << 3 << "exchange" << 1 << 0 << QStringList{"0:b", "1:a", "2:c"};
    QTest::newRow("exchange down") << 3 << "exchange" << 1 << 2 << QStringList{"0:a", "1:c", "2:b"};
    QTest::newRow("exchange last up")
        << 3 << "exchange" << 2 << 1 << QStringList{"0:a", "1:c", "2:b"};
}

void TestFormOrderRenumbering::renumber() {
    QFETCH(int, count);
    QFETCH(QString, operation);
    QFETCH(int, k);
    QFETCH(int, j);
    QFETCH(QStringList, expected);
    // Each row works on its own fresh copy of new.mdb.
    TestDir dir;
    dir.copyFromApp(QStringLiteral("new.mdb"));
    Database db;
    db.open(dir.filePath(QStringLiteral("new.mdb")));
    // Table order differs from ID order, so the walks must follow the query's order.
    for (int id = count - 1; id >= 0; --id)
        db.execute(QStringLiteral("INSERT INTO [Form Order] ([ID], [Variable]) VALUES (%1, '%2')")
                       .arg(id)
                       .arg(QChar(QLatin1Char('a').unicode() + id)));
    auto formOrder = db.openRecordset(tdf::FormOrderSql);
    if (operation == QLatin1String("insert"))
        FormOrderRenumbering::insertAt(*formOrder, k);
    else if (operation == QLatin1String("delete"))
        FormOrderRenumbering::deleteAt(*formOrder, k);
    else
        FormOrderRenumbering::exchange(*formOrder, k, j);
    // The recordset the operation worked on is compared directly, with no requery, so it must
    // already show the new order.
    QCOMPARE(steps(*formOrder), expected);
    // The file holds it too.
    auto fresh = db.openRecordset(tdf::FormOrderSql);
    QCOMPARE(steps(*fresh), expected);
}

// Each pair names a position outside 0..1 on a two-step list: -1, or 2. Every exchange must throw
// ScvError and leave a and b at IDs 0 and 1.
void TestFormOrderRenumbering::exchangeWithoutNeighbourChangesNothing() {
    TestDir dir;
    dir.copyFromApp(QStringLiteral("new.mdb"));
    Database db;
    db.open(dir.filePath(QStringLiteral("new.mdb")));
    db.execute(QStringLiteral("INSERT INTO [Form Order] ([ID], [Variable]) VALUES (0, 'a'), "
                              "(1, 'b')"));
    auto formOrder = db.openRecordset(tdf::FormOrderSql);
    for (const auto& [k, j] : {std::pair{0, -1}, std::pair{1, 2}, std::pair{0, 2}}) {
        bool threw = false;
        try {
            FormOrderRenumbering::exchange(*formOrder, k, j);
        } catch (const ScvError&) {
            threw = true;
        }
        QVERIFY(threw);
        // The query is run again so that the comparison sees the rows as the query now returns
        // them.
        formOrder->requery();
        QCOMPARE(steps(*formOrder), (QStringList{"0:a", "1:b"}));
    }
}

// Setting ID 1 on the record the recordset stands on is expected to collide with the other step's
// ID when update writes it.
void TestFormOrderRenumbering::duplicateIdFailsLoudly() {
    TestDir dir;
    dir.copyFromApp(QStringLiteral("new.mdb"));
    Database db;
    db.open(dir.filePath(QStringLiteral("new.mdb")));
    db.execute(QStringLiteral("INSERT INTO [Form Order] ([ID], [Variable]) VALUES (0, 'a'), "
                              "(1, 'b')"));
    auto formOrder = db.openRecordset(tdf::FormOrderSql);
    formOrder->edit();
    formOrder->setField(tdf::IdField, 1);
    bool threw = false;
    try {
        formOrder->update();
    } catch (const ScvError& error) {
        // Only the DuplicateKey number counts. Any other ScvError leaves threw false and fails the
        // check below.
        threw = error.number() == ErrorNumber::DuplicateKey;
    }
    QVERIFY(threw);
}

QTEST_GUILESS_MAIN(TestFormOrderRenumbering)
#include "tst_FormOrderRenumbering.moc"
