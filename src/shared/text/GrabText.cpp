#include "shared/text/GrabText.h"

#include "shared/core/ScvError.h"
#include "shared/text/TextDecoding.h"

#include <QFile>

namespace scv {

QString GrabText(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw ScvError(ErrorNumber::FileNotFound, QStringLiteral("File not found"));
    if (!file.open(QIODevice::ReadOnly))
        throw ScvError(ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ScvError(ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error"));
    const QString decoded = DecodeWindows1252(bytes);
    QString text;
    text.reserve(decoded.size());
    for (qsizetype k = 0; k < decoded.size(); ++k) {
        const QChar c = decoded.at(k);
        if (c == QLatin1Char('\r')) {
            if (k + 1 < decoded.size() && decoded.at(k + 1) == QLatin1Char('\n'))
                ++k;
            continue;
        }
        text.append(c);
    }
    return text;
}

} // namespace scv
