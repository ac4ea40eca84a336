/*
 * Requests from convert() wait in m_queue, and next() takes them one at a time into m_current.
 * prepare() copies each source into the session's scratch folder, and send() writes it as one JSON
 * line to the bridge process, whose one-line answers per id are read by bridgeAnswered(). A
 * single-shot timer bounds each request; timedOut() and bridgeEnded() stop or lose the bridge and
 * finish the request with a reason. When the bridge ends before serving any request, m_oneShot
 * hands this and later requests to runOnce(), which batches them into an OfficeConversion. Every
 * path ends in deliver(), which checks the output, copies it to the target, removes both copies
 * and emits converted() unless the request was dropped.
 */
#include "shared/office/OfficeSession.h"

#include "shared/core/ProgramPaths.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/office/OfficeConverter.h"
#include "shared/office/OfficeProcess.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <utility>

namespace scv {

namespace {

const QString SessionScratchPrefix = QStringLiteral("scvoffice");
// How long the bridge gets to end LibreOffice on its own when the session ends.
constexpr int BridgeGraceMs = 3000;
// The end of the bridge's messages kept, for the last line.
constexpr qsizetype MessagesKept = 4096;

// LibreOffice's export filter for each format.
QString filterFor(LetterFormat format) {
    switch (format) {
    case LetterFormat::Rtf:
        return QStringLiteral("Rich Text Format");
    case LetterFormat::Pdf:
        return QStringLiteral("writer_pdf_Export");
    case LetterFormat::Docx:
        return QStringLiteral("MS Word 2007 XML");
    case LetterFormat::Odt:
        return QStringLiteral("writer8");
    }
    // Reached only with a value outside the four enumerators; the bridge is then sent an empty
    // filter.
    return QString();
}

} // namespace

// Delegates with the bridge script taken from the running program's shipped files.
OfficeSession::OfficeSession(const QString& cacheDir, QObject* parent)
    : OfficeSession(cacheDir, ProgramPaths::forThisProgram().shipped(BridgeScript), parent) {}

OfficeSession::OfficeSession(const QString& cacheDir, const QString& bridgeScript, QObject* parent)
    : QObject(parent), m_cacheDir(cacheDir), m_bridgeScript(bridgeScript) {
    // Each send() restarts this timer, so it measures a single request, not the whole session.
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &OfficeSession::timedOut);
    // Separate channels keep the bridge's messages out of the JSON answers on standard output.
    m_bridge.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&m_bridge, &QProcess::readyReadStandardOutput, this, &OfficeSession::bridgeAnswered);
    connect(&m_bridge, &QProcess::readyReadStandardError, this, [this] {
        // Keeps only the last 4096 bytes: with 4000 kept and 200 arriving, the oldest 104 are
        // dropped.
        m_messages = (m_messages + m_bridge.readAllStandardError()).right(MessagesKept);
    });
    connect(&m_bridge, &QProcess::finished, this, &OfficeSession::bridgeEnded);
    // QProcess emits no finished() when the start fails, so bridgeEnded() is called here; the
    // current request then switches to one-shot runs instead of waiting for the limit.
    connect(&m_bridge, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            bridgeEnded();
    });
}

// The one-shot run is ended first, then the bridge; stopBridge() blocks the bridge's signals, so
// no converted() is emitted from here.
OfficeSession::~OfficeSession() {
    m_once.reset();
    stopBridge();
}

quint64 OfficeSession::convert(const QString& source, const QString& target, LetterFormat format,
                               LinkPolicy links) {
    // Looked up once per session; later calls reuse it.
    if (m_program.isEmpty())
        m_program = OfficeConverter().program(); // throws, naming the package, when missing
    Request request;
    // Pre-increment makes the first id 1, so 0 keeps meaning no request.
    request.id = ++m_lastId;
    request.source = source;
    request.target = target;
    request.format = format;
    request.links = links;
    m_queue.enqueue(request);
    // Queued, so converted() is never emitted inside this call, even when prepare() fails at once.
    // Extra queued calls do nothing, since next() checks m_current first.
    if (m_current.id == 0)
        QMetaObject::invokeMethod(this, &OfficeSession::next, Qt::QueuedConnection);
    return request.id;
}

void OfficeSession::warmUp() {
    if (m_program.isEmpty())
        m_program = OfficeConverter().program(); // throws, naming the package, when missing
    // No bridge is started once one-shot runs are chosen; the scratch folder comes first because
    // startBridge() may put a profile in it.
    if (!m_oneShot && m_bridge.state() == QProcess::NotRunning && makeScratch())
        startBridge();
}

