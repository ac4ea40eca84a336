#pragma once

#include <QString>
#include <QStringList>

namespace scv {
class Recordset;
}

namespace scv::fill {

class FillView;
class RunState;

// The list frame (tab 2): one choice out of the variable's default choices, sorted.
class ListObject {
public:
    ListObject(RunState& state, FillView& view);

    void ShowListFrame(const QString& message, Recordset& declarations);
    // Entry index of the list was selected (by the user or by the core).
    void lbxChoices_Click(int index);

    const QString& lblMessage() const { return m_lblMessage; }
    const QStringList& lbxChoices() const { return m_choices; }
    int selectedIndex() const { return m_selected; }

private:
    RunState& m_state;
    FillView& m_view;
    QString m_lblMessage;
    QStringList m_choices;
    int m_selected = -1;
};

} // namespace scv::fill
