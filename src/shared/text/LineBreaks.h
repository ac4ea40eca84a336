#pragma once

#include <QString>

namespace scv {

// Stored texts break lines with CR LF; text widgets and command lines use a bare line feed.
QString ToWidgetText(const QString& stored);
QString ToStoredText(const QString& widgetText);
// Whether text holds a line break of any kind.
bool HasLineBreak(const QString& text);

} // namespace scv
