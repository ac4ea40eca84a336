#pragma once

#include "shared/merge/LetterMerge.h"
#include "shared/office/LetterFormat.h"

#include <QString>
#include <functional>
#include <memory>

namespace scv {
class OfficeConversion;
}

namespace scv::fill {

class RunState;

// The letter: "&Generate", "Generate &PDF" and the merge the headless and bulk runs share.
// Answer files are AnswerFiles'.
class FnObject {
public:
    explicit FnObject(RunState& state);
    // Ends a PDF conversion still running.
    ~FnObject();
    FnObject(const FnObject&) = delete;
    FnObject& operator=(const FnObject&) = delete;

    // Merges, writes the user's temp.rtf and starts the word processor on it; failures
    // are reported as "Error creating generated letter: ...".
    void Generate();
    // Merges the current values into LetterText and writes it to path (LetterText + CR LF,
    // Windows-1252). Throws ScvError.
    void MergeAndWrite(const QString& path);
    // The template of the loaded form, read anew (LetterMerge::ReadTemplateFile; a Word or
    // OpenDocument one as its RTF, OfficeTemplate::rtfFor). Throws
    // ScvError.
    QString ReadTemplate() const;
    // Merges values into the template text as "&Generate" does, into LetterText, and returns
    // the letter file's bytes.
    QByteArray LetterFile(const QString& templateText, const LetterMerge::ValueLookup& lookup);
    // Merges, writes the user's temp.rtf and starts converting it to "temp.pdf" beside it,
    // without waiting: busy(true) is called once the conversion runs, and busy(false) when it
    // has ended, before its PDF is opened with the system's viewer or its failure is reported
    // as "Error creating generated letter: ...". While one runs, a second is refused with a
    // notice.
    void GeneratePdf(const std::function<void(bool)>& busy) { GenerateAs(LetterFormat::Pdf, busy); }
    // The same for any format LibreOffice makes of the letter (PDF, DOCX, ODT): "temp." and the
    // format's extension beside temp.rtf, opened with the desktop's viewer for that kind.
    void GenerateAs(LetterFormat format, const std::function<void(bool)>& busy);
    bool generatingPdf() const { return m_pdf != nullptr; }
    // Ends the conversion GeneratePdf started, if one runs; its end is then quiet: busy(false)
    // and no box, since the user asked for it.
    void CancelPdf();

private:
    void pdfFinished(const QString& target, const std::function<void(bool)>& busy);

    RunState& m_state;
    std::unique_ptr<OfficeConversion> m_pdf; // the conversion running, if any
    QString m_pdfName;                       // its format's name: "PDF", "DOCX", "ODT"
};

} // namespace scv::fill
