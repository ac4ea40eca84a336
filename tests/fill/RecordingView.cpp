/*
 * Implements a FillView that only records: each call the core makes stores its arguments in public
 * fields, which a test reads afterwards. Most setters overwrite one field. Bar values, bar
 * colours, PDF flags, the tool windows opened and activated, and the match lists append instead,
 * so the whole sequence is kept. Only two calls hand anything back to the core. memoSelection
 * returns the selection last set by setMemoFrame or setMemoText. chooseMatch hands out the queued
 * matchChoices in order.
 */
#include "RecordingView.h"

using namespace scv::fill;

void RecordingView::setTitle(const QString& text) {
    title = text;
}

void RecordingView::setBarValue(int nValue) {
    barValues << nValue;
}

void RecordingView::setBarColour(const BarColour& colour) {
    barColours << colour;
}

void RecordingView::setAutoSaveMenu(bool visible, const QString& caption) {
    autoSaveVisible = visible;
    autoSaveCaption = caption;
}

void RecordingView::fillJumpList(const QStringList& entries) {
    jumpEntries = entries;
    // A new list drops any earlier selection: it stays -1 until selectJumpEntry picks an entry.
    jumpSelection = -1;
}

void RecordingView::selectJumpEntry(int k) {
    jumpSelection = k;
}

void RecordingView::setStepButtons(bool back, bool next) {
    backEnabled = back;
    nextEnabled = next;
}

void RecordingView::showTab(int shown) {
    tab = shown;
}

void RecordingView::setMessageFrame(const QString& caption) {
    messageCaption = caption;
}

void RecordingView::setMemoFrame(const QString& prompt, const QString& text, int mode) {
    memoPrompt = prompt;
    memoText = text;
    memoMode = mode;
    // The caret goes to the end of the text with a zero second member: for the text "abc" the
    // selection becomes {3, 0}.
    selection = MemoSelection{int(text.size()), 0};
}

void RecordingView::setMemoText(const QString& text, int caret) {
    memoText = text;
    // The given caret becomes the first member, with the second member again 0.
    selection = MemoSelection{caret, 0};
}

void RecordingView::focusMemo() {}

MemoSelection RecordingView::memoSelection() const {
    return selection;
}

void RecordingView::setListFrame(const QString& prompt, const QStringList& choices, int selected) {
    listPrompt = prompt;
    listChoices = choices;
    listSelected = selected;
}

void RecordingView::setDateFrame(const QString& prompt, const QStringList& monthNames,
                                 int shownMonth, const QString& day, const QString& year) {
    datePrompt = prompt;
    months = monthNames;
    month = shownMonth;
    dayText = day;
    yearText = year;
}

void RecordingView::setFrameInputEnabled(bool enabled) {
    frameInputEnabled = enabled;
}

// This appends rather than replaces: two calls that both open Defaults list it twice. Only
// closeToolWindows empties the list.
void RecordingView::showToolWindows(bool defaults, bool databaseSearch, bool fileInsertion) {
    using scv::fill::ToolWindow;
    if (defaults)
        toolWindows << ToolWindow::Defaults;
    if (databaseSearch)
        toolWindows << ToolWindow::DatabaseSearch;
    if (fileInsertion)
        toolWindows << ToolWindow::FileInsertion;
}

void RecordingView::activateToolWindow(scv::fill::ToolWindow window) {
    activated << window;
}

std::optional<int> RecordingView::chooseMatch(const QList<scv::fill::LookupMatch>& matches) {
    QStringList values;
    QStringList fills;
    for (const scv::fill::LookupMatch& match : matches) {
        values << match.value;
        fills << match.fills;
    }
    matchLists << values;
    matchFills << fills;
    // Each call uses up one queued choice in the order queued. Once the queue is empty every call
    // answers nothing, which counts as a cancelled choice.
    return matchChoices.isEmpty() ? std::nullopt : matchChoices.takeFirst();
}

// The cancel callback is never called.
void RecordingView::runLongWork(const std::function<void()>& work, const std::function<void()>&) {
    ++longWorks;
    work();
}

void RecordingView::closeToolWindows() {
    ++toolWindowCloses;
    toolWindows.clear();
}

void RecordingView::repaint() {}

void RecordingView::setGeneratingPdf(bool on) {
    generatingPdf << on;
}

void RecordingView::endProgram() {
    ended = true;
}
