/*
 * Drives one preview at a time. request() writes the merged letter into a scratch folder chosen at
 * construction and asks the OfficeSession to convert it to PDF, keeping the returned id as the
 * pending request. The session's converted signal is matched against that id, so answers to
 * dropped requests are ignored. busyChanged is emitted only when the busy state actually changes,
 * and destruction cancels a conversion still pending.
 */
#include "shared/office/LetterPreview.h"

#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/office/OfficeSession.h"

#include <QDir>

namespace scv {

namespace {
const QString PreviewScratchPrefix = QStringLiteral("preview");
const QString LetterName = QStringLiteral("letter.rtf");
const QString PdfName = QStringLiteral("letter.pdf");

// Returns "" when PrivateScratchParent gives no folder below cacheDir.
QString scratchTemplate(const QString& cacheDir) {
    const QString parent = PrivateScratchParent(cacheDir);
    if (parent.isEmpty())
        return QString();
    // What killed runs left behind goes before a new folder is made beside it.
    RemoveStaleScratchDirs(parent, PreviewScratchPrefix, {LetterName, PdfName});
    return ScratchDirTemplate(parent, PreviewScratchPrefix);
}
} // namespace

LetterPreview::LetterPreview(OfficeSession& office, const QString& cacheDir, WriteLetter write,
                             QObject* parent)
    : QObject(parent), m_office(office), m_write(std::move(write)),
      m_scratch(scratchTemplate(cacheDir)) {
    connect(&m_office, &OfficeSession::converted, this, &LetterPreview::converted);
}

LetterPreview::~LetterPreview() {
    if (m_pending != 0)
        m_office.cancel(m_pending);
}

QString LetterPreview::pdfPath() const {
    return m_scratch.isValid() ? m_scratch.filePath(PdfName) : QString();
}

QString LetterPreview::failureText(const QString& reason) {
    return QStringLiteral("The preview could not be made: ") + reason;
}

void LetterPreview::request() {
    // The older request goes quietly: the window stays busy for the newer one.
    if (m_pending != 0)
        m_office.cancel(m_pending);
    // When start fails, m_pending is 0, busy turns false and failed() follows at once, with no
    // converted() answer to wait for.
    QString failure;
    m_pending = start(failure);
    const bool wasBusy = m_busy;
    m_busy = m_pending != 0;
    if (m_busy != wasBusy)
        emit busyChanged(m_busy);
    if (!failure.isEmpty())
        emit failed(failureText(failure));
}

quint64 LetterPreview::start(QString& failure) {
    if (!m_scratch.isValid()) {
        failure =
            QStringLiteral("no scratch folder in the user's cache: ") + m_scratch.errorString();
        return 0;
    }
    const QString letter = m_scratch.filePath(LetterName);
    try {
        m_write(letter);
        return m_office.convert(letter, pdfPath(), LetterFormat::Pdf);
    } catch (const ScvError& error) {
        failure = error.description();
        return 0;
    }
}

void LetterPreview::converted(quint64 id, const QString& failure) {
    // Id 0 and the ids of cancelled or replaced requests do not match m_pending and are dropped.
    if (id == 0 || id != m_pending)
        return;
    m_pending = 0;
    m_busy = false;
    emit busyChanged(false);
    if (failure.isEmpty())
        emit ready(pdfPath());
    else
        emit failed(failureText(failure));
}

} // namespace scv
