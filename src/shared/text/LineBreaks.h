#pragma once

#include <QString>

namespace scv {

// Stored texts break lines with CR LF; text widgets and command lines use a bare line feed.
QString ToWidgetText(const QString& stored);
QString ToStoredText(const QString& widgetText);
// The raw text of a text document (QTextDocument::toRawText) as stored text: its paragraph
// separators become CR LF and every other character stays as typed (no-break spaces, line
// separators), unlike a document's plain text, which turns those into blanks and line feeds.
QString FromDocumentText(const QString& rawText);
// Whether text holds a line break of any kind.
bool HasLineBreak(const QString& text);

} // namespace scv