QStringList OfficeSession::convertAll(const QList<OfficeConverter::Letter>& letters,
                                      LetterFormat format, LinkPolicy links) {
    // Preset to empty strings, so a letter whose answer is "" needs no write.
    QStringList reasons(letters.size());
    QHash<quint64, qsizetype> waiting;
    for (qsizetype k = 0; k < letters.size(); ++k)
        waiting.insert(convert(letters.at(k).source, letters.at(k).target, format, links), k);
    if (waiting.isEmpty())
        return reasons;
    QEventLoop loop;
    const QMetaObject::Connection answers =
        connect(this, &OfficeSession::converted, &loop, [&](quint64 id, const QString& failure) {
            const auto k = waiting.constFind(id);
            if (k == waiting.constEnd())
                return;
            reasons[k.value()] = failure;
            waiting.erase(k);
            // m_timeOuts is raised before timedOut() emits converted(), so the second time-out in
            // a row is already counted here; any answer of the bridge resets it.
            if (m_timeOuts >= 2) {
                // A LibreOffice that hangs again as soon as it is started anew would cost the
                // limit for every letter left.
                const QHash<quint64, qsizetype> left = std::exchange(waiting, {});
                for (auto it = left.cbegin(); it != left.cend(); ++it) {
                    reasons[it.value()] =
                        QStringLiteral("LibreOffice converted no letter for %1 seconds and was "
                                       "stopped")
                            .arg(OfficeConverter::idleLimitMs() / 1000);
                    // Removes the request from the queue or drops it if running, so no further
                    // answer arrives for it.
                    cancel(it.key());
                }
            }
            if (waiting.isEmpty())
                loop.quit();
        });
    loop.exec();
    disconnect(answers);
    return reasons;
}

void OfficeSession::cancel(quint64 id) {
    // Removing from the queue comes first; a queued request never gets an answer after this.
    m_queue.removeIf([id](const Request& request) { return request.id == id; });
    // Id 0 would match the empty m_current, so it stops here.
    if (id == 0)
        return;
    if (m_once) {
        for (Request& rider : m_riders) {
            if (rider.id == id)
                rider.dropped = true;
        }
        if (m_current.id == id)
            m_current.dropped = true;
        // A one-shot run goes on while any of its requests is still wanted; deliver() then skips
        // the dropped ones.
        if (!m_current.dropped || std::any_of(m_riders.cbegin(), m_riders.cend(),
                                              [](const Request& rider) { return !rider.dropped; }))
            return;
        // A LibreOffice started for these requests alone is of no further use.
        m_once.reset();
        m_riders.clear();
        m_current = Request();
        next();
        return;
    }
    if (m_current.id != id)
        return;
    // The kept LibreOffice finishes the letter it has begun; its answer is then dropped.
    m_current.dropped = true;
}

bool OfficeSession::busy() const {
    return m_current.id != 0 || !m_queue.isEmpty();
}

// A bridge that has started but not yet answered once is not counted, since it may still turn out
// unable to serve.
bool OfficeSession::officeRunning() const {
    return m_bridge.state() == QProcess::Running && m_bridgeServed;
}

void OfficeSession::next() {
    while (m_current.id == 0 && !m_queue.isEmpty()) {
        Request request = m_queue.dequeue();
        // A request prepare() refused has already been answered; the loop goes on with the next.
        if (!prepare(request))
            continue;
        m_current = request;
        if (m_oneShot) {
            runOnce();
            return;
        }
        if (m_bridge.state() == QProcess::NotRunning)
            startBridge();
        send(request);
        return;
    }
}

// Made once and kept for the session, below the private scratch parent or else the system temp
// folder; on failure it is reset so a later request tries again.
bool OfficeSession::makeScratch() {
    if (!m_scratch) {
        const QString parent = PrivateScratchParent(m_cacheDir);
        m_scratch = std::make_unique<QTemporaryDir>(
            ScratchDirTemplate(parent.isEmpty() ? QDir::tempPath() : parent, SessionScratchPrefix));
        if (!m_scratch->isValid())
            m_scratch.reset();
    }
    return m_scratch != nullptr;
}

