#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;

namespace scv {

enum class MessageIcon { None, Stop, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };
enum class HelpCommand { Contents = 3, Search = 257 };

// File dialog flags the programs use.
namespace FileDialogFlag {
constexpr int HideReadOnly = 4;
constexpr int PathMustExist = 2048;
constexpr int FileMustExist = 4096;
} // namespace FileDialogFlag

// What a file dialog is asked to show; the chosen file name and filter index come back in it.
struct FileDialogRequest {
    QString filter;      // "Description|pattern|Description|pattern"
    int filterIndex = 1; // 1-based, as the filter lists it
    QString initialDir;
    QString fileName;
    QString title;
    int flags = 0;
    bool cancelError = true; // a cancel raises error 32755 instead of returning ""
    // Only folders and files the user may run are listed (where programs have no extension).
    bool executablesOnly = false;
};

// The one seam through which the programs block on the user or leave the process: message
// boxes, file dialogs, custom modal dialogs, help and starting programs. The programs show
// real dialogs; tests install a scripted implementation.
class Interaction {
public:
    virtual ~Interaction();

    virtual MessageResult messageBox(const QString& text, const QString& title, MessageIcon icon,
                                     MessageButtons buttons) = 0;
    // Shows a modal dialog of the program's own and returns its result code.
    virtual int execDialog(QDialog& dialog) = 0;
    // helpFile is a full path; a missing file gives the viewer's own message.
    virtual void showHelp(const QString& helpFile, HelpCommand command, const QString& keyword) = 0;
    // Starts a program without waiting for it and without a shell; throws ScvError.
    virtual void startProgram(const QString& program, const QStringList& arguments) = 0;
    // Runs work that may wait long (LibreOffice, a server) and returns when it has ended; what
    // work throws comes out here. A window stays alive meanwhile, shows that it is busy, takes
    // no other input, and Escape calls cancel while work goes on. work touches no widget.
    // Without a window, work simply runs.
    virtual void runLongWork(const std::function<void()>& work,
                             const std::function<void()>& cancel);

    // The chosen path; on cancel throws the cancel error (32755) when request.cancelError,
    // else returns "". request.fileName and request.filterIndex are updated.
    QString openFileName(FileDialogRequest& request);
    QString saveFileName(FileDialogRequest& request);

    static Interaction& instance();
    // Installs an implementation (not owned) and returns the one it replaces; nullptr
    // restores the console one.
    static Interaction* setInstance(Interaction* interaction);

protected:
    enum class FileDialogKind { Open, Save };
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseFile(FileDialogKind kind,
                                              const FileDialogRequest& request) = 0;

private:
    QString runFileDialog(FileDialogKind kind, FileDialogRequest& request);
};

// Installs an implementation for its lifetime and puts back whichever was installed before.
class InteractionScope {
public:
    explicit InteractionScope(Interaction* interaction)
        : m_previous(Interaction::setInstance(interaction)) {}
    ~InteractionScope() { Interaction::setInstance(m_previous); }
    InteractionScope(const InteractionScope&) = delete;
    InteractionScope& operator=(const InteractionScope&) = delete;

private:
    Interaction* m_previous;
};

// The error box of all three programs: the text, the title "Error!", the stop icon, OK.
void ShowError(const QString& prompt);

// For programs without a display: every message goes to standard error, questions get their
// first button's answer, dialogs are cancelled.
class ConsoleInteraction : public Interaction {
public:
    MessageResult messageBox(const QString& text, const QString& title, MessageIcon icon,
                             MessageButtons buttons) override;
    int execDialog(QDialog& dialog) override;
    void showHelp(const QString& helpFile, HelpCommand command, const QString& keyword) override;
    void startProgram(const QString& program, const QStringList& arguments) override;
    int messageCount() const { return m_messageCount; }

protected:
    std::optional<QString> chooseFile(FileDialogKind kind,
                                      const FileDialogRequest& request) override;

private:
    int m_messageCount = 0;
};

} // namespace scv
