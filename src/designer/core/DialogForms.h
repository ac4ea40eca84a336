#pragma once

#include <QString>
#include <QStringList>

namespace scv::designer {

class Designer;

// DfChoicesForm, "Default Choice": one default choice edited in a multi-line box. Data is
// the stored text (line breaks CR LF); there is no Cancel.
class DfChoicesForm {
public:
    QString Data;
    bool Closed = false;
    // Done: Data is the box's text, already in stored form.
    void cmdDone_Click(const QString& text);
};

// GenList: the generic chooser. The caller fills the list (kept sorted) and may preselect an
// entry; the chosen entry comes back in Data. There is no Cancel.
class GenList {
public:
    QString Caption;
    // Shown this many twips right and down of its usual place.
    int OffsetTwips = 0;
    QStringList cbxList;
    int ListIndex = -1;
    QString Data;
    bool Closed = false;

    // Fills the sorted list and preselects its first entry when there is one.
    void Fill(const QStringList& items);
    void cbxList_Click(int index);
    // Ok: with nothing selected "select an entry first!" and the chooser stays open.
    void cmdOk_Click();
    // A double-click presses Ok.
    void cbxList_DblClick() { cmdOk_Click(); }
};

// EditFmForm, "Edit Field": the variable and the message of one step.
class EditFmForm {
public:
    explicit EditFmForm(Designer& designer);

    int ReturnValue = 0; // 1 after Ok, 2 after Cancel
    bool Closed = false;
    // lbxVariables: "<message>" and the declared variables, sorted; the selected entry.
    QStringList lbxVariables;
    int ListIndex = -1;
    // The Message box, stored form (CR LF).
    QString tbxMessage;

    // Positions the Form Order cursor on the step with this ID and fills the dialog.
    void Update(int id, bool MakingNewVariable);
    void lbxVariables_Click(int index) { ListIndex = index; }
    // Ok: "Enter a valid variable!" without a selection; otherwise writes the step.
    void cmdDone_Click();
    void cmdCancel_Click();

private:
    Designer& m_designer;
};

// AsDForm, "Autosave Directory": chooses the variable of one auto-save entry.
class AsDForm {
public:
    explicit AsDForm(Designer& designer);

    // The entry: set before showing, read afterwards ("" when nothing was chosen).
    QString Data;
    bool Closed = false;
    // cbxASD: the declared variables, sorted; the selected entry (-1 for none).
    QStringList cbxASD;
    int ListIndex = -1;

    // Fills the list; the entry equal to Data (with case) is selected.
    void Load();
    void cbxASD_Click(int index) { ListIndex = index; }
    void cmdDone_Click();

private:
    Designer& m_designer;
};

} // namespace scv::designer
