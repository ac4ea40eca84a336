#pragma once

#include "shared/text/TextCodecs.h"

#include <QString>

namespace scv {

// The longest template the programs take: every bracket stands within the first 32,767
// characters, and what follows the last one goes whole into a letter of at most 32,767.
constexpr qsizetype MaxTemplateLength = 2 * MaxTextLength;

// An RTF template as one text: its Windows-1252 bytes read line by line and joined with
// nothing between them. A line ends at CR LF or at a lone CR; a lone LF stays in the text.
// Throws ScvError when the file is missing (FileNotFound) or unreadable (PathFileAccess), is
// no regular file (a device, a pipe, a directory: it might never end) or is longer than
// MaxTemplateLength bytes (Overflow); nothing is read then.
QString GrabText(const QString& path);

} // namespace scv
