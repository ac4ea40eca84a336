#pragma once

#include "shared/core/SaveTarget.h"
#include "shared/merge/LetterMerge.h"
#include "shared/office/LetterFormat.h"
#include "shared/seam/Interaction.h"

#include <QString>
#include <functional>
#include <memory>

namespace scv {
class OfficeConversion;
}

namespace scv::fill {

class RunState;

// Generation of the letter and the copying of answer files: "&Generate", the save of the
// run-state database to an answer file, and auto-save.
class FnObject {
public:
    explicit FnObject(RunState& state);
    // Ends a PDF conversion still running.
    ~FnObject();
    FnObject(const FnObject&) = delete;
    FnObject& operator=(const FnObject&) = delete;

    // The auto-save dialog: its flags keep their initial value, without path-must-exist, so
    // that it accepts directories that do not exist yet.
    FileDialogRequest CDlg;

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

    // Copies the run-state database to filename while it is closed, then reopens it and puts
    // OnExecutionRst back on the step's row, also when the copy fails. Clears AnswersChanged
    // on success. Throws ScvError, also before anything is closed when filename is a file
    // the program holds open.
    void ANSSave(const QString& filename);

    // The auto-save of the current values below BaseDirectory. Returns normally also when it
    // stops early; failures of its steps are reported and the next step runs. ANSFilename
    // takes the chosen path only once the answers are saved there.
    void AutoSave();

    // The files the program holds open while a form is loaded: the form and the run-state
    // database (with their journals) and the program's lock file.
    QList<SaveTarget::OpenFile> openFiles() const;
    // Throws ScvError when answers may not be saved at target (see SaveTarget).
    void checkSaveTarget(const QString& target) const;
    void setLockFile(const QString& path) { m_lockFile = path; }

private:
    void pdfFinished(const QString& target, const std::function<void(bool)>& busy);

    RunState& m_state;
    QString m_lockFile;
    std::unique_ptr<OfficeConversion> m_pdf; // the conversion running, if any
    QString m_pdfName;                       // its format's name: "PDF", "DOCX", "ODT"
};

} // namespace scv::fill