bool OfficeSession::prepare(Request& request) {
    if (!makeScratch()) {
        emit converted(request.id,
                       QStringLiteral("Cannot make a temporary folder for LibreOffice"));
        return false;
    }
    // LibreOffice tells a document's kind by its extension first; the copy also keeps the
    // user's file out of LibreOffice's reach.
    const std::optional<LetterFormat> kind =
        LetterFormats::named(QFileInfo(request.source).suffix());
    // The session-wide counter makes each pair of copies unique: the third request prepared gets
    // names starting with 3-in. and 3-out.
    const QString base = QString::number(++m_count);
    request.input = m_scratch->filePath(
        base + QStringLiteral("-in.") +
        LetterFormats::name(kind && *kind != LetterFormat::Pdf ? *kind : LetterFormat::Rtf));
    request.output =
        m_scratch->filePath(base + QStringLiteral("-out.") + LetterFormats::name(request.format));
    QFile source(request.source);
    if (!source.copy(request.input)) {
        emit converted(
            request.id,
            QStringLiteral("Cannot read %1: %2").arg(request.source, source.errorString()));
        return false;
    }
    return true;
}

// Callers make the scratch folder first, as the fallback profile lives in it.
void OfficeSession::startBridge() {
    QString profile = OfficeConverter::profileBelow(m_cacheDir);
    m_profileLock = LockKeptProfile(profile);
    if (!m_profileLock)
        profile = m_scratch->filePath(QStringLiteral("profile"));
    // The pipe's name cannot be guessed, and only this user may connect to it (the bridge
    // makes it private).
    const QString pipe = QStringLiteral("scvoffice-") + QUuid::createUuid().toString(QUuid::Id128);
    // Leftovers of an earlier bridge are cleared so they are not read as this one's answers or
    // reasons.
    m_answers.clear();
    m_messages.clear();
    m_bridgeServed = false;
    RunInOwnSession(m_bridge);
    m_bridge.start(Python, {m_bridgeScript, m_program,
                            QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded), pipe});
    // The bridge leads its own group, so its id is the group's; a failed start gives 0, which
    // SignalProcessGroup ignores.
    m_group = m_bridge.processId();
}

void OfficeSession::send(const Request& request) {
    QJsonObject line;
    line.insert(QStringLiteral("id"), QString::number(request.id));
    line.insert(QStringLiteral("source"), request.input);
    line.insert(QStringLiteral("target"), request.output);
    line.insert(QStringLiteral("filter"), filterFor(request.format));
    // Compact JSON holds no newline, so the newline marks the request's end.
    m_bridge.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    // Restarted per request: the limit counts from the moment this letter was sent.
    m_limit.start(OfficeConverter::idleLimitMs());
}

void OfficeSession::bridgeAnswered() {
    m_answers += m_bridge.readAllStandardOutput();
    qsizetype end = 0;
    // Only whole lines are parsed; a partial line stays in m_answers for the next read.
    while ((end = m_answers.indexOf('\n')) >= 0) {
        const QJsonObject answer = QJsonDocument::fromJson(m_answers.left(end)).object();
        m_answers.remove(0, end + 1);
        // A line that is not JSON gives an empty object whose id matches nothing, so it is skipped
        // like answers for no running request.
        if (m_current.id == 0 ||
            answer.value(QStringLiteral("id")).toString() != QString::number(m_current.id))
            continue;
        m_bridgeServed = true;
        m_timeOuts = 0;
        m_limit.stop();
        const QString error = answer.value(QStringLiteral("error")).toString();
        // An empty error still goes through deliver(), which checks that the output is whole.
        finish(error.isEmpty() ? QString()
                               : QStringLiteral("LibreOffice could not convert %1 to %2: %3")
                                     .arg(m_current.source,
                                          LetterFormats::name(m_current.format).toUpper(), error));
    }
}

