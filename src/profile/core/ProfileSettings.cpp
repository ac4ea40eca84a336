#include "profile/core/ProfileSettings.h"

namespace scv::profile {

ProfileSettings::ProfileSettings(const ProgramPaths& paths) : m_path(paths.settingsFile()) {}

void ProfileSettings::load() {
    try {
        ReadSettings(m_path, m_settings);
    } catch (...) {
        m_settings = UserSettings();
        throw;
    }
}

void ProfileSettings::save(const UserSettings& texts) {
    UserSettings saved = texts;
    saved.HotKeyBlock = RevertHKData(texts.HotKeys);
    // The measures read at start are the fallback when the file is gone or unreadable now.
    saved.Geometry = m_settings.Geometry;
    WriteSettingsTexts(m_path, saved);
    m_settings = saved;
}

} // namespace scv::profile
