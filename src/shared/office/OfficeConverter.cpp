/*
 * Converts letters with a headless LibreOffice. OfficeConverter finds soffice when constructed,
 * describes each target format as an Export, and each start() makes an OfficeConversion that runs
 * one soffice over all its letters. The conversion copies the letters under numbered names into a
 * scratch folder and has soffice write to an "out" folder, which a ticker watches. The run is
 * stopped, politely and then by force, when no new output appears for the idle limit or on cancel.
 * complete() then checks each output, copies it to its letter's target and records one reason per
 * letter, "" on success; wait() drives the same steps without an event loop.
 */
#include "shared/office/OfficeConverter.h"

#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/office/OfficeProcess.h"
#include "shared/store/CancelFlag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace scv {

namespace {

const QString ConversionScratchPrefix = QStringLiteral("scvfill-office");
constexpr int DefaultIdleLimitSeconds = 120;
// How often the output folder is looked at for new letters.
constexpr int TickMs = 250;
// How long LibreOffice gets to end on its own once asked to, before it is killed.
constexpr int ConversionGraceMs = 3000;
// The end of LibreOffice's output kept, for the last line.
constexpr qsizetype OutputKept = 4096;

} // namespace

OfficeConverter::OfficeConverter(const QString& profileDir)
    : m_program(QStandardPaths::findExecutable(QStringLiteral("soffice"))),
      m_profileDir(profileDir) {
    if (m_program.isEmpty())
        throw ScvError::officeMissing(OfficePackage);
}

// Reads the limit in seconds from IdleLimitVariable and accepts 1 to 86400. "30" gives 30000 ms,
// while "0", "90000" or a non-number gives the default of 120000 ms.
int OfficeConverter::idleLimitMs() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue(IdleLimitVariable, &ok);
    return 1000 * (ok && seconds > 0 && seconds <= 24 * 3600 ? seconds : DefaultIdleLimitSeconds);
}

QString OfficeConverter::profileBelow(const QString& cacheDir) {
    return QDir(cacheDir).filePath(QStringLiteral("libreoffice-profile"));
}

// Blocks until the run is done. The result has one entry per letter, "" for each letter put in
// place.
QStringList OfficeConverter::convert(const QList<Letter>& letters, LetterFormat format,
                                     LinkPolicy links, const CancelFlag* cancel) const {
    const std::unique_ptr<OfficeConversion> run = start(letters, format, links);
    run->wait(cancel);
    return run->reasons();
}

// For Pdf this gives convertTo "pdf", outputSuffix ".pdf" and name "PDF". inputSuffix stays empty,
// so each input's suffix is taken from its source.
OfficeConverter::Export OfficeConverter::exportOf(LetterFormat format) {
    Export result;
    result.convertTo = LetterFormats::name(format);
    result.outputSuffix = QLatin1Char('.') + LetterFormats::name(format);
    result.name = LetterFormats::name(format).toUpper();
    result.whole = [format](const QString& path) { return LetterFormats::isWhole(format, path); };
    return result;
}

std::unique_ptr<OfficeConversion>
OfficeConverter::start(const QList<Letter>& letters, LetterFormat format, LinkPolicy links) const {
    return start(letters, exportOf(format), links);
}

std::unique_ptr<OfficeConversion>
OfficeConverter::start(const QList<Letter>& inputs, const Export& format, LinkPolicy links) const {
    return std::make_unique<OfficeConversion>(m_program, m_profileDir, inputs, format, links);
}

OfficeConversion::OfficeConversion(const QString& program, const QString& profileDir,
                                   const QList<OfficeConverter::Letter>& letters,
                                   const OfficeConverter::Export& format, LinkPolicy links)
    : m_letters(letters), m_format(format), m_links(links), m_missing(letters.size(), false),
      m_reasons(letters.size()), m_idleLimitMs(OfficeConverter::idleLimitMs()) {
    m_scratch = std::make_unique<QTemporaryDir>(
        ScratchDirTemplate(QDir::tempPath(), ConversionScratchPrefix));
    if (!m_scratch->isValid() || !QDir(m_scratch->path()).mkdir(QStringLiteral("in")) ||
        !QDir(m_scratch->path()).mkdir(QStringLiteral("out")))
        throw ScvError::cannotMakeTemporary(QStringLiteral("folder for LibreOffice"));

    // LibreOffice names each output after its input and takes any argument that starts with "-"
    // as an option: it gets copies under plain numbered names, and the outputs are put in place
    // under the letters' own names afterwards.
    QStringList inputs;
    for (qsizetype k = 0; k < letters.size(); ++k) {
        // The first letter becomes "000001", and inputs and outputs are paired only by this
        // position.
        const QString base = QString::number(k + 1).rightJustified(6, QLatin1Char('0'));
        // LibreOffice tells the kind of the input by its extension first.
        const std::optional<LetterFormat> kind =
            LetterFormats::named(QFileInfo(letters.at(k).source).suffix());
        // A source ending in .docx or .odt keeps that suffix, while .pdf, .rtf and any other
        // extension become .rtf.
        const QString suffix =
            !format.inputSuffix.isEmpty()
                ? format.inputSuffix
                : QLatin1Char('.') + LetterFormats::name(kind && *kind != LetterFormat::Pdf
                                                             ? *kind
                                                             : LetterFormat::Rtf);
        const QString input = m_scratch->filePath(QStringLiteral("in/") + base + suffix);
        // The output path is added even when the copy fails, so m_outputs stays index-aligned with
        // m_letters.
        m_outputs << m_scratch->filePath(QStringLiteral("out/") + base + format.outputSuffix);
        QFile letter(letters.at(k).source);
        if (!letter.copy(input)) {
            m_reasons[k] = QStringLiteral("Cannot read %1: %2")
                               .arg(letters.at(k).source, letter.errorString());
            continue;
        }
        inputs << input;
    }
    // When no letter could be copied, the run completes at once without soffice, and each letter
    // keeps its copy failure.
    if (inputs.isEmpty()) {
        complete();
        return;
    }
    launch(program, takeProfile(profileDir), inputs);
}

