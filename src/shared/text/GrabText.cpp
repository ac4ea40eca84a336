#include "shared/text/GrabText.h"

#include "shared/core/InputFile.h"
#include "shared/core/ScvError.h"
#include "shared/text/TextDecoding.h"

#include <QFile>
#include <QFileInfo>

namespace scv {

QString GrabText(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw ScvError::fileNotFound();
    // A device never ends and a pipe may never deliver: only a regular file is read.
    if (!info.isFile())
        throw NotRegularFile(QStringLiteral("template"), path);
    const auto tooLong = [&path] {
        return ScvError(ErrorNumber::Overflow,
                        QStringLiteral("The template ") + path +
                            QStringLiteral(" is longer than %1 characters").arg(MaxTemplateLength));
    };
    if (info.size() > MaxTemplateLength)
        throw tooLong();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScvError::pathFileAccess();
    // Read no further than the limit, also when the file grew since it was measured.
    const QByteArray read = file.read(MaxTemplateLength + 1);
    if (file.error() != QFileDevice::NoError)
        throw ScvError::pathFileAccess();
    if (read.size() > MaxTemplateLength)
        throw tooLong();
    const QString decoded = DecodeWindows1252(read);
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
