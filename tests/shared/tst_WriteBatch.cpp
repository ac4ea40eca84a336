// Grouped writes: one commit for many rows, and rows written before a failure are kept.
#include "TestDir.h"
#include "shared/core/ScvError.h"
#include "shared/store/RecordStore.h"
#include "shared/store/WriteBatch.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QTest>

using namespace scv;

class WriteBatchTest : public QObject {
    Q_OBJECT

private slots:
    void rowsOfACommittedBatchAreStored();
    void rowsBeforeAFailureAreKept();
    void readersSeeNothingBeforeTheCommit();
};

namespace {

// Adds one row whose variable is the name and whose value is the name followed by "-value". Inside
// a batch, update leaves the row uncommitted until the commit.
void addValue(Recordset& values, const QString& name) {
    values.addNew();
    values.setField(tdf::VariableField, name);
    values.setField(tdf::ValueField, name + "-value");
    values.update();
}

// A second Database on the same file sees only committed rows, which is how the tests tell the
// batch's rows from what is stored.
int rowsOnDisk(const QString& path) {
    Database db;
    db.open(path);
    return db.openTable(tdf::OnExecutionTable)->recordCount();
}

} // namespace

// Fifty rows go in one commit, and a new batch can start only once the first has committed.
void WriteBatchTest::rowsOfACommittedBatchAreStored() {
    TestDir dir;
    dir.copyFromApp("OnExec.mdb");
    Database db;
    db.open(dir.filePath("OnExec.mdb"));
    auto values = db.openTable(tdf::OnExecutionTable);
    WriteBatch batch(db);
    for (int i = 0; i < 50; ++i)
        addValue(*values, QString::number(i));
    batch.commit();
    QCOMPARE(values->recordCount(), 50);
    QCOMPARE(rowsOnDisk(dir.filePath("OnExec.mdb")), 50);
    // A second batch on the same database can start once the first has ended.
    WriteBatch again(db);
    addValue(*values, "late");
    again.commit();
    QCOMPARE(rowsOnDisk(dir.filePath("OnExec.mdb")), 51);
}

// The duplicate throws out of the batch's scope, and the two rows written before it must still be
// on disk.
void WriteBatchTest::rowsBeforeAFailureAreKept() {
    TestDir dir;
    dir.copyFromApp("OnExec.mdb");
    Database db;
    db.open(dir.filePath("OnExec.mdb"));
    auto values = db.openTable(tdf::OnExecutionTable);
    try {
        WriteBatch batch(db);
        addValue(*values, "a");
        addValue(*values, "b");
        addValue(*values, "A"); // the key is unique regardless of case
        QFAIL("a duplicate key was stored");
    } catch (const ScvError&) {
    }
    QCOMPARE(rowsOnDisk(dir.filePath("OnExec.mdb")), 2);
}

// The writer's own recordset counts the pending row, while a separate reader sees none until the
// commit.
void WriteBatchTest::readersSeeNothingBeforeTheCommit() {
    TestDir dir;
    dir.copyFromApp("OnExec.mdb");
    Database db;
    db.open(dir.filePath("OnExec.mdb"));
    auto values = db.openTable(tdf::OnExecutionTable);
    WriteBatch batch(db);
    addValue(*values, "pending");
    QCOMPARE(values->recordCount(), 1);
    QCOMPARE(rowsOnDisk(dir.filePath("OnExec.mdb")), 0);
    batch.commit();
    QCOMPARE(rowsOnDisk(dir.filePath("OnExec.mdb")), 1);
}

QTEST_GUILESS_MAIN(WriteBatchTest)
#include "tst_WriteBatch.moc"
