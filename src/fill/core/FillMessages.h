#pragma once

#include <QString>

namespace scv {
class ScvError;
}

namespace scv::fill {

// Titles, filters and the boxes the fill-in commands share.
class FillMessages {
public:
    static const QString AppTitle;   // "Scrivana Wizard": questions and notices
    static const QString ErrorTitle; // "Scrivana Wizard 32": plain command errors
    static const QString AnsFilter;

    // "Error: " + description + " " + number, OK, no icon, "Scrivana Wizard 32".
    static void showPlainError(const ScvError& error);
    // "This file already exists.  Do you want to overwrite it?"; true for Yes.
    static bool askOverwrite();
    // Information box with OK titled "Scrivana Wizard".
    static void showNotice(const QString& text);
};

} // namespace scv::fill
