/*
 * Turns "Description|pattern" pairs into Qt name filters. Each pair gives one entry: the
 * description without its trailing parenthesised list, followed by its patterns rebuilt in both
 * letter cases.
 */
#include "shared/seam/FileDialogFilter.h"

#include <QRegularExpression>

namespace scv {

namespace {

QString qtPatterns(const QString& patterns) {
    QStringList result;
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed == QLatin1String("*.*")) {
            result << QStringLiteral("*");
            continue;
        }
        // Lower and upper case are both added, with repeats dropped: "*.Tdf" gives "*.tdf *.TDF".
        for (const QString& variant : {trimmed.toLower(), trimmed.toUpper()}) {
            if (!result.contains(variant))
                result << variant;
        }
    }
    return result.join(QLatin1Char(' '));
}

} // namespace

QStringList QtNameFilters(const QString& filter) {
    static const QRegularExpression parenthesised(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // A final description without a pattern part is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        // Drops a trailing "(...)" so that only the rebuilt list shows: "Letters (*.tdf)" becomes
        // "Letters".
        description.remove(parenthesised);
        filters << description + QStringLiteral(" (") + qtPatterns(parts.at(i + 1)) +
                       QLatin1Char(')');
    }
    return filters;
}

} // namespace scv
