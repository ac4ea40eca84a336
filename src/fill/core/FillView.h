#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace scv::fill {

// A colour of the progress bar's filled part.
struct BarColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const BarColour&) const = default;
};

// One record a look-up found, as the choice among several shows it: the searched field's
// value, and beside it what choosing the record fills in ("Town: Bath"), so that records with
// the same value can be told apart.
struct LookupMatch {
    QString value;
    QString fills; // empty when the choice fills in nothing but the value itself
    bool operator==(const LookupMatch&) const = default;
};

// The memo step's tool windows, in the order they stack beside the main window.
enum class ToolWindow { Defaults, DatabaseSearch, FileInsertion };

// The selection of the memo text box, in characters of its text (line breaks as CR LF).
struct MemoSelection {
    int start = 0;
    int length = 0;
};

// Everything the fill-in core asks of the main window. The core holds the state of every
// control it drives and pushes it here; the window forwards the user's actions to the core's
// event operations.
//
// A window sets its controls from these calls with the controls' own signals blocked: the
// core raises the event that a change made in code would raise (the jump list's click, a
// list's click, a text's change) itself, once, after the call.
class FillView {
public:
    virtual ~FillView() = default;

    virtual void setTitle(const QString& title) = 0;
    // The filled part of the bar is nValue percent of the whole bar, at most all of it.
    virtual void setBarValue(int nValue) = 0;
    virtual void setBarColour(const BarColour& colour) = 0;
    // Shows or hides the "A&uto Save" menu with its one item, captioned caption.
    virtual void setAutoSaveMenu(bool visible, const QString& caption) = 0;

    // The jump list: replaces every entry; selects entry k (-1 none).
    virtual void fillJumpList(const QStringList& entries) = 0;
    virtual void selectJumpEntry(int k) = 0;
    virtual void setStepButtons(bool backEnabled, bool nextEnabled) = 0;

    // Brings tab 0 "Message", 1 "Memo", 2 "List" or 3 "Date" forward and gives the focus to
    // its input (the memo text, the choices list, the month list).
    virtual void showTab(int tab) = 0;

    virtual void setMessageFrame(const QString& caption) = 0;
    // mode 0 inserts tool text at the caret, non-zero overwrites the memo.
    virtual void setMemoFrame(const QString& prompt, const QString& text, int mode) = 0;
    // A new memo text with the caret at caret and nothing selected.
    virtual void setMemoText(const QString& text, int caret) = 0;
    virtual void focusMemo() = 0;
    virtual MemoSelection memoSelection() const = 0;
    // choices are in the order to show (already sorted); selected -1 selects none.
    virtual void setListFrame(const QString& prompt, const QStringList& choices, int selected) = 0;
    virtual void setDateFrame(const QString& prompt, const QStringList& months, int month,
                              const QString& dayText, const QString& yearText) = 0;
    // Whether the inputs of the memo, list and date frames take the user's input. Off after a
    // step for which no frame could be set up: the frame left on show has no row to store
    // into, so it must not take typing that would be lost.
    virtual void setFrameInputEnabled(bool enabled) = 0;

    // Opens the memo step's tool windows that are asked for, each showing what its logic in
    // MemoObject holds, in a column along the main window's right edge from its top, in the
    // order Defaults, Database Search, File Insertion.
    virtual void showToolWindows(bool defaults, bool databaseSearch, bool fileInsertion) = 0;
    // Alt+D, Alt+A, Alt+G in the memo: gives the tool window the focus and, for Database
    // Search and File Insertion, presses its button. Nothing when that window is not open.
    virtual void activateToolWindow(ToolWindow window) = 0;
    // The look-up found several records: the user picks one of them (given in the order
    // found) from a list sorted by their values. The position in matches of the record chosen,
    // or nothing when the user cancelled.
    virtual std::optional<int> chooseMatch(const QList<LookupMatch>& matches) = 0;

    // Runs work, which may wait long (a search on a server), and returns when it has ended;
    // what work throws comes out here. A window stays alive meanwhile: it shows that it is
    // busy, takes no other input, and Escape calls cancel (on the window's thread, while work
    // goes on). work touches nothing of the window or the run state.
    virtual void runLongWork(const std::function<void()>& work,
                             const std::function<void()>& cancel) = 0;

    // Closes the memo tool windows (Defaults, File Insertion, Database Search) if open.
    virtual void closeToolWindows() = 0;
    // Paints the whole window at once (during loading, when no event is processed).
    virtual void repaint() = 0;
    // A PDF of the letter is being made (on) or done (off): the window stays usable, shows that
    // it is busy and offers no second "Generate &PDF" meanwhile.
    virtual void setGeneratingPdf(bool on) = 0;
    // The program ends at once: no window is closed and no settings are written.
    virtual void endProgram() = 0;
};

} // namespace scv::fill
