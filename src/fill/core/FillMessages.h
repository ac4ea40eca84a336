#pragma once

#include <QString>

namespace scv {
class ScvError;
}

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
} // namespace FillMessages

} // namespace scv::fill
