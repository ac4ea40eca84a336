/*
 * Turns Word or OpenDocument templates into RTF once per version of the file and keeps the result
 * in the cache folder; other templates pass through unchanged. A version is named by a hash of its
 * absolute path, size and modification time, so a changed file gets a new cached RTF. The
 * conversion runs through OfficeConverter under Interaction's long work, so a window stays
 * responsive and the user can cancel.
 */
#include "shared/office/OfficeTemplate.h"

#include "shared/core/InputFile.h"
#include "shared/core/ScvError.h"
#include "shared/office/LetterFormat.h"
#include "shared/office/OfficeConverter.h"
#include "shared/seam/Interaction.h"
#include "shared/store/CancelFlag.h"
#include "shared/text/GrabText.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace scv {

namespace {

const QString Kind = QStringLiteral("template");

} // namespace

bool OfficeTemplate::isOffice(const QString& path) {
    const std::optional<LetterFormat> format = LetterFormats::named(QFileInfo(path).suffix());
    return format == LetterFormat::Docx || format == LetterFormat::Odt;
}

// Any change to path, size or modification time changes the SHA-256 digest, giving a new
// 64-character name under templates/.
QString OfficeTemplate::cachedPath(const QString& path, const QString& cacheDir) {
    const QFileInfo info(path);
    const QByteArray key = QFile::encodeName(info.absoluteFilePath()) + '\n' +
                           QByteArray::number(info.size()) + '\n' +
                           QByteArray::number(info.lastModified().toMSecsSinceEpoch());
    return QDir(cacheDir).filePath(
        QStringLiteral("templates/") +
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex()) +
        QStringLiteral(".rtf"));
}

QString OfficeTemplate::rtfFor(const QString& path, const QString& cacheDir) {
    // What is not there is reported by the reader as for every template.
    if (!isOffice(path) || !CheckInputFile(path, Kind, MaxTemplateBytes))
        return path;
    const QString cached = cachedPath(path, cacheDir);
    // A cached file that is not whole RTF is converted again, not used.
    if (LetterFormats::isWhole(LetterFormat::Rtf, cached))
        return cached;
    if (!QDir().mkpath(QFileInfo(cached).path()))
        throw ScvError::cannotMakeFolder(QFileInfo(cached).path());
    const OfficeConverter converter(OfficeConverter::profileBelow(cacheDir));
    // The first letter after a change of the file waits for LibreOffice: a window stays alive
    // meanwhile, and Escape ends the conversion.
    QString failure;
    CancelFlag cancel;
    Interaction::instance().runLongWork(
        [&] {
            // value(0) gives the single letter's reason; any non-empty reason, a cancel's
            // included, becomes an error naming the template.
            failure =
                converter.convert({{path, cached}}, LetterFormat::Rtf, LinkPolicy::Refuse, &cancel)
                    .value(0);
        },
        [&cancel] { cancel.request(); });
    if (!failure.isEmpty())
        throw ScvError::notMadeRtf(path, failure);
    return cached;
}

} // namespace scv
