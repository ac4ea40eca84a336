/*
 * Holds the state of the AutoSave Settings tab: the base-directory check box and directory, and
 * the list of auto-save entries with its selection. Fill sets it from the stored row at load time.
 * The click handlers change the list lines (lbxAutoSave) and AutoSaveList.Items together so line k
 * keeps showing item k. They reselect through lbxAutoSave_Click, so ButtonsEnabled follows
 * ListIndex, and they set the designer's changed flag. BaseDirectoryValue reads the result back
 * when the document is saved.
 */
#include "designer/core/AutoSaveSettings.h"

#include "designer/core/Designer.h"
#include "designer/core/DesignerView.h"
#include "designer/core/DialogForms.h"
#include "designer/core/DirectoryCheck.h"
#include "shared/seam/Interaction.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QDir>

namespace scv::designer {

AutoSaveSettings::AutoSaveSettings(Designer& designer) : m_designer(designer) {}

void AutoSaveSettings::Fill(const QString& baseDirectory, const QString& autoSave) {
    // Fill goes through chbUseCurrent_Click, so a load also sets the designer's changed flag;
    // NewCode and OpenFile clear it once the load has ended.
    chbUseCurrent = CheckState::Greyed;
    // The marker stands for the program directory: XDir shows that directory without its trailing
    // separator, and ticking the box hides the directory lists.
    if (baseDirectory == tdf::CurrentMarker) {
        XDir = ProgramDirectory(m_designer.ProgramDir);
        chbUseCurrent_Click(CheckState::Checked);
    } else {
        chbUseCurrent_Click(CheckState::Unchecked);
        // A stored directory that fails the check is replaced by the program directory, and "Base
        // directory reset." is shown.
        if (PassesStoredDirectoryCheck(baseDirectory))
            XDir = baseDirectory;
        else
            ResetBaseDirectory();
    }
    // The lines start as copies of the items, and the first line is selected, or none when the
    // list is empty.
    AutoSaveList = SplitList(autoSave);
    lbxAutoSave = AutoSaveList.Items;
    lbxAutoSave_Click(lbxAutoSave.isEmpty() ? -1 : 0);
}

void AutoSaveSettings::chbUseCurrent_Click(CheckState state) {
    chbUseCurrent = state;
    UpdateChbCurrent();
    m_designer.SetChanged();
}

// Greyed leaves DirListsVisible as it was.
void AutoSaveSettings::UpdateChbCurrent() {
    if (chbUseCurrent == CheckState::Checked)
        DirListsVisible = false;
    else if (chbUseCurrent == CheckState::Unchecked)
        DirListsVisible = true;
}

void AutoSaveSettings::XDir_Change(const QString& directory) {
    XDir = directory;
    m_designer.SetChanged();
}

void AutoSaveSettings::XDrive_Change(const QString& drive) {
    const QString current = QDir::currentPath();
    // If the current working directory is on the chosen drive (a case-insensitive prefix match),
    // XDir keeps that directory; otherwise it goes to the drive itself.
    XDir = current.startsWith(drive, Qt::CaseInsensitive) ? DirectoryListPath(current)
                                                          : DirectoryListPath(drive);
    m_designer.SetChanged();
}

void AutoSaveSettings::updateButtons() {
    ButtonsEnabled = ListIndex >= 0;
}

void AutoSaveSettings::lbxAutoSave_Click(int index) {
    // Any index out of range becomes -1, no selection, so ButtonsEnabled goes off.
    ListIndex = index >= 0 && index < lbxAutoSave.size() ? index : -1;
    updateButtons();
}

// Unlike cmdASEdit_Click, this does nothing at all without a selection, not even setting the
// changed flag.
void AutoSaveSettings::lbxAutoSave_DblClick() {
    if (ListIndex < 0)
        return;
    EditAutoSave();
    m_designer.SetChanged();
}

void AutoSaveSettings::cmdASEdit_Click() {
    EditAutoSave();
    m_designer.SetChanged();
}

void AutoSaveSettings::cmdASAdd_Click() {
    // A placeholder line is shown while its item starts empty; if the edit leaves Data empty,
    // EditAutoSave removes both again.
    lbxAutoSave << QStringLiteral("new autosave directory");
    AutoSaveList.Items << QString();
    lbxAutoSave_Click(int(lbxAutoSave.size()) - 1);
    EditAutoSave();
    m_designer.SetChanged();
}

void AutoSaveSettings::EditAutoSave() {
    if (ListIndex < 0)
        return;
    AsDForm form(m_designer);
    form.Data = AutoSaveList.Items.at(ListIndex);
    form.Load();
    m_designer.View().showAsDForm(form);
    // An emptied entry is removed rather than stored.
    if (form.Data.isEmpty()) {
        removeSelected();
        return;
    }
    AutoSaveList.Items[ListIndex] = form.Data;
    lbxAutoSave[ListIndex] = form.Data;
}

void AutoSaveSettings::removeSelected() {
    const int removed = ListIndex;
    if (removed < 0)
        return;
    lbxAutoSave.removeAt(removed);
    AutoSaveList.Items.removeAt(removed);
    lbxAutoSave_Click(removed - 1);
}

void AutoSaveSettings::cmdASRemove_Click() {
    removeSelected();
    m_designer.SetChanged();
}

void AutoSaveSettings::imgASUp_Click() {
    const int p = ListIndex;
    // With the first line or no line selected, nothing moves and the changed flag is not set.
    if (p <= 0)
        return;
    AutoSaveList.Items.swapItemsAt(p, p - 1);
    lbxAutoSave.swapItemsAt(p, p - 1);
    lbxAutoSave_Click(p - 1);
    m_designer.SetChanged();
}

void AutoSaveSettings::imgASDown_Click() {
    const int p = ListIndex;
    // With the last line or no line selected, nothing moves; for 3 lines only p = 0 or 1 can move
    // down.
    if (p < 0 || p >= lbxAutoSave.size() - 1)
        return;
    AutoSaveList.Items.swapItemsAt(p, p + 1);
    lbxAutoSave.swapItemsAt(p, p + 1);
    lbxAutoSave_Click(p + 1);
    m_designer.SetChanged();
}

void AutoSaveSettings::ResetBaseDirectory() {
    ShowError(QStringLiteral("Base directory reset."));
    XDir = ProgramDirectory(m_designer.ProgramDir);
}

// A greyed box also gives the marker; only an unticked box gives XDir.
QString AutoSaveSettings::BaseDirectoryValue() const {
    return chbUseCurrent == CheckState::Unchecked ? XDir : tdf::CurrentMarker;
}

} // namespace scv::designer
