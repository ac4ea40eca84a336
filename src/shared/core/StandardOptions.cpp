/*
 * Gives the program its name and version, answers --version and --help when they come first, and
 * takes Qt's own command-line options out of the arguments so a program's own parsing sees only
 * the rest. WithoutQtOptions runs each argument through optionName and drops Qt flags, "name="
 * forms and value options together with the argument after them.
 */
#include "shared/core/StandardOptions.h"

#include <QCoreApplication>

namespace scv {

namespace {

// Qt's options that take the next argument as their value.
const QStringList ValueOptions{
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
    QStringLiteral("display"),         QStringLiteral("geometry"),
    QStringLiteral("style"),           QStringLiteral("stylesheet")};
// Qt's options that stand alone, and those whose value follows a "=".
const QStringList FlagOptions{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                              QStringLiteral("nograb"), QStringLiteral("dograb")};
// These match by their start, so "-style=fusion" and "--stylesheet=a.qss" are both dropped.
const QStringList JoinedOptions{QStringLiteral("style="), QStringLiteral("stylesheet="),
                                QStringLiteral("qmljsdebugger=")};

// The option's name without its one or two dashes; "" for an argument that is no option.
QString optionName(const QString& argument) {
    // "--" is tested first so that "--style" gives "style", not "-style"; one dash or two both
    // work.
    if (argument.startsWith(QStringLiteral("--")))
        return argument.mid(2);
    if (argument.startsWith(QLatin1Char('-')))
        return argument.mid(1);
    return QString();
}

bool isJoined(const QString& name) {
    for (const QString& start : JoinedOptions) {
        if (name.startsWith(start))
            return true;
    }
    return false;
}

} // namespace

void NameProgram(const QString& program) {
    QCoreApplication::setApplicationName(program);
    QCoreApplication::setApplicationVersion(QStringLiteral(SCV_VERSION));
}

QString VersionText(const QString& program) {
    return program + QLatin1Char(' ') + QStringLiteral(SCV_VERSION) + QLatin1Char('\n');
}

bool AsksVersion(const QStringList& arguments) {
    // Only the first argument counts; a later "--version" is left to the program.
    return !arguments.isEmpty() && arguments.first() == QStringLiteral("--version");
}

bool AsksHelp(const QStringList& arguments) {
    return !arguments.isEmpty() && (arguments.first() == QStringLiteral("--help") ||
                                    arguments.first() == QStringLiteral("-h"));
}

QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString name = optionName(arguments.at(i));
        // Example: "-platform", "offscreen", "file.txt" leaves "file.txt". A value option with
        // nothing after it fails the size test and is kept; an argument with an empty name is kept
        // too.
        if (ValueOptions.contains(name) && i + 1 < arguments.size())
            ++i;
        else if (!FlagOptions.contains(name) && !isJoined(name))
            result << arguments.at(i);
    }
    return result;
}

} // namespace scv
