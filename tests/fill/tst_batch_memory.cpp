// The memory of a bulk run does not grow with its rows: the peak resident size of scvfill
// --batch over a CSV file of many rows against one of few, each row carrying a long text.
#include "BatchTestSupport.h"
#include "Sanitizers.h"

#include <QFile>
#include <QTest>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// A text of about 4 KiB per row: held for every row, the rows of the large file alone would
// come to tens of mebibytes. Written a row at a time: the child's peak counts the memory of
// this process up to the moment the child starts its program.
bool writeRows(const QString& path, int count) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("Name,Note\n") < 0)
        return false;
    const QByteArray note = QByteArray(4000, 'n');
    for (int k = 1; k <= count; ++k) {
        if (file.write("Client " + QByteArray::number(k) + "," + note + "\n") < 0)
            return false;
    }
    return file.flush();
}

} // namespace

class TestBatchMemory : public QObject {
    Q_OBJECT

private slots:
    void flatInTheNumberOfRows();

private:
    // The peak resident size in KiB of one run over count rows; -1 when it failed.
    long peakKib(const BatchDir& b, int count);
};

long TestBatchMemory::peakKib(const BatchDir& b, int count) {
    const QString data = b.dir.filePath(QString("rows%1.csv").arg(count));
    if (!writeRows(data, count))
        return -1;
    QList<QByteArray> arguments = {QFile::encodeName(TestDir::appDir() + "scvfill"),
                                   "--batch",
                                   QFile::encodeName(b.form()),
                                   "--data",
                                   QFile::encodeName(data),
                                   "--output-dir",
                                   QFile::encodeName(b.dir.filePath(QString("out%1").arg(count)))};
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The child's own usage, not that of every child the test has waited for.
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void TestBatchMemory::flatInTheNumberOfRows() {
    // The sanitizer holds freed blocks back from reuse, so the peak grows with the work done.
    if (AddressSanitized)
        QSKIP("peak memory means nothing under the address sanitizer");
    BatchDir b;
    qputenv("TMPDIR", QFile::encodeName(b.dir.filePath("tmp")));
    const long few = peakKib(b, 500);
    const long many = peakKib(b, 10000);
    QVERIFY(few > 0);
    QVERIFY(many > 0);
    // Twenty times the rows (40 MB more of them): the peak may differ by the noise of the
    // allocator and the file system's caches, never by the rows.
    QVERIFY2(many - few < 8 * 1024,
             qPrintable(QString("peak %1 KiB for 500 rows, %2 KiB for 10000").arg(few).arg(many)));
}

QTEST_GUILESS_MAIN(TestBatchMemory)
#include "tst_batch_memory.moc"
