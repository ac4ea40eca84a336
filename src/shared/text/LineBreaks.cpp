#include "shared/text/LineBreaks.h"

#include "shared/text/TextCodecs.h"

namespace scv {

QString ToWidgetText(const QString& stored) {
    QString text = stored;
    text.replace(CRLF, QStringLiteral("\n"));
    // A lone CR (from a file of another platform) still breaks the line on screen.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString ToStoredText(const QString& widgetText) {
    QString text = widgetText;
    // A text typed in a widget holds bare line feeds; one pasted may already hold CR LF.
    text.replace(CRLF, QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), CRLF);
    return text;
}

QString FromDocumentText(const QString& rawText) {
    QString text = rawText;
    text.replace(QChar::ParagraphSeparator, CRLF);
    return text;
}

bool HasLineBreak(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

} // namespace scv
