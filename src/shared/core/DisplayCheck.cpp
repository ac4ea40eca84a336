/*
 * Decides before Qt starts whether a window can open, and strips Qt's own -platform pair from the
 * arguments the program parses itself. The display test applies only on Unix other than macOS;
 * elsewhere a window is always taken as possible. DisplayAvailable and WithoutPlatformArgument
 * share isPlatformOption, so the option that counts as choosing a platform is the same one that is
 * removed.
 */
#include "shared/core/DisplayCheck.h"

namespace scv {

namespace {

bool isPlatformOption(const QString& argument) {
    return argument == QStringLiteral("-platform") || argument == QStringLiteral("--platform");
}

} // namespace

bool DisplayAvailable(const QStringList& arguments, const QProcessEnvironment& environment) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return true;
    // Only an option with a value after it counts, since the loop stops one short of the end; a
    // trailing -platform with no name falls through to the display test.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (isPlatformOption(arguments.at(i)))
            return true;
    }
    return !environment.value(QStringLiteral("DISPLAY")).isEmpty() ||
           !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
#else
    Q_UNUSED(arguments);
    Q_UNUSED(environment);
    return true;
#endif
}

QStringList WithoutPlatformArgument(const QStringList& arguments) {
    QStringList result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (isPlatformOption(arguments.at(i)) && i + 1 < arguments.size())
            ++i;
        else
            result << arguments.at(i);
    }
    return result;
}

QString NoDisplayMessage(const QString& program) {
    return program + QStringLiteral(": no display found (neither DISPLAY nor WAYLAND_DISPLAY is "
                                    "set), so the window cannot be shown.\n");
}

} // namespace scv
