#pragma once

#include "fill/core/DatabaseSearch.h"
#include "fill/core/DefaultChoices.h"
#include "fill/core/FileInsertion.h"

#include <QString>

namespace scv {
class Recordset;
struct KeyDown;
} // namespace scv

namespace scv::fill {

class FillView;
class RunState;

// The memo frame (tab 1) of the kinds "Memo Insert" and "Memo Overwrite".
class MemoObject {
public:
    MemoObject(RunState& state, FillView& view);

    static constexpr int InsertMode = 0;
    static constexpr int OverwriteMode = 1;

    void ShowMemoFrame(const QString& message, Recordset& declarations, int mode);
    // Places and shows the tool windows for which the flags are set.
    void Startup();

    // The memo's text changed (by the user or by the core): stores it.
    void tbxData_Change(const QString& text);
    void cmdClear_Click();
    // How the memo tools put text into the memo: overwrite replaces the whole text; insert
    // puts data right after the selection, which stays in the text.
    void GetData(const QString& data);
    // A key-down in the memo, before the box handles it: the first hot key of the settings
    // that matches inserts its text, then the tool-window keys. True when the key was handled
    // (swallowed): the box does nothing more with it.
    bool tbxData_KeyDown(const KeyDown& key);
    // Alt+A, Alt+G, Alt+D: the tool windows; those keys are swallowed (true) whether or not
    // the window is open.
    bool HandleToolKeys(const KeyDown& key);

    // The logic of the tool windows.
    DefaultChoices Defaults;
    FileInsertion Files;
    DatabaseSearch Search;

    const QString& lblMessage() const { return m_lblMessage; }
    const QString& tbxData() const { return m_text; }
    int Mode() const { return m_mode; }
    bool HasDefaultChoices() const { return m_hasDefaultChoices; }
    bool HasDatabaseSearch() const { return m_hasDatabaseSearch; }
    bool HasFileInsertion() const { return m_hasFileInsertion; }

private:
    RunState& m_state;
    FillView& m_view;
    QString m_lblMessage;
    QString m_text;
    int m_mode = InsertMode;
    bool m_hasDefaultChoices = false;
    bool m_hasDatabaseSearch = false;
    bool m_hasFileInsertion = false;
};

} // namespace scv::fill
