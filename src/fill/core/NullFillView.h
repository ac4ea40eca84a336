#pragma once

#include "fill/core/FillView.h"

namespace scv::fill {

// A view without a window, for the headless command: it shows nothing and remembers only
// what the core asks back (the memo selection) and whether the program should end.
class NullFillView : public FillView {
public:
    void setTitle(const QString& title) override;
    void setBarValue(int nValue) override;
    void setBarColour(const BarColour& colour) override;
    void setAutoSaveMenu(bool visible, const QString& caption) override;
    void fillJumpList(const QStringList& entries) override;
    void selectJumpEntry(int k) override;
    void setStepButtons(bool backEnabled, bool nextEnabled) override;
    void showTab(int tab) override;
    void setMessageFrame(const QString& caption) override;
    void setMemoFrame(const QString& prompt, const QString& text, int mode) override;
    void setMemoText(const QString& text, int caret) override;
    void focusMemo() override;
    MemoSelection memoSelection() const override;
    void setListFrame(const QString& prompt, const QStringList& choices, int selected) override;
    void setDateFrame(const QString& prompt, const QStringList& months, int month,
                      const QString& dayText, const QString& yearText) override;
    void setFrameInputEnabled(bool enabled) override;
    void showToolWindows(bool defaults, bool databaseSearch, bool fileInsertion) override;
    void activateToolWindow(ToolWindow window) override;
    std::optional<int> chooseMatch(const QList<LookupMatch>& matches) override;
    // Runs work at once: nobody can press Escape.
    void runLongWork(const std::function<void()>& work,
                     const std::function<void()>& cancel) override;
    void closeToolWindows() override;
    void repaint() override;
    void setGeneratingPdf(bool on) override;
    void endProgram() override;

    bool endRequested() const { return m_endRequested; }

private:
    int m_caret = 0;
    bool m_endRequested = false;
};

} // namespace scv::fill
