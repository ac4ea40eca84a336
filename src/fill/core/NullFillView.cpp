/*
 * A fill view that shows nothing, for runs without a window. Most calls are ignored, and the memo
 * caret is tracked so memoSelection reports an empty selection at it. Match choices come back as
 * cancelled, long work runs at once on the caller's thread, and endProgram only records the
 * request.
 */
#include "fill/core/NullFillView.h"

namespace scv::fill {

void NullFillView::setTitle(const QString&) {}
void NullFillView::setBarValue(int) {}
void NullFillView::setBarColour(const BarColour&) {}
void NullFillView::setAutoSaveMenu(bool, const QString&) {}
void NullFillView::fillJumpList(const QStringList&) {}
void NullFillView::selectJumpEntry(int) {}
void NullFillView::setStepButtons(bool, bool) {}
void NullFillView::showTab(int) {}
void NullFillView::setMessageFrame(const QString&) {}

void NullFillView::setMemoFrame(const QString&, const QString& text, int) {
    // The caret is put at the end of the text, so an insert by MemoObject::GetData appends to it.
    m_caret = int(text.size());
}

void NullFillView::setMemoText(const QString&, int caret) {
    m_caret = caret;
}

void NullFillView::focusMemo() {}

MemoSelection NullFillView::memoSelection() const {
    return MemoSelection{m_caret, 0};
}

void NullFillView::setListFrame(const QString&, const QStringList&, int) {}
void NullFillView::setDateFrame(const QString&, const QStringList&, int, const QString&,
                                const QString&) {}
void NullFillView::setFrameInputEnabled(bool) {}

void NullFillView::showToolWindows(bool, bool, bool) {}
void NullFillView::activateToolWindow(ToolWindow) {}
std::optional<int> NullFillView::chooseMatch(const QList<LookupMatch>&) {
    // Nobody to ask: as if the choice were cancelled.
    return std::nullopt;
}

void NullFillView::runLongWork(const std::function<void()>& work, const std::function<void()>&) {
    // The work runs synchronously here; the second function is never called.
    work();
}

void NullFillView::closeToolWindows() {}
void NullFillView::repaint() {}

void NullFillView::setGeneratingPdf(bool) {}

// Only records the request; nothing is closed here.
void NullFillView::endProgram() {
    m_endRequested = true;
}

} // namespace scv::fill
