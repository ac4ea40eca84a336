#pragma once

#include "shared/text/TextCodecs.h"

#include <QString>
#include <array>

namespace scv {

// The user settings of settings.txt: five texts (with their real double quotes) and six
// window measures in twips, negative meaning "not set".
struct UserSettings {
    QString Name;
    QString Salutation;
    QString HotKeyBlock; // the pair list of hot keys, unescaped
    QString EditorFilename;
    QString TDFFilename;
    PairList HotKeys; // SplitHotKeys of HotKeyBlock, made by ReadSettings

    enum Measure { MainLeft, MainTop, MainWidth, MainHeight, DefaultsWidth, DefaultsHeight };
    std::array<int, 6> Geometry{-1, -1, -1, -1, -1, -1};
};

// The eleven records as they stand in the file: texts still escaped.
struct SettingsRecords {
    std::array<QString, 5> texts;
    std::array<int, 6> numbers{-1, -1, -1, -1, -1, -1};
};

// Parses the first recordCount records of a settings file's bytes (the rest keep their
// defaults). Lines may end in CR LF or LF, the last one in neither; line breaks inside a text
// come back as CR LF. A measure outside -32768..32767 reads as -1 (not set). Throws ScvError
// on a truncated or garbled file.
SettingsRecords ParseSettingsRecords(const QByteArray& bytes, int recordCount = 11);
// The file's bytes: UTF-8, every record ending in CR LF, measures clamped to -32768..32767.
QByteArray FormatSettingsRecords(const SettingsRecords& records);

// Reads the file into settings. A missing file gives empty texts and -1 measures; a file that
// cannot be read or is malformed throws ScvError. Bad hot-key entries are reported.
void ReadSettings(const QString& path, UserSettings& settings);
// Only the name and the salutation a letter signs with, into settings (the rest left empty):
// nothing else is read, so nothing else is reported. Throws ScvError as ReadSettings.
void ReadLetterSettings(const QString& path, UserSettings& settings);
// Replaces the whole file with the settings, atomically, under the lock of the file (see
// below). Throws ScvError.
void WriteSettings(const QString& path, const UserSettings& settings);
// The editor's reader: record 4 as it stands in the file, quote codes left alone.
QString QuickSettings(const QString& path);

// Writes the five texts of settings over the six measures as they are in the file at this
// moment (the settings tool's save), and the reverse (the fill-in program's close), so that
// neither program undoes the other's save. The read and the write hold a lock file beside the
// file (path + ".lock") so that saves of several processes follow one another. A missing or
// unreadable file falls back to the values in settings.
void WriteSettingsTexts(const QString& path, const UserSettings& settings);
void WriteSettingsGeometry(const QString& path, const UserSettings& settings);

} // namespace scv