void OfficeSession::bridgeEnded() {
    m_messages = (m_messages + m_bridge.readAllStandardError()).right(MessagesKept);
    // LibreOffice may outlive the bridge, so its whole group is ended, and the profile is freed
    // for other runs.
    SignalProcessGroup(m_group, true);
    m_group = 0;
    m_profileLock.reset();
    // With no request running, the next request simply starts a new bridge.
    if (m_current.id == 0)
        return;
    m_limit.stop();
    if (!m_bridgeServed) {
        // The bridge could not serve even one request (no Python or no UNO binding, say):
        // LibreOffice runs once per request from now on.
        m_oneShot = true;
        runOnce();
        return;
    }
    const QString why = LastOutputLine(m_messages);
    finish(QStringLiteral("LibreOffice ended while converting %1%2")
               .arg(m_current.source, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
}

// Counts time-outs in a row for convertAll(); stopping the bridge ends the hung LibreOffice, so
// next() starts a new one for the following request.
void OfficeSession::timedOut() {
    if (m_current.id == 0)
        return;
    const QString source = m_current.source;
    ++m_timeOuts;
    stopBridge();
    finish(QStringLiteral("LibreOffice did not convert %1 within %2 seconds and was stopped")
               .arg(source)
               .arg(OfficeConverter::idleLimitMs() / 1000));
}

void OfficeSession::stopBridge() {
    // Its end is ours, not a failure of the request running.
    const QSignalBlocker quiet(m_bridge);
    if (m_bridge.state() != QProcess::NotRunning) {
        // The end of its input asks the bridge to end LibreOffice cleanly.
        m_bridge.closeWriteChannel();
        // Blocks the caller for up to 3 seconds here and 3 more after the kill.
        if (!m_bridge.waitForFinished(BridgeGraceMs)) {
            SignalProcessGroup(m_group, true);
            m_bridge.kill();
            m_bridge.waitForFinished(BridgeGraceMs);
        }
    }
    // Whatever LibreOffice left running is ended with it.
    SignalProcessGroup(m_group, true);
    m_group = 0;
    m_profileLock.reset();
}

void OfficeSession::runOnce() {
    // Every run costs a LibreOffice start: the requests queued behind for the same format go
    // with this one.
    QList<OfficeConverter::Letter> letters{{m_current.input, m_current.output}};
    // Only the requests at the head of the queue with the same format join; the first one of
    // another format ends the batch.
    while (!m_queue.isEmpty() && m_queue.head().format == m_current.format) {
        Request rider = m_queue.dequeue();
        // A rider that cannot be prepared has already been answered and is left out.
        if (prepare(rider)) {
            letters.append({rider.input, rider.output});
            m_riders.append(rider);
        }
    }
    const auto end = [this](const QStringList& reasons) {
        // State is cleared before any delivery, so next() can start another run.
        const Request current = std::exchange(m_current, Request());
        const QList<Request> riders = std::exchange(m_riders, {});
        // Messages name the caller's file, not the copy LibreOffice read.
        const auto reason = [&reasons](qsizetype k, const Request& request) {
            // Entry 0 belongs to m_current and entry k+1 to rider k, matching the order of
            // letters.
            return QString(reasons.value(k)).replace(request.input, request.source);
        };
        deliver(current, reason(0, current));
        for (qsizetype k = 0; k < riders.size(); ++k)
            deliver(riders.at(k), reason(k + 1, riders.at(k)));
        next();
    };
    try {
        const OfficeConverter converter(OfficeConverter::profileBelow(m_cacheDir));
        // LibreOffice writes only into the scratch folder; each request's own link policy applies
        // when deliver() copies to its target.
        m_once = converter.start(letters, m_current.format, LinkPolicy::Follow);
    } catch (const ScvError& error) {
        // A failed start, such as no scratch folder, answers every letter of the batch with the
        // same reason.
        end(QStringList(letters.size(), error.description()));
        return;
    }
    connect(m_once.get(), &OfficeConversion::finished, this, [this, end] {
        const QStringList reasons = m_once->reasons();
        // release() leaves m_once empty before end() calls next(), which may set a new run;
        // deleteLater() avoids destroying the conversion inside its own finished() signal.
        m_once.release()->deleteLater();
        end(reasons);
    });
}

void OfficeSession::finish(const QString& failure) {
    // m_current is cleared before delivery, so next() sees no request running.
    deliver(std::exchange(m_current, Request()), failure);
    next();
}

void OfficeSession::deliver(const Request& request, QString failure) {
    // An answer without error still fails when the output is not whole for its format.
    if (failure.isEmpty() && !LetterFormats::isWhole(request.format, request.output))
        failure = QStringLiteral("LibreOffice could not convert %1 to %2")
                      .arg(request.source, LetterFormats::name(request.format).toUpper());
    // A dropped request's output is never copied, but its copies are still removed below.
    if (failure.isEmpty() && !request.dropped) {
        try {
            CopyFileAtomically(request.output, request.target, request.links);
        } catch (const ScvError& error) {
            // A failed copy to the target becomes the request's failure instead of escaping the
            // event loop.
            failure = error.description();
        }
    }
    QFile::remove(request.input);
    QFile::remove(request.output);
    if (!request.dropped)
        emit converted(request.id, failure);
}

} // namespace scv
