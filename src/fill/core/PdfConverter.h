#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace scv::fill {

// Letters as PDF through LibreOffice without a window: every letter of a run goes through
// one process (its start costs more than a letter), which runs on a profile of its own so
// that it neither hands the work to nor waits for a LibreOffice the user has open.
class PdfConverter {
public:
    // The program that shows a PDF on this system.
    static inline const QString Viewer = QStringLiteral("xdg-open");
    static inline const QString OfficePackage = QStringLiteral("libreoffice-writer-nogui");

    struct Letter {
        QString rtf;
        QString pdf;
    };

    // Finds soffice on the PATH; throws ScvError (53) naming the package when it is missing.
    PdfConverter();
    QString program() const { return m_program; }

    // Converts the letters and writes each PDF atomically at its place. Returns one entry per
    // letter: "" when its PDF was written, otherwise why not.
    QStringList convert(const QList<Letter>& letters) const;

    // How long one run may take before it is stopped: a minute, and ten seconds a letter.
    static int timeoutMs(qsizetype letters);

private:
    QString m_program;
};

} // namespace scv::fill
