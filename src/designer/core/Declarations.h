#pragma once

#include <QString>
#include <QStringList>

namespace scv::designer {

class Designer;

// The Declarations tab: the sorted list of variables and its Add, Edit and Remove buttons.
// Add, Edit and Remove set the document's changed flag, whatever their outcome.
class Declarations {
public:
    explicit Declarations(Designer& designer);

    // lbxDecVariables: its entries in list order and the selected line (-1 for none).
    QStringList lbxVariables;
    int ListIndex = -1;
    // cmdDecEdit and cmdDecRemove enabled.
    bool ButtonsEnabled = false;
    // The variable last chosen; "" when none.
    QString CurString;

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdEdit_Click();
    void lbxVariables_Click(int index);
    void lbxVariables_DblClick();
    void EditEntry(const QString& VString, bool IsMakingNewVariable);
    void Update();
    void UpdateAllowedButtons();

private:
    Designer& m_designer;
};

} // namespace scv::designer
