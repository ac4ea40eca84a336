#pragma once

#include "shared/core/AtomicFile.h"

#include <QString>
#include <QStringList>

namespace scv::fill {

// Several PDFs into one, in the order given, each starting on a new page, through poppler's
// pdfunite: a maintained tool does the PDF work, nothing here writes PDF.
class PdfCombiner {
public:
    static inline const QString Package = QStringLiteral("poppler-utils");
    // Seconds pdfunite may take before it is stopped, instead of the default limit.
    static inline const char* const TimeLimitVariable = "SCVFILL_COMBINE_SECONDS";

    // Finds pdfunite on the PATH; throws ScvError (53) naming the package when it is missing.
    PdfCombiner();

    // Writes the PDFs as one to target, atomically; a link at target is refused with
    // LinkPolicy::Refuse. Throws ScvError saying why nothing was written.
    void combine(const QStringList& pdfs, const QString& target, LinkPolicy links) const;

private:
    QString m_program;
};

} // namespace scv::fill
