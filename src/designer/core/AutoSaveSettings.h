#pragma once

#include "designer/core/CheckState.h"
#include "shared/text/TextCodecs.h"

#include <QString>
#include <QStringList>

namespace scv::designer {

class Designer;

// The AutoSave Settings tab. Unlike the other tabs it writes nothing while the author edits:
// its settings reach the Auto Save row when the document is saved (Designer::SaveWorkingCopy).
class AutoSaveSettings {
public:
    explicit AutoSaveSettings(Designer& designer);

    // Base directory: chbUseCurrent, and the directory XDir shows (XDrive follows it).
    CheckState chbUseCurrent = CheckState::Unchecked;
    bool DirListsVisible = true;
    QString XDir;
    // lbxAutoSave: its lines and the selected one (-1 for none); cmdASEdit/cmdASRemove.
    QStringList lbxAutoSave;
    int ListIndex = -1;
    bool ButtonsEnabled = false;
    // The entries: line k shows item k.
    TextList AutoSaveList;

    // Fills the tab from the Auto Save row, the last steps of a load.
    void Fill(const QString& baseDirectory, const QString& autoSave);

    void chbUseCurrent_Click(CheckState state);
    void UpdateChbCurrent();
    // A directory chosen in XDir; the changed flag is set.
    void XDir_Change(const QString& directory);
    // A drive chosen in XDrive: XDir goes to that drive's current directory.
    void XDrive_Change(const QString& drive);
    void lbxAutoSave_Click(int index);
    void lbxAutoSave_DblClick();
    void cmdASAdd_Click();
    void cmdASEdit_Click();
    void cmdASRemove_Click();
    void imgASUp_Click();
    void imgASDown_Click();

    void EditAutoSave();
    void ResetBaseDirectory();
    // The Base Directory the tab stands for: "/current/" while chbUseCurrent is ticked or
    // greyed, else the directory of XDir.
    QString BaseDirectoryValue() const;

private:
    void removeSelected();
    void updateButtons();
    Designer& m_designer;
};

} // namespace scv::designer
