#pragma once

#include "shared/core/AtomicFile.h"
#include "shared/office/LetterFormat.h"
#include "shared/office/OfficeConverter.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QQueue>
#include <QString>
#include <QTimer>
#include <memory>

class QLockFile;
class QTemporaryDir;

namespace scv {

class OfficeConversion;

// One headless LibreOffice kept running for the life of a window, for conversions a person
// waits for (a preview): after the first request a letter costs its own conversion, not a
// LibreOffice start. LibreOffice runs on the user's kept profile (a new one in the session's
// scratch folder when another run holds it), listens only on a pipe private to this user and
// is driven by the shipped bridge script (office-bridge.py, through Python's UNO binding).
// Requests are served one at a time in order, each bounded by OfficeConverter::idleLimitMs():
// a LibreOffice that hangs is ended with every process it started and the next request starts
// a new one. Without the bridge (no Python UNO binding) each request runs LibreOffice once,
// as OfficeConverter does, together with the requests queued behind it for the same format.
class OfficeSession : public QObject {
    Q_OBJECT
public:
    // The bridge script's file name among the shipped files (ProgramPaths::shipped).
    static inline const QString BridgeScript = QStringLiteral("office-bridge.py");
    // The interpreter with Debian's UNO binding (python3-uno).
    static inline const QString Python = QStringLiteral("/usr/bin/python3");

    // cacheDir: the user's cache folder, which keeps LibreOffice's profile. The bridge script
    // is looked for among the running program's shipped files.
    explicit OfficeSession(const QString& cacheDir, QObject* parent = nullptr);
    OfficeSession(const QString& cacheDir, const QString& bridgeScript, QObject* parent = nullptr);
    // Ends LibreOffice and every process of it.
    ~OfficeSession() override;

    // Queues source (RTF, DOCX or ODT) to be written to target as format; converted(id, ...)
    // answers it, always from the event loop, never inside this call. Throws ScvError when
    // LibreOffice is not installed.
    quint64 convert(const QString& source, const QString& target, LetterFormat format,
                    LinkPolicy links = LinkPolicy::Refuse);
    // Starts LibreOffice ahead of the first request, so that its start overlaps the caller's
    // own work. Throws ScvError when LibreOffice is not installed.
    void warmUp();
    // Converts the letters to format, each written atomically at its place, and waits for the
    // last (in an event loop of its own: for the programs without a window). One entry per
    // letter: "" when it was written, otherwise why not. When LibreOffice is stopped at the
    // limit twice in a row, the letters left are not tried. Throws ScvError when LibreOffice is
    // not installed.
    QStringList convertAll(const QList<OfficeConverter::Letter>& letters, LetterFormat format,
                           LinkPolicy links = LinkPolicy::Refuse);
    // Drops a request, queued or running: no converted() follows for it.
    void cancel(quint64 id);
    // Whether a request is queued or running.
    bool busy() const;
    // Whether a LibreOffice is kept running now, ready for the next request.
    bool officeRunning() const;

signals:
    // failure is "" when target was written whole, else why not.
    void converted(quint64 id, const QString& failure);

private:
    struct Request {
        quint64 id = 0;
        QString source;
        QString target;
        LetterFormat format = LetterFormat::Pdf;
        LinkPolicy links = LinkPolicy::Refuse;
        QString input;  // the copy LibreOffice reads
        QString output; // where LibreOffice writes
        bool dropped = false;
    };

    void next();
    bool makeScratch();
    bool prepare(Request& request);
    void send(const Request& request);
    void startBridge();
    void stopBridge();
    void bridgeAnswered();
    void bridgeEnded();
    void timedOut();
    void runOnce();
    // Puts the request's output in place unless failure says why not, and tells the caller
    // unless it was dropped.
    void deliver(const Request& request, QString failure);
    // Ends the running request as deliver() does and starts the next.
    void finish(const QString& failure);

    QString m_cacheDir;
    QString m_bridgeScript;
    QString m_program; // soffice
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<QLockFile> m_profileLock;
    QQueue<Request> m_queue;
    Request m_current; // id 0: none running
    quint64 m_lastId = 0;
    quint64 m_count = 0;
    QProcess m_bridge;
    qint64 m_group = 0;
    QByteArray m_answers;  // standard output not yet read as whole lines
    QByteArray m_messages; // the end of the bridge's standard error
    bool m_bridgeServed = false;
    bool m_oneShot = false; // the bridge cannot run here: LibreOffice once per request
    std::unique_ptr<OfficeConversion> m_once;
    QList<Request> m_riders; // the requests in m_once after m_current
    int m_timeOuts = 0;      // in a row, without an answer of the bridge between
    QTimer m_limit;
};

} // namespace scv
