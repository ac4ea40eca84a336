#include "shared/text/CaseFold.h"

namespace scv {

QString CaseFolded(const QString& text) {
    qsizetype upper = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return text.toCaseFolded();
        if (upper < 0 && c >= u'A' && c <= u'Z')
            upper = i;
    }
    if (upper < 0)
        return text;
    QString folded = text;
    QChar* out = folded.data();
    for (qsizetype i = upper; i < folded.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (c >= u'A' && c <= u'Z')
            out[i] = QChar(char16_t(c + (u'a' - u'A')));
    }
    return folded;
}

} // namespace scv
