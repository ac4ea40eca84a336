#pragma once

#include <QString>

namespace scv {

// An RTF template as one text: its Windows-1252 bytes read line by line and joined with
// nothing between them. A line ends at CR LF or at a lone CR; a lone LF stays in the text.
// A missing file throws FileNotFound, an unreadable one PathFileAccess.
QString GrabText(const QString& path);

} // namespace scv
