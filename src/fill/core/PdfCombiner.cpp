/*
 * Combines finished PDFs into one file by running pdfunite on them into a scratch folder and then
 * copying the result into place atomically. The constructor looks up the program once, and each
 * combine() call uses it. combine() passes absolute paths, runs the process under a time limit,
 * and checks both the exit status and that the output is a whole PDF. It touches the target only
 * after all of these pass, so every failure throws and leaves the target as it was.
 */
#include "fill/core/PdfCombiner.h"

#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/office/WholePdf.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace scv::fill {

namespace {

constexpr int DefaultTimeLimitSeconds = 600;

int timeLimitMs() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue(PdfCombiner::TimeLimitVariable, &ok);
    // An unset, non-numeric, zero, negative or over-a-day value falls back to the default: "30"
    // gives 30000 ms, while "100000" gives 600000 ms. The one-day cap keeps 1000 * seconds within
    // int.
    return 1000 * (ok && seconds > 0 && seconds <= 24 * 3600 ? seconds : DefaultTimeLimitSeconds);
}

} // namespace

PdfCombiner::PdfCombiner() : m_program(QStandardPaths::findExecutable(QStringLiteral("pdfunite"))) {
    if (m_program.isEmpty())
        throw ScvError::pdfuniteMissing(Package);
}

void PdfCombiner::combine(const QStringList& pdfs, const QString& target, LinkPolicy links) const {
    if (pdfs.isEmpty())
        throw ScvError::programFailed(QStringLiteral("No letter was made as PDF to combine"));
    QTemporaryDir scratch(ScratchDirTemplate(QDir::tempPath(), QStringLiteral("scvfill-combine")));
    if (!scratch.isValid())
        throw ScvError::programFailed(
            QStringLiteral("Cannot make a temporary folder to combine the PDFs"));
    const QString combined = scratch.filePath(QStringLiteral("combined.pdf"));
    // Absolute paths: none can pass for an option.
    QStringList arguments;
    for (const QString& pdf : pdfs)
        arguments << QFileInfo(pdf).absoluteFilePath();
    arguments << combined;

    QProcess unite;
    unite.setProcessChannelMode(QProcess::MergedChannels);
    unite.start(m_program, arguments);
    if (!unite.waitForStarted())
        throw ScvError::programFailed(
            QStringLiteral("pdfunite could not be started: %1").arg(unite.errorString()));
    if (!unite.waitForFinished(timeLimitMs())) {
        // The process is killed and then waited for, so it is no longer running when the exception
        // leaves and QTemporaryDir removes the scratch folder.
        unite.kill();
        unite.waitForFinished();
        throw ScvError::programFailed(
            QStringLiteral("pdfunite did not end within %1 seconds and was stopped")
                .arg(timeLimitMs() / 1000));
    }
    const QString said = QString::fromLocal8Bit(unite.readAll()).trimmed();
    // A zero exit alone is not enough: the combined file must also pass IsWholePdf before it may
    // replace the target.
    if (unite.exitStatus() != QProcess::NormalExit || unite.exitCode() != 0 ||
        !IsWholePdf(combined))
        throw ScvError::programFailed(QStringLiteral("pdfunite could not combine the PDFs") +
                                      (said.isEmpty() ? QString() : QStringLiteral(": ") + said));
    // The target is written from the checked scratch copy, so it never holds a partial file. The
    // scratch folder goes when scratch leaves scope.
    CopyFileAtomically(combined, target, links);
}

} // namespace scv::fill
