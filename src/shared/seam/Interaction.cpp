/*
 * Holds the shared parts of the Interaction seam and its console fallback. instance gives the
 * implementation installed by setInstance, or a function-local ConsoleInteraction when none is
 * installed. Both file dialogs pass through runFileDialog, which asks the virtual chooseFile and
 * turns a cancel into the cancel error or an empty string. ConsoleInteraction writes messages and
 * help requests to standard error and answers without waiting.
 */
#include "shared/seam/Interaction.h"

#include "shared/core/ScvError.h"

#include <QProcess>
#include <cstdio>
#include <utility>

namespace scv {

namespace {
Interaction* installed = nullptr;
} // namespace

Interaction::~Interaction() = default;

// There is no window to keep alive, so cancel is ignored and work runs on the calling thread.
// Whatever work throws reaches the caller unchanged.
void Interaction::runLongWork(const std::function<void()>& work, const std::function<void()>&) {
    work();
}

Interaction& Interaction::instance() {
    static ConsoleInteraction console;
    return installed ? *installed : console;
}

Interaction* Interaction::setInstance(Interaction* interaction) {
    // Returns the previous pointer so a scope can put it back. Nothing is owned or deleted here.
    return std::exchange(installed, interaction);
}

QString Interaction::openFileName(FileDialogRequest& request) {
    return runFileDialog(FileDialogKind::Open, request);
}

QString Interaction::saveFileName(FileDialogRequest& request) {
    return runFileDialog(FileDialogKind::Save, request);
}

QString Interaction::runFileDialog(FileDialogKind kind, FileDialogRequest& request) {
    const std::optional<QString> chosen = chooseFile(kind, request);
    // An empty path counts as a cancel too. In both cases request.fileName keeps its old value.
    if (!chosen || chosen->isEmpty()) {
        if (request.cancelError)
            throw ScvError::cancelled();
        return QString();
    }
    request.fileName = *chosen;
    return *chosen;
}

void ShowError(const QString& prompt) {
    Interaction::instance().messageBox(prompt, QStringLiteral("Error!"), MessageIcon::Stop,
                                       MessageButtons::Ok);
}

MessageResult ConsoleInteraction::messageBox(const QString& text, const QString& title, MessageIcon,
                                             MessageButtons buttons) {
    ++m_messageCount;
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    // Each case answers with its first button: Ok for Ok and OkCancel, Yes for YesNo and
    // YesNoCancel.
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return MessageResult::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        break;
    }
    return MessageResult::Yes;
}

// The dialog is never shown, and every call returns 0.
int ConsoleInteraction::execDialog(QDialog&) {
    return 0;
}

void ConsoleInteraction::showHelp(const QString& helpFile, HelpCommand, const QString&) {
    std::fprintf(stderr, "Help: %s\n", qUtf8Printable(helpFile));
}

void ConsoleInteraction::startProgram(const QString& program, const QStringList& arguments) {
    if (!QProcess::startDetached(program, arguments))
        throw ScvError::cannotStart(program);
}

std::optional<QString> ConsoleInteraction::chooseFile(FileDialogKind, const FileDialogRequest&) {
    return std::nullopt;
}

} // namespace scv
