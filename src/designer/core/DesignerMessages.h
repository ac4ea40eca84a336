#pragma once

#include "shared/seam/Interaction.h"

#include <QString>

namespace scv {
class ScvError;
}

namespace scv::designer {

inline const QString EditorTitle = QStringLiteral("Scrivana Editor");
// The save question and two notices carry the fill-in program's title.
inline const QString WizardTitle = QStringLiteral("Scrivana Wizard");

// An information notice titled "Scrivana Editor".
void Notice(const QString& text);
// An exclamation notice titled "Scrivana Editor": a refused entry of a dialog.
void Warning(const QString& text);
// A question titled "Scrivana Editor" with the question icon.
MessageResult Ask(const QString& text, MessageButtons buttons);
// "Error:  " (two blanks), the description, a blank and the number, in the error box: the
// form of the editor's load handlers.
void ShowLoadError(const ScvError& error);
QString LoadErrorText(const ScvError& error);
// The error of reading copy, a private copy of the user's file: told of file, the one the user
// knows, instead of the copy.
ScvError ErrorOfFile(const ScvError& error, const QString& copy, const QString& file);

} // namespace scv::designer
