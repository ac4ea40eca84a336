// Letters in bulk against one letter, each a run of the real program, the two in turns in the
// same run: 1,000 letters of the sample form from a CSV file in one --batch run against one
// --generate (goal: within 3x; also over the letters of an earlier run, where the file system's
// freeing of the old files counts), 100 letters to PDF in one run against one letter to PDF
// (goal: within 1.5x), the same to DOCX (goal: within 2x), and one letter from a .docx template
// whose conversion is kept against the same letter from the RTF template (goal: within 1.2x).
// Beside them, without the program: the file system's own cost of replacing files, and
// LibreOffice's own cost of converting the letters.
// LibreOffice keeps its profile in the user's cache (here a private one), made by a first run
// before the measures, as every run after a user's first finds it. Each --generate writes a new
// letter, as a user's run does. Beside the wall clock, the processor time of the program and its
// children, which a busy machine does not stretch. The ratios are the counters wall_x and cpu_x.
#include "Interleaved.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QString appDir;
QString scratch;

// A run of scvfill; %1 in an argument becomes the number of the run.
bench::Interleaved::Side program(const QStringList& arguments) {
    auto count = std::make_shared<int>(0);
    return [arguments, count] {
        QStringList given;
        for (const QString& argument : arguments)
            given << QString(argument).replace(QStringLiteral("%1"), QString::number(*count));
        ++*count;
        return bench::RunChild(appDir + QStringLiteral("scvfill"), given).ok;
    };
}

QString makeRows(int count) {
    const QString path = scratch + QStringLiteral("/rows%1.csv").arg(count);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("Title,LastName,Address,Subject,Product,Quantity,Amount,Discount,PostScript\n");
    for (int k = 0; k < count; ++k)
        file.write(QStringLiteral("Dr.,Name%1,\"%1 High Street\nBristol\",Your enquiry %1,A4 "
                                  "copier paper,%1,\"EUR 1,%1.00\",5%,\n")
                       .arg(k)
                       .toUtf8());
    return path;
}

// One letter, a new file each time.
bench::Interleaved::Side generateOne(const QStringList& more = {}) {
    return program(
        QStringList{"--generate", appDir + "sample.tdf", "--output", scratch + "/one-%1.rtf"} +
        more);
}

// Into a new folder each time, as a first run.
void BM_Batch1000(benchmark::State& state) {
    bench::Interleaved(state,
                       program({"--batch", appDir + "sample.tdf", "--data", makeRows(1000),
                                "--output-dir", scratch + "/batch1000-%1", "--name", "<LastName>"}),
                       generateOne())
        .run();
}

// Over the letters of the run before: each letter replaces one, and the file system frees
// the old one.
void BM_Batch1000Again(benchmark::State& state) {
    const auto batch =
        program({"--batch", appDir + "sample.tdf", "--data", makeRows(1000), "--output-dir",
                 scratch + "/batch1000-again", "--name", "<LastName>"});
    if (!batch()) {
        state.SkipWithError("the first run failed");
        return;
    }
    bench::Interleaved(state, batch, generateOne()).run();
}

// The file system's share of the run over earlier letters, without the program: 1,000 files of
// a letter's bytes put in place the way the run puts its letters, in groups of 250 (each file
// written beside its place and closed, one flush of the file system, then the renames on eight
// threads), over the files of the round before against into a new folder each round.
bench::Interleaved::Side bareLetters(bool over, const QByteArray& letter) {
    auto count = std::make_shared<int>(0);
    return [over, letter, count] {
        const QString folder = scratch + (over ? QStringLiteral("/bare-over")
                                               : QStringLiteral("/bare-new-%1").arg((*count)++));
        QDir().mkpath(folder);
        const QByteArray base = QFile::encodeName(folder) + '/';
        const int directory = ::open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bool ok = directory >= 0;
        for (int group = 0; ok && group < 1000; group += 250) {
            for (int k = group; ok && k < group + 250; ++k) {
                const QByteArray temporary = base + '.' + QByteArray::number(k) + ".tmp";
                const int fd =
                    ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                ok = fd >= 0 && ::write(fd, letter.constData(), size_t(letter.size())) ==
                                    ssize_t(letter.size());
                ok = fd >= 0 && ::close(fd) == 0 && ok;
            }
            ok = ok && ::syncfs(directory) == 0;
            std::atomic<int> next{group};
            std::atomic<bool> renamed{true};
            std::vector<std::thread> workers;
            for (int t = 0; t < 8; ++t)
                workers.emplace_back([&] {
                    for (int k = next++; k < group + 250; k = next++) {
                        const QByteArray name = QByteArray::number(k);
                        if (::rename((base + '.' + name + ".tmp").constData(),
                                     (base + name + ".rtf").constData()) != 0)
                            renamed = false;
                    }
                });
            for (std::thread& worker : workers)
                worker.join();
            ok = ok && renamed;
        }
        ok = ok && ::fsync(directory) == 0;
        if (directory >= 0)
            ::close(directory);
        return ok;
    };
}

