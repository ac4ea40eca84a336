#include "shared/office/OfficeSession.h"

#include "shared/core/ScvError.h"
#include "shared/office/OfficeConverter.h"

namespace scv {

OfficeSession::OfficeSession(const QString& cacheDir, QObject* parent)
    : QObject(parent), m_cacheDir(cacheDir) {}

OfficeSession::~OfficeSession() = default;

quint64 OfficeSession::convert(const QString& source, const QString& target, LetterFormat format) {
    // Before anything is queued: without LibreOffice no request can be answered.
    OfficeConverter check;
    m_queue.enqueue({++m_lastId, source, target, format});
    if (!m_running)
        next();
    return m_lastId;
}

void OfficeSession::cancel(quint64 id) {
    m_queue.removeIf([id](const Request& request) { return request.id == id; });
    if (m_running && m_runningId == id) {
        m_running.reset();
        m_runningId = 0;
        next();
    }
}

bool OfficeSession::busy() const {
    return m_running || !m_queue.isEmpty();
}

void OfficeSession::next() {
    while (!m_running && !m_queue.isEmpty()) {
        const Request request = m_queue.dequeue();
        try {
            OfficeConverter converter(OfficeConverter::profileBelow(m_cacheDir));
            m_running = converter.start({{request.source, request.target}}, request.format);
            m_runningId = request.id;
            connect(m_running.get(), &OfficeConversion::finished, this, &OfficeSession::finished);
        } catch (const ScvError& error) {
            emit converted(request.id, error.description());
        }
    }
}

void OfficeSession::finished() {
    const QString failure = m_running->reasons().value(0);
    const quint64 id = m_runningId;
    m_running.release()->deleteLater();
    m_runningId = 0;
    emit converted(id, failure);
    next();
}

} // namespace scv
