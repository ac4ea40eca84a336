/*
 * Carries out the settings window's actions on top of ProfileSettings and the hot-key list. Every
 * message, question and file dialog goes through Interaction. load must run before the window
 * reads loaded() or hotKeys(), because the list is built from what it reads. save and mayClose
 * report failures in a box and return a result instead of throwing.
 */
#include "profile/core/ProfileController.h"

#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"

#include <QDir>

namespace scv::profile {

const QString ProfileController::Title = QStringLiteral("Scrivana Profile");

ProfileController::ProfileController(const ProgramPaths& paths)
    : m_paths(paths), m_settings(paths) {}

void ProfileController::load() {
    // Only ScvError is caught here; any other exception leaves load.
    try {
        m_settings.load();
    } catch (const ScvError& error) {
        // The window still opens, empty; the damaged file stays as it is unless the user
        // chooses to save on closing.
        ShowError(errorMessage(QStringLiteral("Error loading settings: "), error) +
                  QStringLiteral("\n\nThe window starts with empty settings. ") +
                  m_settings.path() +
                  QStringLiteral(" is replaced only if you choose to save settings when "
                                 "closing."));
    }
    // This runs after a failed read as well. The settings are then empty, so the list is empty
    // too.
    m_hotKeys = HotKeyList(m_settings.settings().HotKeys);
}

std::optional<QString> ProfileController::choose(FileDialogRequest& request,
                                                 const QString& current) const {
    request.fileName = current;
    request.flags = FileDialogFlag::FileMustExist | FileDialogFlag::PathMustExist |
                    FileDialogFlag::HideReadOnly;
    request.cancelError = false;
    // The dialog may change the working directory; the program's own must stay.
    const QString workingDir = QDir::currentPath();
    const QString chosen = Interaction::instance().openFileName(request);
    QDir::setCurrent(workingDir);
    // An empty name is taken as a cancel, and the caller keeps the current value.
    if (chosen.isEmpty())
        return std::nullopt;
    // The path is given in the platform's native separators, for example backslashes on Windows.
    return QDir::toNativeSeparators(chosen);
}

std::optional<QString> ProfileController::chooseEditor(const QString& current) const {
    FileDialogRequest request;
#ifdef Q_OS_WIN
    // The filter holds description and pattern pairs separated by "|". filterIndex counts these
    // pairs from 1.
    request.filter = QStringLiteral("Wordprocessors (*.EXE)|*.exe");
#else
    // Programs have no extension here: the dialog lists the files that can be run, starting
    // where installed programs are.
    request.filter = QStringLiteral("Wordprocessors|*");
    request.executablesOnly = true;
    request.initialDir = QStringLiteral("/usr/bin");
#endif
    request.filterIndex = 1;
    request.title = QStringLiteral("Select a text editor that supports RTF");
    return choose(request, current);
}

std::optional<QString> ProfileController::chooseTemplate(const QString& current) const {
    FileDialogRequest request;
    request.filter = QStringLiteral("All Files (*.*)|*.*|TDF Files (*.TDF)|*.tdf");
    // Index 2 preselects the TDF pair rather than All Files.
    request.filterIndex = 2;
    request.title = QStringLiteral("Select the default TDF File");
    // Without a preset the dialog starts beside the program, not wherever the last one was.
    request.initialDir = QDir::cleanPath(m_paths.programDir());
    return choose(request, current);
}

bool ProfileController::save(const UserSettings& texts) {
    UserSettings saved = texts;
    // The hot keys always come from the list, not from texts, so edits made through the list are
    // what gets saved.
    saved.HotKeys = m_hotKeys.pairs();
    try {
        m_settings.save(saved);
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error saving settings: "), error) +
                  QStringLiteral("\n\nThe settings were not saved; the window stays open."));
        return false;
    }
    // The confirmation appears only after the file was written without error.
    Interaction::instance().messageBox(QStringLiteral("Settings saved."), Title,
                                       MessageIcon::Information, MessageButtons::Ok);
    return true;
}

bool ProfileController::mayClose(const UserSettings& texts) {
    // Yes closes the window only if the save succeeds. Ok cannot come from YesNoCancel, but it is
    // listed so that every result is handled; it keeps the window open, like Cancel.
    switch (Interaction::instance().messageBox(
        QStringLiteral("Do you wish to save settings first?"), Title, MessageIcon::Question,
        MessageButtons::YesNoCancel)) {
    case MessageResult::Yes:
        return save(texts);
    case MessageResult::No:
        return true;
    case MessageResult::Cancel:
    case MessageResult::Ok:
        break;
    }
    return false;
}

void ProfileController::showHelp() const {
    // Opens the contents page of the help file shipped with the program.
    Interaction::instance().showHelp(m_paths.shipped(QStringLiteral("SCVPROF.html")),
                                     HelpCommand::Contents, QString());
}

void ProfileController::reportError(const ScvError& error) {
    // The message is built by plainErrorMessage, with no prefix of its own.
    ShowError(plainErrorMessage(error));
}

} // namespace scv::profile
