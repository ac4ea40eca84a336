#pragma once

#include <QString>
#include <QStringList>

namespace scv::designer {

class Designer;

// DBUpdatesForm, "Database Update": one pair of a table field and the variable it fills.
class DBUpdatesForm {
public:
    // The pair, and what the lists are filled from. NameBox is the variable editor's Name
    // box, offered in place of the variable being edited (OldName).
    QString tablevar, myvar, OldName, DBFilename, DBTable, DBType, NameBox;
    QString ProgramDir;
    bool Closed = false;
    // cbxTableVariable and cbxMyVariable: sorted entries and selections (-1 for none).
    QStringList cbxTableVariable, cbxMyVariable;
    int TableIndex = -1, MyIndex = -1;

    void Load(Designer& designer);
    void LoadMV(Designer& designer);
    void LoadTV();
    void cmdDone_Click();
};

} // namespace scv::designer
