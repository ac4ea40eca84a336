#include "shared/text/GrabText.h"

#include "shared/core/InputFile.h"
#include "shared/core/ScvError.h"
#include "shared/text/TextDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cstring>

namespace scv {

QString TemplateSizeLimit() {
    return QStringLiteral("%1 MiB (%2 bytes)")
        .arg(MaxTemplateBytes / (1024 * 1024))
        .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(MaxTemplateBytes));
}

QString GrabText(const QString& path) {
    // A device never ends and a pipe may never deliver: only a regular file is read.
    if (!CheckInputFile(path, QStringLiteral("template")))
        throw ScvError::fileNotFound();
    const QFileInfo info(path);
    const auto tooLarge = [&path] { return ScvError::templateTooLarge(path, TemplateSizeLimit()); };
    if (info.size() > MaxTemplateBytes)
        throw tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScvError::pathFileAccess();
    // Read what was measured and one byte more; a file that grew since is read on, but no
    // further than the limit.
    QByteArray read = file.read(info.size() + 1);
    if (file.error() == QFileDevice::NoError && read.size() > info.size())
        read += file.read(MaxTemplateBytes + 1 - read.size());
    if (file.error() != QFileDevice::NoError)
        throw ScvError::pathFileAccess();
    if (read.size() > MaxTemplateBytes)
        throw tooLarge();
    // Line ends are dropped from the bytes in place, a stretch without CR at a time.
    char* data = read.data();
    const qsizetype size = read.size();
    qsizetype kept = 0;
    qsizetype from = 0;
    while (from < size) {
        const auto* cr = static_cast<const char*>(std::memchr(data + from, '\r', size - from));
        const qsizetype stop = cr ? cr - data : size;
        std::memmove(data + kept, data + from, stop - from);
        kept += stop - from;
        from = stop + 1;
        if (cr && from < size && data[from] == '\n')
            ++from;
    }
    read.truncate(kept);
    QString text = DecodeWindows1252(read);
    return text;
}

} // namespace scv
