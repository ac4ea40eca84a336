#pragma once

#include "designer/core/AutoSaveSettings.h"
#include "designer/core/Declarations.h"
#include "designer/core/FormOrder.h"
#include "designer/core/Template.h"
#include "shared/core/ProgramPaths.h"
#include "shared/core/SaveTarget.h"
#include "shared/tdf/TemplateDefinitionFile.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace scv {
class LetterPreview;
class OfficeSession;
class SingleInstance;
} // namespace scv

namespace scv::designer {

class DesignerView;

// The template editor without its window: the document of TabForm, its working copy
// temp.mdb in the user's state folder (the program directory when that is used flat) and the
// four tabs. Every edit goes into the working
// copy; saving copies it over the target file atomically.
class Designer {
public:
    Designer(DesignerView& view, const ProgramPaths& paths);
    ~Designer();
    Designer(const Designer&) = delete;
    Designer& operator=(const Designer&) = delete;

    // The load of TabForm: the single-instance check ("Scrivana Editor is already running!"
    // and false: end the program), the word processor from settings.txt, then NewCode.
    bool startUp();
    // The window is about to close (File > Exit or its close box): false keeps it open.
    bool queryClose();
    // The window unloads: the working copy is closed and deleted.
    void shutDown();

    void NewCode();
    void OpenCode();
    // Loads the form at path as the document, as File > Open does once a file is chosen;
    // false when it could not be loaded (reported), leaving the document as it was.
    bool OpenFile(const QString& path);
    // True when the document was saved; false when the Save As dialog was cancelled or the
    // save failed (reported), in which case the working copy and the changed flag stay.
    bool SaveCode();
    bool SaveAsCode();
    // Asks whether to save changes and sets QueryCancelled. A Yes whose save is cancelled or
    // fails counts as Cancel, so the command that asked stops and nothing is lost.
    void QueryChange();
    // Refills the Declarations list, then the Field Order list.
    void Update();

    // Copies source over the working copy and loads it into the tabs. The source is copied
    // and checked beside the working copy first, so a source that cannot be copied or is no
    // template definition file is reported and leaves the current document as it was.
    bool LoadWorkingCopy(const QString& source);
    // Writes the AutoSave Settings tab into the Auto Save row, copies the working copy over
    // target atomically and loads target again. A failed copy is reported and leaves target
    // whole and the working copy open; a target that is one of OwnFiles is refused, naming it.
    bool SaveWorkingCopy(const QString& target);

    void SetChanged() { Changed = true; }
    bool isLoaded() const { return m_workingCopy.isOpen(); }
    // Throws ObjectInvalid while no document is loaded.
    TemplateDefinitionFile& WorkingCopy() { return m_workingCopy; }
    QString WorkingCopyPath() const;
    // The files of the program directory the programs keep for themselves: the working copy,
    // the blank new.mdb, the lock files and the fill-in program's run-state database. No form
    // is saved over one, and none is a look-up database.
    QList<SaveTarget::OpenFile> OwnFiles() const;
    DesignerView& View() { return m_view; }

    // "Try This Form": the form's letter with its default values (FormTrial), made a PDF by
    // the program's LibreOffice for the preview window. Made on first use.
    LetterPreview& Trial();
    // Today's date; tests fix it.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    const ProgramPaths Paths;
    // The folder of the shipped data, with a trailing separator.
    const QString ProgramDir;
    // Document state.
    QString CurrentFileName;
    bool Untitled = true;
    bool Changed = false;
    bool QueryCancelled = false;
    QString EditorFilename;
    QString Title;

    // The tab objects, made in this order.
    Template TemplateTab;
    FormOrder FormOrderTab;
    Declarations DeclarationsTab;
    AutoSaveSettings AutoSaveTab;

private:
    void setTitle();
    void relateTemplateTo(const QString& target);
    void reopenWorkingCopy();
    void fillTabs();
    // Update for a working copy just loaded.
    void showLoaded();

    DesignerView& m_view;
    TemplateDefinitionFile m_workingCopy;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<OfficeSession> m_office;
    std::unique_ptr<LetterPreview> m_trial;
};

// The program directory without its trailing separator, as a directory list shows it.
QString ProgramDirectory(const QString& programDir);

} // namespace scv::designer
