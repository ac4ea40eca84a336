// Letters in bulk against one letter, each a run of the real program: 1,000 letters of the
// sample form from a CSV file in one --batch run against one --generate (goal: within 3x; also
// over the letters of an earlier run, where the file system's freeing of the old files counts), and
// 100 letters to PDF in one run against one letter to PDF (goal: within 1.5x), and the same to
// DOCX (goal: within 2x); one letter from a .docx template whose conversion is kept against
// the same letter from the RTF template (goal: within 1.2x). LibreOffice keeps its profile in the
// user's cache (here a private one), made by a first run before the measures, as every run after a
// user's first finds it. Beside the wall clock, the processor time of the program and its children,
// which a busy machine does not stretch. The ratios are printed after the table.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <sys/resource.h>

namespace {

QString appDir;
QString scratch;

double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs scvfill once an iteration; %1 in an argument becomes the iteration's number.
void runProgram(benchmark::State& state, const QStringList& arguments) {
    const double cpuBefore = childCpuSeconds();
    int iteration = 0;
    for (auto _ : state) {
        QStringList given;
        for (const QString& argument : arguments)
            given << QString(argument).replace(QStringLiteral("%1"), QString::number(iteration));
        ++iteration;
        QProcess process;
        process.start(appDir + QStringLiteral("scvfill"), given);
        process.waitForFinished(-1);
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardError().constData());
            break;
        }
    }
    state.counters["cpu_ms"] = benchmark::Counter((childCpuSeconds() - cpuBefore) * 1000,
                                                  benchmark::Counter::kAvgIterations);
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

void BM_GenerateOne(benchmark::State& state) {
    runProgram(state, {"--generate", appDir + "sample.tdf", "--output", scratch + "/one.rtf"});
}

// Into a new folder each time, as a first run.
void BM_Batch1000(benchmark::State& state) {
    runProgram(state, {"--batch", appDir + "sample.tdf", "--data", makeRows(1000), "--output-dir",
                       scratch + "/batch1000-%1", "--name", "<LastName>"});
}

// Over the letters of the run before: each letter replaces one, and the file system frees
// the old one.
void BM_Batch1000Again(benchmark::State& state) {
    runProgram(state, {"--batch", appDir + "sample.tdf", "--data", makeRows(1000), "--output-dir",
                       scratch + "/batch1000-again", "--name", "<LastName>"});
}

void BM_PdfOne(benchmark::State& state) {
    runProgram(state,
               {"--generate", appDir + "sample.tdf", "--output", scratch + "/one.rtf", "--pdf"});
}

void BM_Pdf100(benchmark::State& state) {
    runProgram(state, {"--batch", appDir + "sample.tdf", "--data", makeRows(100), "--output-dir",
                       scratch + "/pdf100", "--pdf"});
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
    runProgram(state, {"--generate", docxForm(), "--output", scratch + "/from-docx.rtf"});
}

void BM_DocxOne(benchmark::State& state) {
    runProgram(state, {"--generate", appDir + "sample.tdf", "--output", scratch + "/one.rtf",
                       "--format", "docx"});
}

void BM_Docx100(benchmark::State& state) {
    runProgram(state, {"--batch", appDir + "sample.tdf", "--data", makeRows(100), "--output-dir",
                       scratch + "/docx100", "--format", "docx"});
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            wall[run.benchmark_name()] = run.GetAdjustedRealTime();
            const auto counter = run.counters.find("cpu_ms");
            if (counter != run.counters.end())
                cpu[run.benchmark_name()] = counter->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Runs are named after their function, with their settings appended.
    const std::string* find(const std::string& function) const {
        for (const auto& [name, time] : wall) {
            if (name.rfind(function + "/", 0) == 0 || name == function)
                return &name;
        }
        return nullptr;
    }
    void printRatio(const char* label, const std::string& ours, const std::string& reference,
                    double goal) {
        const std::string* o = find(ours);
        const std::string* r = find(reference);
        if (!o || !r || wall[*r] <= 0)
            return;
        std::printf("%s: wall %.2fx, processor %.2fx (goal: within %gx)\n", label,
                    wall[*o] / wall[*r], cpu[*r] > 0 ? cpu[*o] / cpu[*r] : 0.0, goal);
    }
    std::map<std::string, double> wall;
    std::map<std::string, double> cpu;
};

} // namespace

BENCHMARK(BM_GenerateOne)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_GenerateDocxTemplate)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_Batch1000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Batch1000Again)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PdfOne)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Pdf100)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_DocxOne)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Docx100)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    QTemporaryDir dir;
    scratch = dir.path();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch + QStringLiteral("/cache")));
    // LibreOffice's kept profile is made here, not in the first measure.
    QProcess first;
    first.start(appDir + QStringLiteral("scvfill"),
                {"--generate", appDir + "sample.tdf", "--output", scratch + "/first.rtf", "--pdf"});
    first.waitForFinished(-1);
    // The template's conversion too is made before the measures, and kept.
    makeDocxForm();
    QProcess converting;
    converting.start(appDir + QStringLiteral("scvfill"),
                     {"--generate", docxForm(), "--output", scratch + "/from-docx.rtf"});
    converting.waitForFinished(-1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("one letter from a kept .docx conversion / from the RTF template",
                        "BM_GenerateDocxTemplate", "BM_GenerateOne", 1.2);
    reporter.printRatio("1,000 letters in one --batch / one --generate", "BM_Batch1000",
                        "BM_GenerateOne", 3);
    reporter.printRatio("1,000 letters over those of an earlier run / one --generate",
                        "BM_Batch1000Again", "BM_GenerateOne", 3);
    reporter.printRatio("100 letters to PDF / one letter to PDF", "BM_Pdf100", "BM_PdfOne", 1.5);
    reporter.printRatio("100 letters to DOCX / one letter to DOCX", "BM_Docx100", "BM_DocxOne", 2);
    benchmark::Shutdown();
    return 0;
}
