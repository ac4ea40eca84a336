#pragma once

#include "shared/text/TextCodecs.h"

#include <QString>

namespace scv {

// The largest template file the programs take, in bytes: far above what a word processor
// writes for a letter with pictures, low enough that reading one stays a moment's work.
constexpr qsizetype MaxTemplateBytes = 64 * 1024 * 1024;

// The bound as messages and --help write it: "64 MiB (67,108,864 bytes)".
QString TemplateSizeLimit();

// An RTF template as one text: its Windows-1252 bytes read line by line and joined with
// nothing between them. A line ends at CR LF or at a lone CR; a lone LF stays in the text.
// Throws ScvError when the file is missing (FileNotFound) or unreadable (PathFileAccess), is
// no regular file (a device, a pipe, a directory: it might never end) or is larger than
// MaxTemplateBytes (Overflow, "The template PATH is too large: ..."); nothing is read then.
QString GrabText(const QString& path);

} // namespace scv