OfficeConversion::~OfficeConversion() {
    if (m_state == State::Done)
        return;
    // Nothing is put in place any more: the run is abandoned.
    m_office.disconnect(this);
    // Disconnecting first keeps the forced end from reaching officeFinished. The group and the
    // process are then killed and given up to ConversionGraceMs to end.
    signalGroup(true);
    m_office.kill();
    m_office.waitForFinished(ConversionGraceMs);
}

QString OfficeConversion::takeProfile(const QString& profileDir) {
    // A run that finds the profile taken has one of its own.
    m_profileLock = LockKeptProfile(profileDir);
    // An empty path makes launch() use a profile inside the scratch folder. The lock, when taken,
    // is held until complete().
    return m_profileLock ? profileDir : QString();
}

void OfficeConversion::launch(const QString& program, const QString& profileDir,
                              const QStringList& inputs) {
    const QString profile =
        QUrl::fromLocalFile(profileDir.isEmpty() ? m_scratch->filePath(QStringLiteral("profile"))
                                                 : profileDir)
            .toString(QUrl::FullyEncoded);
    QStringList arguments{QStringLiteral("-env:UserInstallation=") + profile,
                          QStringLiteral("--headless"),
                          QStringLiteral("--norestore"),
                          QStringLiteral("--nolockcheck"),
                          QStringLiteral("--convert-to"),
                          m_format.convertTo,
                          QStringLiteral("--outdir"),
                          m_scratch->filePath(QStringLiteral("out"))};
    arguments << inputs;

    // The two channels are merged into one stream, and readyRead keeps only its last OutputKept
    // (4096) characters for officeFinished's message.
    m_office.setProcessChannelMode(QProcess::MergedChannels);
    RunInOwnSession(m_office);
    connect(&m_office, &QProcess::readyRead, this,
            [this] { m_output = (m_output + m_office.readAll()).right(OutputKept); });
    connect(&m_office, &QProcess::finished, this, &OfficeConversion::officeFinished);
    // Only FailedToStart is handled here; other process errors are left to the finished signal.
    connect(&m_office, &QProcess::errorOccurred, this, [this, program](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart || m_state == State::Done)
            return;
        m_runFailure = QStringLiteral("LibreOffice (%1) could not be started: %2")
                           .arg(program, m_office.errorString());
        complete();
    });
    connect(&m_ticker, &QTimer::timeout, this, &OfficeConversion::tick);
    m_ticker.start(TickMs);
    // The idle clock starts before soffice does, so a run that never writes an output is stopped
    // after the idle limit.
    m_sinceProgress.start();
    m_office.start(program, arguments);
    // Its own group's number too, once the child has made its session.
    m_group = m_office.processId();
}

void OfficeConversion::wait(const CancelFlag* cancel) {
    // waitForFinished() hands the process's signals to this object as the event loop would.
    while (m_state != State::Done) {
        // A cancel request is looked at once per round, at most TickMs apart.
        if (cancel && cancel->requested())
            this->cancel();
        // This is reached when the process is not running while the run is still not done. The run
        // then fails with the process's error string.
        if (m_office.state() == QProcess::NotRunning) {
            m_runFailure =
                QStringLiteral("LibreOffice could not be started: %1").arg(m_office.errorString());
            complete();
        } else if (!m_office.waitForFinished(TickMs)) {
            tick();
        }
    }
}

