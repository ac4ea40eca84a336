#pragma once

#include "profile/core/HotKeyList.h"
#include "profile/core/ProfileSettings.h"

#include <optional>

namespace scv {
class ScvError;
struct FileDialogRequest;
} // namespace scv

namespace scv::profile {

// What the settings window does, without widgets: reading and saving the settings, the two
// file choosers, the question on closing and help. The window binds its controls to it and
// forwards their events; every box goes through the Interaction seam.
class ProfileController {
public:
    static const QString Title;

    explicit ProfileController(const ProgramPaths& paths);

    // Reads the settings and makes the hot-key list from them. A damaged file is reported and
    // gives empty settings; the file stays as it is unless the user saves.
    void load();
    const UserSettings& loaded() const { return m_settings.settings(); }
    HotKeyList& hotKeys() { return m_hotKeys; }
    const HotKeyList& hotKeys() const { return m_hotKeys; }

    // The word processor or default template the user chooses, starting from current;
    // nothing when the user cancels. The working directory is kept either way.
    std::optional<QString> chooseEditor(const QString& current) const;
    std::optional<QString> chooseTemplate(const QString& current) const;

    // Saves texts (name, salutation, editor and template; the hot keys are the list's) and
    // says so; a failure is reported instead. Returns whether the settings were written.
    bool save(const UserSettings& texts);
    // Asks whether to save first; returns whether the window may close: not on Cancel, nor
    // when the save fails, so nothing typed is lost.
    bool mayClose(const UserSettings& texts);
    void showHelp() const;
    // A failure no step caught, as the window's event boundary tells it: "Error: " with the
    // description and the number, in the error box.
    static void reportError(const ScvError& error);

private:
    std::optional<QString> choose(FileDialogRequest& request, const QString& current) const;

    ProgramPaths m_paths;
    ProfileSettings m_settings;
    HotKeyList m_hotKeys;
};

} // namespace scv::profile
