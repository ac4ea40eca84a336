/*
 * Converts RTF letters to PDF in one blocking LibreOffice run. Each letter is copied into a
 * scratch "in" folder under a numbered name, and soffice converts them all into "out" using a
 * private profile. Each resulting PDF is then checked and copied atomically to the letter's own
 * path. convert() returns one reason per letter, empty on success, so one failing letter does not
 * stop the others; only a scratch folder that cannot be made throws.
 */
#include "fill/core/PdfConverter.h"

#include "shared/core/AtomicFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <limits>

namespace scv::fill {

namespace {

const QString ScratchPrefix = QStringLiteral("scvfill-pdf");

bool isPdf(const QString& path) {
    QFile file(path);
    // Only the signature in the first five bytes is checked, not the rest of the file.
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// The last line LibreOffice wrote, to say why a run failed.
QString lastLine(const QByteArray& output) {
    const QList<QByteArray> lines = output.trimmed().split('\n');
    // Trailing blank lines are trimmed first, so the last line is the last one that holds text.
    return lines.isEmpty() ? QString() : QString::fromLocal8Bit(lines.constLast()).trimmed();
}

} // namespace

PdfConverter::PdfConverter()
    : m_program(QStandardPaths::findExecutable(QStringLiteral("soffice"))) {
    if (m_program.isEmpty())
        throw ScvError(ErrorNumber::FileNotFound,
                       QStringLiteral("LibreOffice is needed for PDF and is not installed (no "
                                      "soffice program on the PATH); install the package ") +
                           OfficePackage);
}

int PdfConverter::timeoutMs(qsizetype letters) {
    // One minute plus ten seconds per letter, capped at the int maximum: 3 letters give 60000 +
    // 30000 = 90000 ms.
    return int(qMin<qint64>(60'000 + 10'000 * qint64(letters), std::numeric_limits<int>::max()));
}

QStringList PdfConverter::convert(const QList<Letter>& letters) const {
    // Pre-sized with one empty reason per letter; an entry that stays empty means that letter's
    // PDF was written.
    QStringList reasons(letters.size());
    if (letters.isEmpty())
        return reasons;
    QTemporaryDir scratch(ScratchDirTemplate(QDir::tempPath(), ScratchPrefix));
    if (!scratch.isValid() || !QDir(scratch.path()).mkdir(QStringLiteral("in")) ||
        !QDir(scratch.path()).mkdir(QStringLiteral("out")))
        throw ScvError(ErrorNumber::PathFileAccess,
                       QStringLiteral("Cannot make a temporary folder for LibreOffice"));

    // LibreOffice names each PDF after its input and takes any argument that starts with "-"
    // as an option: it gets copies under plain numbered names, and the PDFs are put in place
    // under the letters' own names afterwards.
    QStringList inputs;
    QStringList outputs;
    for (qsizetype k = 0; k < letters.size(); ++k) {
        // Six-digit zero-padded names, so letter 0 becomes 000001.rtf and its expected output
        // 000001.pdf. The output is appended before the copy is tried, so outputs[k] lines up with
        // letters[k] even when a copy fails.
        const QString base = QString::number(k + 1).rightJustified(6, QLatin1Char('0'));
        const QString input =
            scratch.filePath(QStringLiteral("in/") + base + QStringLiteral(".rtf"));
        outputs << scratch.filePath(QStringLiteral("out/") + base + QStringLiteral(".pdf"));
        QFile letter(letters.at(k).rtf);
        // A letter that cannot be copied gets its reason now and is left out of the run, while the
        // others still go.
        if (!letter.copy(input)) {
            reasons[k] =
                QStringLiteral("Cannot read %1: %2").arg(letters.at(k).rtf, letter.errorString());
            continue;
        }
        inputs << input;
    }

    QString runFailure;
    if (!inputs.isEmpty()) {
        // The profile lives inside the scratch folder and is passed as a file URL. This keeps the
        // run apart from any LibreOffice the user has open, and the profile is removed with the
        // folder.
        const QString profile = QUrl::fromLocalFile(scratch.filePath(QStringLiteral("profile")))
                                    .toString(QUrl::FullyEncoded);
        QStringList arguments{QStringLiteral("-env:UserInstallation=") + profile,
                              QStringLiteral("--headless"),
                              QStringLiteral("--norestore"),
                              QStringLiteral("--nolockcheck"),
                              QStringLiteral("--convert-to"),
                              QStringLiteral("pdf"),
                              QStringLiteral("--outdir"),
                              scratch.filePath(QStringLiteral("out"))};
        arguments << inputs;
        QProcess office;
        office.setProcessChannelMode(QProcess::MergedChannels);
        office.start(m_program, arguments);
        // The time limit counts only the inputs actually handed to LibreOffice, not letters that
        // failed to copy.
        const int timeout = timeoutMs(inputs.size());
        if (!office.waitForStarted()) {
            runFailure = QStringLiteral("LibreOffice (%1) could not be started: %2")
                             .arg(m_program, office.errorString());
        } else if (!office.waitForFinished(timeout)) {
            office.kill();
            // The killed process is waited for, so nothing is still writing into the scratch
            // folder when it is removed.
            office.waitForFinished();
            runFailure =
                QStringLiteral("LibreOffice did not finish within %1 seconds").arg(timeout / 1000);
        } else if (office.exitStatus() != QProcess::NormalExit || office.exitCode() != 0) {
            runFailure = QStringLiteral("LibreOffice ended with status %1").arg(office.exitCode());
            // The output is read only after a non-zero or abnormal exit, to add LibreOffice's own
            // last line to the reason.
            const QString why = lastLine(office.readAll());
            if (!why.isEmpty())
                runFailure += QStringLiteral(": ") + why;
        }
    }

    // Each letter without a reason is judged by its output file alone. A missing or non-PDF output
    // takes the whole run's failure when there was one, else a message naming that letter.
    for (qsizetype k = 0; k < letters.size(); ++k) {
        if (!reasons.at(k).isEmpty())
            continue;
        if (!isPdf(outputs.at(k))) {
            reasons[k] = runFailure.isEmpty()
                             ? QStringLiteral("LibreOffice could not convert %1 to PDF")
                                   .arg(letters.at(k).rtf)
                             : runFailure;
            continue;
        }
        try {
            // CopyFileAtomically throws ScvError when it fails. The error is caught here, so one
            // letter that cannot be written becomes that letter's reason instead of ending the
            // loop.
            CopyFileAtomically(outputs.at(k), letters.at(k).pdf);
        } catch (const ScvError& error) {
            reasons[k] = error.description();
        }
    }
    return reasons;
}

} // namespace scv::fill
