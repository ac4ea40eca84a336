#pragma once

#include "fill/core/AnswerFiles.h"
#include "fill/core/DateObject.h"
#include "fill/core/FillView.h"
#include "fill/core/FnObject.h"
#include "fill/core/ListObject.h"
#include "fill/core/MemoObject.h"
#include "fill/core/MessageObject.h"
#include "fill/core/RunState.h"
#include "fill/core/StepEngine.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace scv {
class LetterPreview;
class OfficeSession;
class SingleInstance;
} // namespace scv

namespace scv::fill {

// The fill-in program without its window: the state, loading a template definition file,
// the menu commands, the step engine and the frames, start-up and shutdown. The window
// forwards its events to the operations below; the core drives the window through FillView.
class FillController {
public:
    FillController(FillView& view, const ProgramPaths& paths);
    ~FillController();
    FillController(const FillController&) = delete;
    FillController& operator=(const FillController&) = delete;

    RunState State;
    MessageObject Message;
    MemoObject Memo;
    ListObject List;
    DateObject Date;
    FnObject Fn;
    StepEngine Steps;
    AnswerFiles Answers;

    // --- Start-up and shutdown -------------------------------------------------------------
    // Before the window is shown: the single-instance check and the user settings. False when
    // the program must end at once (nothing is written then).
    bool startUp();
    // After the window is shown: the command line (arguments without the program name).
    // When the program must end, endRequested() is true and the view was asked to end it.
    void ProcessCommandLine(const QStringList& arguments);
    // The window is asked to close: QueryChange; false when the user cancelled.
    bool queryClose();
    // The window closes: CloseDatabases, then the geometry of State.Settings is written over
    // the texts as they are in settings.txt at this moment.
    void shutDown();
    bool endRequested() const { return m_endRequested; }

    // --- Menu commands -----------------------------------------------------------------
    void NewCode();
    void OpenCode();
    void SaveCode();
    void SaveAsCode();
    void AutoSaveCode();
    void GenerateCode();
    // "Generate &PDF": the letter as temp.pdf beside temp.rtf, opened in the system's viewer.
    // Returns while LibreOffice converts; the view shows the run (setGeneratingPdf).
    void GeneratePdfCode();
    // "Generate &DOCX", "Generate OD&T": the same for a Word or OpenDocument letter.
    void GenerateAsCode(LetterFormat format);
    void CancelPdfCode();
    // The letter as it prints, from the answers so far, merged as "&Generate" merges it
    // into a scratch RTF of its own (temp.rtf stays the user's letter) and made a PDF by the
    // program's LibreOffice. Made on first use.
    LetterPreview& Preview();
    void LFCode();
    void LFStartupCode();
    void QueryChange();
    bool ChangeCancelled() const { return m_changeCancelled; }
    void UpdateTitle();

    // --- Step buttons and jump list (record-store failures reported as plain errors) ------
    void cmdNext_Click();
    void cmdBack_Click();
    void cbxJumplist_Click(int index);

    // --- Loading --------------------------------------------------------------------
    void OpenTDF(const QString& path); // throws ProgramEnd after its message
    void LoadTDF();                    // throws ProgramEnd, ScvError
    void CheckTablesNotEmpty();
    void CloseDatabases();

    // --- Progress bar -------------------------------------------------------------------
    int GetBarValue() const { return m_barValue; }
    void SetBarValue(int nValue);
    void AdvanceLoadProgress();

    static const BarColour LoadingColour; // navy 0, 0, 128
    static const BarColour LoadedColour;  // green 0, 128, 0

private:
    void requestEnd();

    FillView& m_view;
    int m_barValue = 0;
    bool m_changeCancelled = false;
    bool m_endRequested = false;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<OfficeSession> m_office;
    std::unique_ptr<LetterPreview> m_preview;
};

} // namespace scv::fill
