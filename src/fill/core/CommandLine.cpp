#include "fill/core/CommandLine.h"

#include "shared/core/ScvError.h"

namespace scv::fill {

namespace {

const QString DMarker = QStringLiteral("/d/");
const QString SMarker = QStringLiteral("/s/");

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

ScvError argumentError(const QString& description) {
    return ScvError(ErrorNumber::InvalidArgument, description);
}

// The value of an option at position i (which is moved past it).
QString optionValue(const QStringList& arguments, qsizetype& i) {
    if (i + 1 >= arguments.size())
        throw argumentError(QStringLiteral("Missing value after %1").arg(arguments.at(i)));
    return arguments.at(++i);
}

} // namespace

CommandLine::Mode CommandLine::modeOf(const QStringList& arguments) {
    if (!arguments.isEmpty()) {
        if (arguments.first() == QStringLiteral("--generate"))
            return Mode::Generate;
        if (arguments.first() == QStringLiteral("--help") ||
            arguments.first() == QStringLiteral("-h"))
            return Mode::Help;
    }
    return Mode::Window;
}

QString CommandLine::CutSwitchValue(const QString& marker, const QString& commandLine) {
    const qsizetype first = commandLine.indexOf(marker);
    if (first < 0)
        return QString();
    // The next occurrence is searched from the character after the first one's first
    // character, so it may overlap the first.
    const qsizetype second = commandLine.indexOf(marker, first + 1);
    if (second < 0)
        return QString();
    const qsizetype length = second - first - marker.size();
    if (length < 0)
        throw ScvError(ErrorNumber::InvalidArgument,
                       QStringLiteral("Invalid procedure call or argument"));
    return trimBlanks(commandLine.mid(first + marker.size(), length));
}

CommandLine::WindowArguments CommandLine::parseWindow(const QStringList& arguments) {
    WindowArguments result;
    const QString joined = arguments.join(QLatin1Char(' '));
    if (joined.contains(DMarker) || joined.contains(SMarker)) {
        result.tdf = CutSwitchValue(DMarker, joined);
        result.ans = CutSwitchValue(SMarker, joined);
        return result;
    }
    bool formSeen = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QStringLiteral("--answers")) {
            result.ans = optionValue(arguments, i);
        } else if (argument.startsWith(QStringLiteral("--")) || formSeen) {
            throw argumentError(QStringLiteral("Unexpected argument %1").arg(argument));
        } else {
            result.tdf = argument;
            formSeen = true;
        }
    }
    return result;
}

CommandLine::GenerateArguments CommandLine::parseGenerate(const QStringList& arguments) {
    GenerateArguments result;
    if (arguments.isEmpty() || arguments.first() != QStringLiteral("--generate"))
        throw argumentError(QStringLiteral("Expected --generate"));
    qsizetype i = 0;
    result.tdf = optionValue(arguments, i);
    for (++i; i < arguments.size(); ++i) {
        const QString& option = arguments.at(i);
        if (option == QStringLiteral("--answers")) {
            result.ans = optionValue(arguments, i);
        } else if (option == QStringLiteral("--output")) {
            result.output = optionValue(arguments, i);
        } else if (option == QStringLiteral("--set")) {
            const QString assignment = optionValue(arguments, i);
            const qsizetype equals = assignment.indexOf(QLatin1Char('='));
            if (equals <= 0)
                throw argumentError(
                    QStringLiteral("--set needs NAME=VALUE, not %1").arg(assignment));
            result.sets.append({assignment.left(equals), assignment.mid(equals + 1)});
        } else {
            throw argumentError(QStringLiteral("Unexpected argument %1").arg(option));
        }
    }
    if (result.tdf.isEmpty())
        throw argumentError(QStringLiteral("--generate needs a template definition file"));
    return result;
}

QString CommandLine::usage() {
    return QStringLiteral(
        "Usage:\n"
        "  scvfill [FORM.tdf] [--answers FILE.ans]\n"
        "  scvfill /d/FORM.tdf/d/ [/s/FILE.ans/s/]\n"
        "      Starts the fill-in window on the form, opening the answer file.\n"
        "  scvfill --generate FORM.tdf [--answers FILE.ans] [--set NAME=VALUE]...\n"
        "          [--output LETTER.rtf]\n"
        "      Makes the letter without a window: the form's default values (today's date\n"
        "      for dates), then the answer file's values, then each --set value (NAME must be\n"
        "      a declared variable), merged into the form's RTF template with the name and\n"
        "      salutation of settings.txt in the program directory. The letter is written to\n"
        "      LETTER.rtf (default: temp.rtf in the program directory); no word processor is\n"
        "      started. Every message is printed on standard error. Exit status 0 only when\n"
        "      the letter was written and no message was reported; 1 otherwise; 2 for wrong\n"
        "      arguments.\n"
        "  scvfill --help\n"
        "      Shows this text.\n");
}

} // namespace scv::fill
