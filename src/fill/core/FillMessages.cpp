/*
 * Holds the message boxes and file dialogs that the fill-in commands share, all shown through
 * Interaction::instance(). commandStep is the common wrapper: an ScvError becomes a plain error
 * box, and only the cancel of a file dialog reports false. askOpenFile and askSaveFile run their
 * dialog inside it, so a cancel or a failed dialog gives no path.
 */
#include "fill/core/FillMessages.h"

#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"

namespace scv::fill {

const QString FillMessages::AppTitle = QStringLiteral("Scrivana Wizard");
const QString FillMessages::ErrorTitle = QStringLiteral("Scrivana Wizard 32");
const QString FillMessages::AnsFilter =
    QStringLiteral("All Files (*.*)|*.*|ANS Files (*.ANS)|*.ans");

void FillMessages::showPlainError(const ScvError& error) {
    Interaction::instance().messageBox(plainErrorMessage(error), ErrorTitle, MessageIcon::None,
                                       MessageButtons::Ok);
}

bool FillMessages::askOverwrite() {
    return Interaction::instance().messageBox(
               QStringLiteral("This file already exists.  Do you want to overwrite it?"), AppTitle,
               MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes;
}

void FillMessages::showNotice(const QString& text) {
    Interaction::instance().messageBox(text, AppTitle, MessageIcon::Information,
                                       MessageButtons::Ok);
}

// Any other ScvError is shown and true is still returned, so the caller's next step runs;
// exceptions that are not ScvError pass through.
bool FillMessages::commandStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const ScvError& error) {
        if (error.number() == ErrorNumber::FileDialogCancelled)
            return false;
        showPlainError(error);
    }
    return true;
}

FileDialogRequest FillMessages::fileRequest(const QString& filter, const QString& title) {
    FileDialogRequest request;
    request.filter = filter;
    request.filterIndex = 2;
    request.fileName = QString();
    request.title = title;
    request.flags = FileDialogFlag::HideReadOnly | FileDialogFlag::PathMustExist;
    // A cancel then comes back as the FileDialogCancelled error, which commandStep turns into
    // false.
    request.cancelError = true;
    return request;
}

namespace {

std::optional<QString> askFile(const std::function<QString()>& dialog) {
    QString chosen;
    // Nothing is returned in three cases: a cancel, another error (shown, leaving chosen empty),
    // or an empty path from the dialog.
    if (!FillMessages::commandStep([&] { chosen = dialog(); }) || chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace

std::optional<QString> FillMessages::askOpenFile(FileDialogRequest& request) {
    return askFile([&] { return Interaction::instance().openFileName(request); });
}

std::optional<QString> FillMessages::askSaveFile(FileDialogRequest& request) {
    return askFile([&] { return Interaction::instance().saveFileName(request); });
}

} // namespace scv::fill
