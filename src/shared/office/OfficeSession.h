#pragma once

#include "shared/office/LetterFormat.h"

#include <QObject>
#include <QQueue>
#include <QString>
#include <memory>

namespace scv {

class OfficeConversion;

// LibreOffice kept for the life of a window, for conversions a person waits for (a preview):
// requests are served one at a time in order, each bounded by OfficeConverter::idleLimitMs(),
// and whatever LibreOffice runs for them is ended with the session.
class OfficeSession : public QObject {
    Q_OBJECT
public:
    // cacheDir: the user's cache folder, which keeps LibreOffice's profile.
    explicit OfficeSession(const QString& cacheDir, QObject* parent = nullptr);
    ~OfficeSession() override;

    // Queues source (RTF, DOCX or ODT) to be written to target as format; converted(id, ...)
    // answers it. Throws ScvError when LibreOffice is not installed.
    quint64 convert(const QString& source, const QString& target, LetterFormat format);
    // Drops a request, queued or running: no converted() follows for it.
    void cancel(quint64 id);
    // Whether a request is queued or running.
    bool busy() const;

signals:
    // failure is "" when target was written whole, else why not.
    void converted(quint64 id, const QString& failure);

private:
    struct Request {
        quint64 id = 0;
        QString source;
        QString target;
        LetterFormat format = LetterFormat::Pdf;
    };
    void next();
    void finished();

    QString m_cacheDir;
    QQueue<Request> m_queue;
    quint64 m_lastId = 0;
    quint64 m_runningId = 0;
    std::unique_ptr<OfficeConversion> m_running;
};

} // namespace scv
