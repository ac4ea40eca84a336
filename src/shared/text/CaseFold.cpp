/*
 * Folds case like QString::toCaseFolded; for ASCII text, text without A to Z is returned as is and
 * other text has A to Z lowered one by one.
 */
#include "shared/text/CaseFold.h"

namespace scv {

QString CaseFolded(const QString& text) {
    bool upper = false;
    for (const QChar c : text) {
        // Any non-ASCII character hands the whole text to Qt.
        if (c.unicode() >= 0x80)
            return text.toCaseFolded();
        upper = upper || (c >= u'A' && c <= u'Z');
    }
    if (!upper)
        return text;
    QString folded(text.size(), Qt::Uninitialized);
    const QChar* in = text.constData();
    QChar* out = folded.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = in[i].unicode();
        out[i] = c >= u'A' && c <= u'Z' ? QChar(char16_t(c + (u'a' - u'A'))) : in[i];
    }
    return folded;
}

} // namespace scv
