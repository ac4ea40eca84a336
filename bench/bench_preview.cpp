// A preview's refresh against a cold conversion, the two in turns in the same run: the sample
// letter to PDF through the LibreOffice a window keeps running (OfficeSession, started before
// the measures, as after a window's first preview) against `soffice --headless --convert-to pdf`
// of the same letter, a new LibreOffice on a kept profile (goal: within 0.25x). Wall time only:
// the kept LibreOffice is not a child the benchmark waits for, so its processor time is not
// counted on our side.
#include "Interleaved.h"
#include "shared/office/OfficeSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

QString appDir;
QString scratch;
scv::OfficeSession* session = nullptr;

QString letter() {
    return scratch + QStringLiteral("/letter.rtf");
}

bool refresh() {
    QEventLoop loop;
    QString failure = QStringLiteral("no answer");
    const quint64 id = session->convert(letter(), scratch + QStringLiteral("/preview.pdf"),
                                        scv::LetterFormat::Pdf);
    QObject::connect(session, &scv::OfficeSession::converted, &loop,
                     [&](quint64 answered, const QString& why) {
                         if (answered == id) {
                             failure = why;
                             loop.quit();
                         }
                     });
    loop.exec();
    return failure.isEmpty();
}

bool coldConversion() {
    const QString profile =
        QUrl::fromLocalFile(scratch + QStringLiteral("/cold-profile")).toString();
    return bench::RunChild(QStandardPaths::findExecutable(QStringLiteral("soffice")),
                           {"-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
                            "--outdir", scratch + QStringLiteral("/cold"), letter()})
        .ok;
}

void BM_PreviewRefresh(benchmark::State& state) {
    bench::Interleaved(state, refresh, coldConversion).run();
}

} // namespace

BENCHMARK(BM_PreviewRefresh)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    QTemporaryDir dir;
    scratch = dir.path();
    // The sample letter as the fill-in program writes it.
    bench::RunChild(appDir + QStringLiteral("scvfill"),
                    {"--generate", appDir + "sample.tdf", "--output", letter()});
    scv::OfficeSession kept(scratch + QStringLiteral("/cache"),
                            appDir + scv::OfficeSession::BridgeScript);
    session = &kept;
    // The window's first preview starts LibreOffice; the cold side's profile is made once too.
    if (!refresh() || !coldConversion()) {
        fprintf(stderr, "LibreOffice could not convert the sample letter\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
