#include "shared/office/LetterPreview.h"

#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/office/OfficeSession.h"

#include <QDir>

namespace scv {

namespace {
const QString ScratchPrefix = QStringLiteral("preview");
const QString LetterName = QStringLiteral("letter.rtf");
const QString PdfName = QStringLiteral("letter.pdf");

QString scratchTemplate(const QString& cacheDir) {
    const QString parent = PrivateScratchParent(cacheDir);
    if (parent.isEmpty())
        return QString();
    // What killed runs left behind goes before a new folder is made beside it.
    RemoveStaleScratchDirs(parent, ScratchPrefix, {LetterName, PdfName});
    return ScratchDirTemplate(parent, ScratchPrefix);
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
    if (m_pending != 0) {
        m_office.cancel(m_pending);
        setPending(0);
    }
    if (!m_scratch.isValid()) {
        emit failed(failureText(QStringLiteral("no scratch folder in the user's cache: ") +
                                m_scratch.errorString()));
        return;
    }
    const QString letter = m_scratch.filePath(LetterName);
    try {
        m_write(letter);
        setPending(m_office.convert(letter, pdfPath(), LetterFormat::Pdf));
    } catch (const ScvError& error) {
        emit failed(failureText(error.description()));
    }
}

void LetterPreview::converted(quint64 id, const QString& failure) {
    if (id == 0 || id != m_pending)
        return;
    setPending(0);
    if (failure.isEmpty())
        emit ready(pdfPath());
    else
        emit failed(failureText(failure));
}

void LetterPreview::setPending(quint64 id) {
    const bool was = busy();
    m_pending = id;
    if (busy() != was)
        emit busyChanged(busy());
}

} // namespace scv
