#include "shared/text/GrabText.h"

#include "shared/core/ScvError.h"
#include "shared/text/TextDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace scv {

QString TemplateSizeLimit() {
    return QStringLiteral("%1 MiB (%2 bytes)")
        .arg(MaxTemplateBytes / (1024 * 1024))
        .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(MaxTemplateBytes));
}

QString GrabText(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw ScvError::fileNotFound();
    // A device never ends and a pipe may never deliver: only a regular file is read.
    if (!info.isFile())
        throw ScvError(ErrorNumber::PathFileAccess, QStringLiteral("The template ") + path +
                                                        QStringLiteral(" is not a regular file"));
    const auto tooLarge = [&path] {
        return ScvError(ErrorNumber::Overflow, QStringLiteral("The template ") + path +
                                                   QStringLiteral(" is too large: the limit is ") +
                                                   TemplateSizeLimit());
    };
    if (info.size() > MaxTemplateBytes)
        throw tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScvError::pathFileAccess();
    // Read no further than the limit, also when the file grew since it was measured.
    QByteArray read = file.read(MaxTemplateBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw ScvError::pathFileAccess();
    if (read.size() > MaxTemplateBytes)
        throw tooLarge();
    QString text = DecodeWindows1252(read);
    read = QByteArray(); // the bytes are not needed past here: half the memory of a big file
    // Line ends are dropped in place, in one pass.
    QChar* data = text.data();
    const qsizetype size = text.size();
    qsizetype kept = 0;
    for (qsizetype k = 0; k < size; ++k) {
        const QChar c = data[k];
        if (c == QLatin1Char('\r')) {
            if (k + 1 < size && data[k + 1] == QLatin1Char('\n'))
                ++k;
            continue;
        }
        data[kept++] = c;
    }
    text.truncate(kept);
    return text;
}

} // namespace scv
