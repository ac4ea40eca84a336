#pragma once

#include <QString>
#include <QStringList>

namespace scv::designer {

class Designer;

// The Field Order tab: one line per step in ID order; Add after the selected line, Edit,
// Remove and the arrows renumber the steps so their IDs stay 0 to n-1. Every button, arrow
// and double-click sets the document's changed flag, whatever its outcome.
class FormOrder {
public:
    explicit FormOrder(Designer& designer);

    // lbxFOFormOrder: its lines and the selected line (-1 for none).
    QStringList lbxFormOrder;
    int ListIndex = -1;
    // cmdFOEdit and cmdFORemove enabled.
    bool ButtonsEnabled = false;

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdEdit_Click();
    void lbxFormOrder_Click(int index);
    void lbxFormOrder_DblClick();
    void EditEntry(int id, bool MakingNewVariable);
    void DeleteID(int id);
    void Update();
    // The same for steps just loaded: their cursor already holds them in ID order.
    void ShowLoaded();
    void UpdateAllowedButtons();
    void MoveUp();
    void MoveDown();

    // The line of a step: its variable, or for a message step the first 75 characters of the
    // message with its line breaks as blanks and "..." when it is longer.
    static QString LineOf(const QString& variable, const QString& message);

private:
    void fill(bool requery);

    Designer& m_designer;
};

} // namespace scv::designer