void OfficeConversion::tick() {
    switch (m_state) {
    case State::Running:
        // Progress is any growth in the number of files in "out", and each new file restarts the
        // idle clock.
        if (const qsizetype converted = convertedCount(); converted > m_converted) {
            m_converted = converted;
            m_sinceProgress.restart();
        } else if (m_sinceProgress.hasExpired(m_idleLimitMs)) {
            stop();
        }
        break;
    case State::Terminating:
        // With a grace of 3000 ms, a forced signal is sent on every tick from 3 s on, and the run
        // is given up at 9 s.
        if (m_sinceTerminate.hasExpired(3 * ConversionGraceMs)) {
            // Not even a kill ended it (a process stuck in the system): given up on.
            m_office.disconnect(this);
            complete();
        } else if (m_sinceTerminate.hasExpired(ConversionGraceMs)) {
            signalGroup(true);
        }
        break;
    case State::Done:
        break;
    }
}

qsizetype OfficeConversion::convertedCount() const {
    return QDir(m_scratch->filePath(QStringLiteral("out"))).entryList(QDir::Files).size();
}

void OfficeConversion::stop() {
    terminate(QStringLiteral("LibreOffice converted no letter for %1 seconds and was stopped")
                  .arg(m_idleLimitMs / 1000));
}

void OfficeConversion::cancel() {
    // Only a running conversion can be cancelled. A second cancel, or one during termination, is
    // ignored.
    if (m_state != State::Running)
        return;
    m_cancelled = true;
    terminate(QStringLiteral("The conversion to %1 was cancelled").arg(m_format.name));
}

// The reason becomes the run's failure, which complete() gives to every letter not already failed.
// The first signal is the polite one, and tick() escalates it.
void OfficeConversion::terminate(const QString& reason) {
    m_runFailure = reason;
    m_state = State::Terminating;
    m_sinceTerminate.start();
    signalGroup(false);
}

void OfficeConversion::signalGroup(bool force) {
    SignalProcessGroup(m_group, force);
    // The group signal reaches what soffice started, and the child itself is signalled too while
    // it still runs.
    if (m_office.state() != QProcess::NotRunning) {
        if (force)
            m_office.kill();
        else
            m_office.terminate();
    }
}

void OfficeConversion::officeFinished() {
    // What LibreOffice left running is ended with it.
    signalGroup(true);
    m_output = (m_output + m_office.readAll()).right(OutputKept);
    // A stop or a cancel keeps its own reason, so only an unasked end looks at the exit. Exit code
    // 2 with last output line L gives "LibreOffice ended with status 2: L".
    if (m_runFailure.isEmpty()) {
        if (m_office.exitStatus() != QProcess::NormalExit) {
            m_runFailure = QStringLiteral("LibreOffice ended abnormally");
        } else if (m_office.exitCode() != 0) {
            m_runFailure =
                QStringLiteral("LibreOffice ended with status %1").arg(m_office.exitCode());
        }
        const QString why = LastOutputLine(m_output);
        if (!m_runFailure.isEmpty() && !why.isEmpty())
            m_runFailure += QStringLiteral(": ") + why;
    }
    complete();
}

void OfficeConversion::complete() {
    // Both errorOccurred and finished, or tick and officeFinished, may reach here; only the first
    // call counts.
    if (m_state == State::Done)
        return;
    m_state = State::Done;
    m_ticker.stop();
    m_group = 0;
    // Letters whose copy failed keep that reason. The others take the run's failure, or else are
    // checked and moved into place.
    for (qsizetype k = 0; k < m_letters.size(); ++k) {
        if (!m_reasons.at(k).isEmpty())
            continue;
        // A run that did not end normally may have stopped inside any letter.
        if (!m_runFailure.isEmpty()) {
            m_reasons[k] = m_runFailure;
            continue;
        }
        // m_missing tells no output at all apart from an output that exists but is incomplete;
        // both get the same reason.
        if (!m_format.whole(m_outputs.at(k))) {
            m_missing[k] = !QFile::exists(m_outputs.at(k));
            m_reasons[k] = QStringLiteral("LibreOffice could not convert %1 to %2")
                               .arg(m_letters.at(k).source, m_format.name);
            continue;
        }
        try {
            // CopyFileAtomically puts the output at the letter's target under the caller's link
            // policy, and its error becomes that letter's reason.
            CopyFileAtomically(m_outputs.at(k), m_letters.at(k).target, m_links);
        } catch (const ScvError& error) {
            m_reasons[k] = error.description();
        }
    }
    // Removing the scratch folder deletes the inputs, the outputs and any scratch profile, and
    // releasing the lock frees the kept profile for the next run.
    m_scratch.reset();
    m_profileLock.reset();
    // Told from the event loop: a caller connects after the constructor, which may end here.
    QMetaObject::invokeMethod(this, &OfficeConversion::finished, Qt::QueuedConnection);
}

} // namespace scv
