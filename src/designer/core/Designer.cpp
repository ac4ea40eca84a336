/*
 * Keeps the open form as a working-copy database in the program's state directory and drives the
 * editor's tabs from it. A load copies the source to a staging file, checks it, renames it over
 * the working copy, reopens it and fills the tabs. A save writes the AutoSave tab and the template
 * path into the working copy, closes it, copies it atomically to the target, then loads the target
 * again. New and Open first go through QueryChange, which offers to save unsaved changes and sets
 * QueryCancelled. Untitled, the file name, the title and Changed are updated only after a
 * successful load or save. The office session and letter preview are made on first use.
 */
#include "designer/core/Designer.h"

#include "designer/core/DesignerMessages.h"
#include "designer/core/FormTrial.h"
#include "shared/core/AtomicFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/core/SingleInstance.h"
#include "shared/office/LetterPreview.h"
#include "shared/office/OfficeSession.h"
#include "shared/seam/Interaction.h"
#include "shared/settings/Settings.h"
#include "shared/store/CheckedBytes.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace scv::designer {

namespace {

const QString WorkingCopyName = QStringLiteral("temp.mdb");
// The source of a load is copied here and checked before it replaces the working copy.
const QString StagingName = QStringLiteral("temp.mdb.load");
// The editor shows the variables in key order.
constexpr auto KeyOrder = TemplateDefinitionFile::DeclarationsOrder::Key;
const QString EditorProgram = QStringLiteral("scvdesign");

// Open and Save As build the same request, apart from the title.
FileDialogRequest tdfDialog(const QString& title) {
    FileDialogRequest request;
    request.filter = tdf::TdfFilter;
    request.filterIndex = 2;
    request.title = title;
    request.flags = FileDialogFlag::FileMustExist | FileDialogFlag::PathMustExist |
                    FileDialogFlag::HideReadOnly;
    return request;
}

// Replaces target by source in one step (the rename of the file system).
void renameOver(const QString& source, const QString& target) {
    // On failure the system's error text for errno goes into the cannotReplace error.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) !=
        0)
        throw ScvError::cannotReplace(target, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

// Drops one trailing separator, except from a one-character path: "/opt/scv/" becomes "/opt/scv",
// while "/" stays as it is.
QString ProgramDirectory(const QString& programDir) {
    QString directory = programDir;
    if (directory.size() > 1 &&
        (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('\\'))))
        directory.chop(1);
    return directory;
}

Designer::Designer(DesignerView& view, const ProgramPaths& paths)
    : Paths(paths), ProgramDir(paths.programDir()), TemplateTab(*this), FormOrderTab(*this),
      DeclarationsTab(*this), AutoSaveTab(*this), m_view(view) {
    setTitle();
}

Designer::~Designer() = default;

LetterPreview& Designer::Trial() {
    // Built on the first call only. The session and the preview share the cache directory, and the
    // preview's writer throws InvalidOperation while no form is loaded; otherwise it writes the
    // trial letter for today to the given path.
    if (!m_trial) {
        const QString cache = Paths.cache(QString());
        m_office =
            std::make_unique<OfficeSession>(cache, Paths.shipped(OfficeSession::BridgeScript));
        m_trial = std::make_unique<LetterPreview>(*m_office, cache, [this](const QString& path) {
            if (!isLoaded())
                throw ScvError(ErrorNumber::InvalidOperation, QStringLiteral("No form is open."));
            FormTrial::WriteLetter(*this, path, Today());
        });
    }
    return *m_trial;
}

QString Designer::WorkingCopyPath() const {
    return Paths.state(WorkingCopyName);
}

QList<SaveTarget::OpenFile> Designer::OwnFiles() const {
    // The files a save must never overwrite, each with the description used in the refusal
    // message.
    QList<SaveTarget::OpenFile> files =
        SaveTarget::databaseFiles(WorkingCopyPath(), QStringLiteral("the editor's working copy"));
    files << SaveTarget::OpenFile{Paths.state(StagingName),
                                  QStringLiteral("the editor's copy of a form being opened")};
    files << SaveTarget::databaseFiles(Paths.shipped(QStringLiteral("new.mdb")),
                                       QStringLiteral("the blank every new form starts from"));
    const QString runState = QStringLiteral("the fill-in program's database of the values entered");
    files << SaveTarget::databaseFiles(Paths.runStateFile(), runState);
    // Installed, the user's run state starts as a copy of the shipped blank beside new.mdb.
    if (!Paths.isFlat())
        files << SaveTarget::databaseFiles(Paths.shipped(QStringLiteral("OnExec.mdb")), runState);
    // Both programs' lock files are listed, so a form saved over either is refused.
    files << SaveTarget::OpenFile{SingleInstance::lockFileOf(Paths.lockDir(), EditorProgram),
                                  QStringLiteral("the editor's lock file")};
    files << SaveTarget::OpenFile{
        SingleInstance::lockFileOf(Paths.lockDir(), QStringLiteral("scvfill")),
        QStringLiteral("the fill-in program's lock file")};
    return files;
}

bool Designer::startUp() {
    // The single-instance lock is taken first; a second editor stops here with a notice, and main
    // then ends without a window.
    m_instance = std::make_unique<SingleInstance>(Paths, EditorProgram);
    if (!m_instance->acquire()) {
        Notice(QStringLiteral("Scrivana Editor is already running!"));
        return false;
    }
    try {
        // A settings file that cannot be read is reported without stopping start-up.
        EditorFilename = QuickSettings(Paths.settingsFile());
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    AutoSaveTab.ButtonsEnabled = false;
    // Start-up ends with the shipped blank form loaded as an untitled document.
    NewCode();
    return true;
}

bool Designer::queryClose() {
    QueryChange();
    return !QueryCancelled;
}

void Designer::shutDown() {
    m_workingCopy.close();
    // The working copy is closed before its file is removed.
    QFile::remove(WorkingCopyPath());
    m_instance.reset();
}

void Designer::setTitle() {
    Title = EditorTitle + (Untitled ? QStringLiteral(" - new database")
                                    : QStringLiteral(" - ") + CurrentFileName);
}

void Designer::NewCode() {
    QueryChange();
    if (QueryCancelled)
        return;
    // On a failed load, Untitled, the file name, the title and Changed are left as they were.
    if (!LoadWorkingCopy(Paths.shipped(QStringLiteral("new.mdb"))))
        return;
    Untitled = true;
    CurrentFileName.clear();
    setTitle();
    showLoaded();
    Changed = false;
}

void Designer::OpenCode() {
    QueryChange();
    if (QueryCancelled)
        return;
    FileDialogRequest request = tdfDialog(QStringLiteral("Open"));
    QString path;
    try {
        path = Interaction::instance().openFileName(request);
    } catch (const ScvError& error) {
        // A cancelled dialog is silent, and any other dialog error is shown; either way nothing is
        // opened.
        if (error.number() != ErrorNumber::FileDialogCancelled)
            ShowLoadError(error);
        return;
    }
    OpenFile(path);
}

bool Designer::OpenFile(const QString& path) {
    if (!LoadWorkingCopy(path))
        return false;
    Untitled = false;
    CurrentFileName = path;
    setTitle();
    showLoaded();
    Changed = false;
    return true;
}

bool Designer::SaveCode() {
    // An untitled document goes through the Save As dialog.
    if (Untitled)
        return SaveAsCode();
    if (!SaveWorkingCopy(CurrentFileName))
        return false;
    Changed = false;
    return true;
}

bool Designer::SaveAsCode() {
    FileDialogRequest request = tdfDialog(QStringLiteral("Save As"));
    QString path;
    try {
        path = Interaction::instance().saveFileName(request);
    } catch (const ScvError& error) {
        if (error.number() != ErrorNumber::FileDialogCancelled)
            ShowLoadError(error);
        return false;
    }
    // A failed save keeps the document's name: Save must not go to a file never written.
    if (!SaveWorkingCopy(path))
        return false;
    CurrentFileName = path;
    Untitled = false;
    setTitle();
    Changed = false;
    return true;
}

// A Yes whose save fails, or any answer other than Yes or No, sets QueryCancelled so the caller
// abandons its action; with no changes nothing is asked.
void Designer::QueryChange() {
    QueryCancelled = false;
    if (!Changed)
        return;
    QString question = QStringLiteral("Do you want to save your changes");
    if (!CurrentFileName.isEmpty())
        question += QStringLiteral(" to ") + CurrentFileName;
    question += QLatin1Char('?');
    const MessageResult answer = Interaction::instance().messageBox(
        question, WizardTitle, MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == MessageResult::Yes) {
        if (!SaveCode())
            QueryCancelled = true;
    } else if (answer != MessageResult::No) {
        QueryCancelled = true;
    }
}

void Designer::Update() {
    DeclarationsTab.Update();
    FormOrderTab.Update();
}

void Designer::showLoaded() {
    DeclarationsTab.Update();
    FormOrderTab.ShowLoaded();
}

bool Designer::LoadWorkingCopy(const QString& source) {
    const QString staging = Paths.state(StagingName);
    RemoveStaleScratchFiles(source); // a save of this form that was killed
    // The probe's check of the whole file stands for the working copy while its bytes are
    // the same: the rename moves them unchanged.
    CheckedBytes checked;
    try {
        // The source goes to staging first, so one that fails the check never touches the working
        // copy; the staging file is removed on each failure.
        CopyFileAtomically(source, staging);
        TemplateDefinitionFile probe;
        probe.check(staging, Database::Access::ReadWrite, &checked);
    } catch (const ScvError& error) {
        QFile::remove(staging);
        ShowLoadError(ErrorOfFile(error, staging, source));
        return false;
    }
    // The working copy is closed so its file can be replaced, and the old one is reopened if the
    // rename fails.
    m_workingCopy.close();
    try {
        renameOver(staging, WorkingCopyPath());
    } catch (const ScvError& error) {
        QFile::remove(staging);
        ShowLoadError(error);
        reopenWorkingCopy();
        return false;
    }
    try {
        // Passing checked lets the open use the probe's check of the same bytes; if it fails, the
        // tabs are not refilled.
        m_workingCopy.open(WorkingCopyPath(), Database::Access::ReadWrite, KeyOrder, &checked);
    } catch (const ScvError& error) {
        ShowLoadError(error);
        return false;
    }
    fillTabs();
    return true;
}

void Designer::fillTabs() {
    // Each step reports its own failure and loading goes on with the next.
    try {
        Recordset& templates = m_workingCopy.TemplatesRst();
        templates.moveFirst();
        TemplateTab.Fill(templates.field(tdf::TemplateField));
        TemplateTab.cboLanguage = m_workingCopy.letterLanguage();
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    try {
        // Opened in key order.
        Recordset& declarations = m_workingCopy.DeclarationsRst();
        if (declarations.recordCount() > 0) {
            // The recordset is left on its first row.
            declarations.moveLast();
            declarations.moveFirst();
        }
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
    try {
        Recordset& autoSave = m_workingCopy.AutoSaveRst();
        autoSave.moveFirst();
        AutoSaveTab.Fill(autoSave.text(tdf::BaseDirectoryField), autoSave.text(tdf::AutoSaveField));
    } catch (const ScvError& error) {
        ShowLoadError(error);
        // A failed read still refills the tab with empty values, so the previous form's entries
        // are not kept.
        AutoSaveTab.Fill(QString(), QString());
    }
}

void Designer::reopenWorkingCopy() {
    try {
        m_workingCopy.open(WorkingCopyPath(), Database::Access::ReadWrite, KeyOrder);
    } catch (const ScvError& error) {
        ShowLoadError(error);
    }
}

// A template in the target's folder or below it is stored relative to the form, so a folder
// of forms and templates can be moved; one found below the program directory stays as it is.
void Designer::relateTemplateTo(const QString& target) {
    const QString value = TemplateTab.tbxFileSource;
    // Nothing changes for an empty value or for a relative one found as ProgramDir + value; the
    // two are joined directly, without a separator.
    if (value.isEmpty() || (!QDir::isAbsolutePath(value) && QFileInfo::exists(ProgramDir + value)))
        return;
    const QString path = TemplateTab.ResolvedPath();
    // A relative value that resolves to no existing file is left as written.
    if (!QDir::isAbsolutePath(value) && !QFileInfo::exists(path))
        return;
    const QString stored = StoredTemplatePath(QFileInfo(path).absoluteFilePath(), target);
    // Only a changed value is written, to the first Templates row, and it is mirrored in
    // tbxFileSource.
    if (stored == value)
        return;
    Recordset& templates = m_workingCopy.TemplatesRst();
    templates.moveFirst();
    templates.edit();
    templates.setField(tdf::TemplateField, stored);
    templates.update();
    TemplateTab.tbxFileSource = stored;
}

bool Designer::SaveWorkingCopy(const QString& target) {
    try {
        // Targets that are the program's own files are refused before anything in the working copy
        // changes.
        SaveTarget::check(target, OwnFiles(),
                          QStringLiteral("The form cannot be saved over %1: it is %2"));
        relateTemplateTo(target);
        Recordset& autoSave = m_workingCopy.AutoSaveRst();
        autoSave.moveFirst();
        autoSave.edit();
        autoSave.setField(tdf::BaseDirectoryField, AutoSaveTab.BaseDirectoryValue());
        // The tab's settings reach the Auto Save row only now, the list turned back into its
        // stored text by RevertAutoSave.
        autoSave.setField(tdf::AutoSaveField, RevertAutoSave(AutoSaveTab.AutoSaveList));
        autoSave.update();
        // The copy is made from the closed file; after any failure a closed working copy is
        // reopened so editing can go on.
        m_workingCopy.close();
        CopyFileAtomically(WorkingCopyPath(), target);
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error saving file: "), error));
        if (!m_workingCopy.isOpen())
            reopenWorkingCopy();
        return false;
    }
    // Reloading makes the saved file the source of the working copy and refills the tabs; its
    // result is ignored, so the save still returns true if the reload fails.
    LoadWorkingCopy(target);
    return true;
}

} // namespace scv::designer
