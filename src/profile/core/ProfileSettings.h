#pragma once

#include "shared/core/ProgramPaths.h"
#include "shared/settings/Settings.h"

namespace scv::profile {

// The user's settings.txt as the settings tool reads and saves it.
class ProfileSettings {
public:
    explicit ProfileSettings(const ProgramPaths& paths);

    QString path() const { return m_path; }
    const UserSettings& settings() const { return m_settings; }

    // Reads the file; a missing one gives empty texts. An unreadable or damaged file throws
    // ScvError and leaves empty settings. Malformed hot-key entries are reported and dropped.
    void load();
    // Writes the five texts of texts (the hot-key block made from its HotKeys) over the
    // window measures as they stand in the file at this moment, so a save never undoes what
    // the fill-in program wrote meanwhile. Throws ScvError; the file is then left whole.
    void save(const UserSettings& texts);

private:
    QString m_path;
    UserSettings m_settings;
};

} // namespace scv::profile