void BM_FileSystemOver1000(benchmark::State& state) {
    const QString sample = scratch + QStringLiteral("/bare-letter.rtf");
    QFile letter(sample);
    if (!bench::RunChild(appDir + "scvfill",
                         {"--generate", appDir + "sample.tdf", "--output", sample})
             .ok ||
        !letter.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no letter to copy");
        return;
    }
    const QByteArray bytes = letter.readAll();
    if (!bareLetters(true, bytes)()) {
        state.SkipWithError("the first round failed");
        return;
    }
    bench::Interleaved(state, bareLetters(true, bytes), bareLetters(false, bytes)).run();
}

void BM_Pdf100(benchmark::State& state) {
    bench::Interleaved(state,
                       program({"--batch", appDir + "sample.tdf", "--data", makeRows(100),
                                "--output-dir", scratch + "/pdf100-%1", "--pdf"}),
                       generateOne({"--pdf"}))
        .run();
}

// LibreOffice's own share of the PDF run, without the program: the 100 letters as RTF converted
// in one LibreOffice run against one letter so, on a profile made before the measures.
bench::Interleaved::Side officeAlone(const QStringList& letters) {
    auto count = std::make_shared<int>(0);
    return [letters, count] {
        return bench::RunChild(QStandardPaths::findExecutable(QStringLiteral("soffice")),
                               QStringList{QStringLiteral("-env:UserInstallation=file://") +
                                               scratch + "/make-profile",
                                           "--headless", "--convert-to", "pdf", "--outdir",
                                           scratch + QStringLiteral("/alone-%1").arg((*count)++)} +
                                   letters)
            .ok;
    };
}

void BM_LibreOfficeAlone100(benchmark::State& state) {
    const QString folder = scratch + QStringLiteral("/alone-letters");
    if (!bench::RunChild(appDir + "scvfill", {"--batch", appDir + "sample.tdf", "--data",
                                              makeRows(100), "--output-dir", folder})
             .ok) {
        state.SkipWithError("no letters to convert");
        return;
    }
    QStringList letters;
    for (const QString& name : QDir(folder).entryList({"*.rtf"}, QDir::Files, QDir::Name))
        letters << folder + QLatin1Char('/') + name;
    bench::Interleaved(state, officeAlone(letters), officeAlone({letters.first()})).run();
}

void BM_Docx100(benchmark::State& state) {
    bench::Interleaved(state,
                       program({"--batch", appDir + "sample.tdf", "--data", makeRows(100),
                                "--output-dir", scratch + "/docx100-%1", "--format", "docx"}),
                       generateOne({"--format", "docx"}))
        .run();
}

// The sample form with its template as LibreOffice writes it in Word's format.
QString docxForm() {
    return scratch + QStringLiteral("/docx.tdf");
}

void makeDocxForm() {
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + scratch + "/make-profile",
                  "--headless", "--convert-to", "docx", "--outdir", scratch,
                  appDir + "sample.rtf"});
    office.waitForFinished(-1);
    QFile::copy(appDir + "sample.tdf", docxForm());
    QFile::setPermissions(docxForm(), QFile::ReadOwner | QFile::WriteOwner);
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {docxForm(), "UPDATE Templates SET Template = '" + scratch + "/sample.docx'"});
    sqlite.waitForFinished(-1);
}

void BM_GenerateDocxTemplate(benchmark::State& state) {
    bench::Interleaved(
        state, program({"--generate", docxForm(), "--output", scratch + "/from-docx-%1.rtf"}),
        generateOne())
        .run();
}

} // namespace

// Each against one --generate (of the same format for the PDF and DOCX runs).
BENCHMARK(BM_Batch1000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_Batch1000Again)->Unit(benchmark::kMillisecond)->Iterations(6);
// The same steps without the program: over earlier files against into a new folder.
BENCHMARK(BM_FileSystemOver1000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_Pdf100)->Unit(benchmark::kMillisecond)->Iterations(2);
// The same conversion by LibreOffice alone: 100 letters in one run against one.
BENCHMARK(BM_LibreOfficeAlone100)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Docx100)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GenerateDocxTemplate)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    QTemporaryDir dir;
    scratch = dir.path();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch + QStringLiteral("/cache")));
    // LibreOffice's kept profile is made here, not in the first measure.
    bench::RunChild(
        appDir + QStringLiteral("scvfill"),
        {"--generate", appDir + "sample.tdf", "--output", scratch + "/first.rtf", "--pdf"});
    // The template's conversion too is made before the measures, and kept.
    makeDocxForm();
    bench::RunChild(appDir + QStringLiteral("scvfill"),
                    {"--generate", docxForm(), "--output", scratch + "/from-docx.rtf"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
