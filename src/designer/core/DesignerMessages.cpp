/*
 * Wraps the shared message box in the editor's fixed forms: each call passes EditorTitle with its
 * own icon and buttons, and load errors are turned into one line of text before they go to the
 * error box.
 */
#include "designer/core/DesignerMessages.h"

#include "shared/core/ScvError.h"

namespace scv::designer {

void Notice(const QString& text) {
    Interaction::instance().messageBox(text, EditorTitle, MessageIcon::Information,
                                       MessageButtons::Ok);
}

void Warning(const QString& text) {
    Interaction::instance().messageBox(text, EditorTitle, MessageIcon::Exclamation,
                                       MessageButtons::Ok);
}

MessageResult Ask(const QString& text, MessageButtons buttons) {
    return Interaction::instance().messageBox(text, EditorTitle, MessageIcon::Question, buttons);
}

// An error numbered 7 with the description "Cannot open x" gives "Error:  Cannot open x 7".
QString LoadErrorText(const ScvError& error) {
    return QStringLiteral("Error:  ") + error.description() + QLatin1Char(' ') +
           QString::number(error.number());
}

ScvError ErrorOfFile(const ScvError& error, const QString& copy, const QString& file) {
    QString description = error.description();
    // Every occurrence of the copy's path in the description is replaced; the error number stays
    // as it was.
    description.replace(copy, file);
    return ScvError(error.number(), description);
}

void ShowLoadError(const ScvError& error) {
    ShowError(LoadErrorText(error));
}

} // namespace scv::designer
