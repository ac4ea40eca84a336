/*
 * Joins the auto-save values below the base directory as one path component each, and stops at the
 * first value that is missing, empty or unsafe, naming its variable. The outcome tells the caller
 * which case stopped it. On Ready the path has no extension yet, and the folders still to be made
 * are listed for the caller.
 */
#include "fill/core/AutoSaveNaming.h"

#include <QFileInfo>

namespace scv::fill {

bool AutoSaveNaming::isSafeComponent(const QString& value) {
    if (value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\')))
        return false;
    // A line break or any other control character would end up in a folder's name.
    for (const QChar c : value) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    if (value == QStringLiteral(".") || value == QStringLiteral(".."))
        return false;
    // A value of only blanks such as "  " trims to empty and is refused here. A truly empty value
    // never gets this far in build, which reports it as EmptyValue.
    return !value.trimmed().isEmpty();
}

QString AutoSaveNaming::SafeComponentRule() {
    return QStringLiteral("it may not hold \"/\", \"\\\" or a control character such as a "
                          "line break, be \".\" or \"..\", or be only blanks.");
}

AutoSaveNaming::Result AutoSaveNaming::build(const QString& baseDirectory,
                                             const QStringList& entries,
                                             const ValueLookup& lookup) {
    Result result;
    if (baseDirectory.isEmpty() || !QFileInfo::exists(baseDirectory)) {
        result.outcome = Outcome::NoBaseDirectory;
        return result;
    }
    result.path = baseDirectory;
    for (qsizetype n = 0; n < entries.size(); ++n) {
        const QString& name = entries.at(n);
        const std::optional<QString> value = lookup(name);
        if (!value) {
            result.outcome = Outcome::Unmatched;
            result.variable = name;
            return result;
        }
        if (value->isEmpty()) {
            result.outcome = Outcome::EmptyValue;
            result.variable = name;
            return result;
        }
        if (!isSafeComponent(*value)) {
            result.outcome = Outcome::UnsafeValue;
            result.variable = name;
            return result;
        }
        // No doubled separator: base "/data/" with values "A" and "B" gives "/data/A/B". "/data/A"
        // is listed only when it is missing.
        if (!result.path.endsWith(QLatin1Char('/')))
            result.path += QLatin1Char('/');
        result.path += *value;
        // The last value names the file, never a directory.
        if (n + 1 < entries.size() && !QFileInfo::exists(result.path))
            result.directoriesToCreate << result.path;
    }
    result.outcome = Outcome::Ready;
    return result;
}

} // namespace scv::fill
