#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace scv {
class ScvError;
struct FileDialogRequest;
} // namespace scv

namespace scv::fill {

// Titles, filters and the boxes the fill-in commands share.
namespace FillMessages {
extern const QString AppTitle;   // "Scrivana Wizard": questions and notices
extern const QString ErrorTitle; // "Scrivana Wizard 32": plain command errors
extern const QString AnsFilter;

// "Error: " + description + " " + number, OK, no icon, "Scrivana Wizard 32".
void showPlainError(const ScvError& error);
// "This file already exists.  Do you want to overwrite it?"; true for Yes.
bool askOverwrite();
// Information box with OK titled "Scrivana Wizard".
void showNotice(const QString& text);

// Runs one step of a command: an ScvError is shown as the plain error box and the command
// goes on; the cancel of a file dialog returns false (the command stops).
bool commandStep(const std::function<void()>& step);

// The dialog of Open, Save As and Load Form: filter index 2, no file name, the read-only box
// hidden, the path must exist, a cancel raises the cancel error.
FileDialogRequest fileRequest(const QString& filter, const QString& title);
// Shows a file dialog whose cancel raises the cancel error: the path chosen, or nothing when
// the user cancelled, chose nothing or the dialog failed (reported as a plain error).
std::optional<QString> askOpenFile(FileDialogRequest& request);
std::optional<QString> askSaveFile(FileDialogRequest& request);
} // namespace FillMessages

} // namespace scv::fill
