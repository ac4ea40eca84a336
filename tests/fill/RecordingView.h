#pragma once

#include "fill/core/FillView.h"

#include <QList>

// A FillView that keeps what the core showed, for tests.
class RecordingView : public scv::fill::FillView {
public:
    void setTitle(const QString& title) override;
    void setBarValue(int nValue) override;
    void setBarColour(const scv::fill::BarColour& colour) override;
    void setAutoSaveMenu(bool visible, const QString& caption) override;
    void fillJumpList(const QStringList& entries) override;
    void selectJumpEntry(int k) override;
    void setStepButtons(bool backEnabled, bool nextEnabled) override;
    void showTab(int tab) override;
    void setMessageFrame(const QString& caption) override;
    void setMemoFrame(const QString& prompt, const QString& text, int mode) override;
    void setMemoText(const QString& text, int caret) override;
    void focusMemo() override;
    scv::fill::MemoSelection memoSelection() const override;
    void setListFrame(const QString& prompt, const QStringList& choices, int selected) override;
    void setDateFrame(const QString& prompt, const QStringList& months, int month,
                      const QString& dayText, const QString& yearText) override;
    void setFrameInputEnabled(bool enabled) override;
    void showToolWindows(bool defaults, bool databaseSearch, bool fileInsertion) override;
    void activateToolWindow(scv::fill::ToolWindow window) override;
    // Records the matches and answers with the next queued choice (nothing: cancelled).
    std::optional<int> chooseMatch(const QList<scv::fill::LookupMatch>& matches) override;
    // Runs work at once: nobody can press Escape.
    void runLongWork(const std::function<void()>& work,
                     const std::function<void()>& cancel) override;
    void closeToolWindows() override;
    void repaint() override;
    void setGeneratingPdf(bool on) override;
    void endProgram() override;

    QString title;
    QList<bool> generatingPdf; // each setGeneratingPdf
    QList<int> barValues;
    QList<scv::fill::BarColour> barColours;
    bool autoSaveVisible = false;
    QString autoSaveCaption;
    QStringList jumpEntries;
    int jumpSelection = -1;
    bool backEnabled = false;
    bool nextEnabled = false;
    int tab = -1;
    QString messageCaption;
    QString memoPrompt;
    QString memoText;
    int memoMode = -1;
    scv::fill::MemoSelection selection;
    QString listPrompt;
    QStringList listChoices;
    int listSelected = -1;
    QString datePrompt;
    int month = -1;
    QStringList months;
    QString dayText;
    QString yearText;
    bool frameInputEnabled = true;
    int toolWindowCloses = 0;
    int longWorks = 0; // runLongWork calls
    // The tool windows open: those shown since the last close.
    QList<scv::fill::ToolWindow> toolWindows;
    QList<scv::fill::ToolWindow> activated;
    QList<QStringList> matchLists; // the values offered, in the order given
    QList<QStringList> matchFills; // what each would fill in beside its value
    QList<std::optional<int>> matchChoices;
    bool ended = false;
};
