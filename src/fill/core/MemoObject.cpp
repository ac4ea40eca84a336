/*
 * Keeps the memo frame's text in step with the run state's shown value. ShowMemoFrame loads the
 * value, starts each tool window whose declaration field is set, then shows tab 1. Every later
 * change, whether typed, cleared, from a hot key or from a tool through GetData, goes through
 * tbxData_Change.
 */
#include "fill/core/MemoObject.h"

#include "fill/core/FillView.h"
#include "fill/core/RunState.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/HotKey.h"

#include <algorithm>

namespace scv::fill {

MemoObject::MemoObject(RunState& state, FillView& view)
    : Defaults(*this, view), Files(*this, view), Search(state, view, *this), m_state(state),
      m_view(view) {}

void MemoObject::ShowMemoFrame(const QString& message, Recordset& declarations, int mode) {
    m_lblMessage = message;
    m_mode = mode;
    m_text = m_state.shownValue();
    m_view.setMemoFrame(message, m_text, mode);
    // The text equals the stored value here, so this call stores it again without marking the
    // answers as changed.
    tbxData_Change(m_text);
    m_hasDatabaseSearch = !declarations.text(tdf::DatabaseFilenameField).isEmpty();
    if (m_hasDatabaseSearch)
        Search.Startup(declarations);
    m_hasFileInsertion = !declarations.text(tdf::FileDirectoryField).isEmpty();
    if (m_hasFileInsertion)
        Files.Startup(declarations);
    m_hasDefaultChoices = !declarations.text(tdf::DefaultChoicesField).isEmpty();
    if (m_hasDefaultChoices)
        Defaults.Startup(declarations);
    Startup();
    m_view.showTab(1);
}

void MemoObject::Startup() {
    m_view.showToolWindows(m_hasDefaultChoices, m_hasDatabaseSearch, m_hasFileInsertion);
}

bool MemoObject::tbxData_KeyDown(const KeyDown& key) {
    // The first matching pair wins, and hot keys are tried before the Alt tool keys.
    for (const Pair& hotKey : std::as_const(m_state.Settings.HotKeys.Pairs)) {
        if (HotKey::matches(hotKey.Left, key)) {
            GetData(hotKey.Right);
            return true;
        }
    }
    return HandleToolKeys(key);
}

bool MemoObject::HandleToolKeys(const KeyDown& key) {
    // An exact comparison: Alt held together with Shift or Ctrl does not match.
    if (key.shift != ModifierMask::Alt)
        return false;
    ToolWindow window;
    switch (key.keyCode) {
    case Qt::Key_A:
        window = ToolWindow::DatabaseSearch;
        break;
    case Qt::Key_G:
        window = ToolWindow::FileInsertion;
        break;
    case Qt::Key_D:
        window = ToolWindow::Defaults;
        break;
    default:
        return false;
    }
    m_view.activateToolWindow(window);
    return true;
}

void MemoObject::tbxData_Change(const QString& text) {
    m_text = text;
    if (m_state.ShownVariable.isEmpty())
        return;
    if (text != m_state.shownValue())
        m_state.AnswersChanged = true;
    m_state.storeShownValue(text);
}

void MemoObject::cmdClear_Click() {
    m_view.setMemoText(QString(), 0);
    tbxData_Change(QString());
    m_view.focusMemo();
}

void MemoObject::GetData(const QString& data) {
    QString text;
    qsizetype caret = 0;
    if (m_mode != InsertMode) {
        text = data;
        caret = data.size();
    } else {
        const MemoSelection selection = m_view.memoSelection();
        // Clamping keeps a stale selection inside the text. Example: in "Hello world", start 6 and
        // length 5 with data "!" give "Hello world!" and a caret of 12.
        const qsizetype start = std::clamp<qsizetype>(selection.start, 0, m_text.size());
        const qsizetype length = std::clamp<qsizetype>(selection.length, 0, m_text.size() - start);
        text = m_text.left(start + length) + data + m_text.mid(start + length);
        caret = start + length + data.size();
    }
    // Unlike tbxData_Change, this marks the answers as changed even when the inserted text leaves
    // them equal.
    if (!m_state.ShownVariable.isEmpty())
        m_state.AnswersChanged = true;
    m_view.setMemoText(text, int(caret));
    tbxData_Change(text);
}

} // namespace scv::fill
