/*
 * Turns scvfill's arguments, without the program name, into a mode and into that mode's argument
 * set, and holds the help text. modeOf looks only at the first argument. The window reads either
 * the /d/ and /s/ markers from the arguments joined by blanks or the conventional options.
 * --generate and --batch each build a QCommandLineParser through OptionParser, read their values
 * and refuse inconsistent combinations with an InvalidArgument ScvError carrying a readable
 * description. The options that more than one mode shares are file-level constants.
 */
#include "fill/core/CommandLine.h"

#include "shared/core/ScvError.h"

#include <QCommandLineParser>

namespace scv::fill {

namespace {

// Each marker both opens and closes its value, as in "/d/FORM.tdf/d/".
const QString DMarker = QStringLiteral("/d/");
const QString SMarker = QStringLiteral("/s/");

// Only space characters are stripped from either end; tabs and newlines stay, unlike
// QString::trimmed. For example "  a b  " gives "a b".
QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// Every parse error uses ErrorNumber::InvalidArgument, so only the description tells the cases
// apart.
ScvError argumentError(const QString& description) {
    return ScvError(ErrorNumber::InvalidArgument, description);
}

// The conventional options, with the program name that QCommandLineParser expects first.
class OptionParser {
public:
    explicit OptionParser(const QList<QCommandLineOption>& options) {
        // "-answers" is "--answers", never "-a -n -s ...".
        m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        m_parser.addOptions(options);
    }

    // Throws an argument error naming what is wrong.
    const QCommandLineParser& parse(const QStringList& arguments) {
        // QCommandLineParser::parse takes the first entry as the program name and skips it, so a
        // name is put in front of the real arguments.
        if (m_parser.parse(QStringList{QStringLiteral("scvfill")} + arguments))
            return m_parser;
        // Only the first unknown name is reported, in the form the user typed it.
        const QStringList unknown = m_parser.unknownOptionNames();
        if (!unknown.isEmpty())
            throw argumentError(QStringLiteral("Unknown option %1")
                                    .arg(asWritten(arguments, unknown.constFirst())));
        // The only other failure: an option that takes a value stands last, without one.
        throw argumentError(QStringLiteral("Missing value after %1")
                                .arg(arguments.isEmpty() ? QString() : arguments.constLast()));
    }

private:
    // The option as the user typed it ("-x" or "--x", without "=value").
    static QString asWritten(const QStringList& arguments, const QString& name) {
        // Example: for the argument "-pfd=1" and the unknown name "pfd", this returns "-pfd". When
        // no argument matches, the long form is given.
        for (const QString& argument : arguments) {
            // section keeps the text before the first '=', so "--foo=bar" is compared as "--foo".
            const QString option = argument.section(QLatin1Char('='), 0, 0);
            if (option == QStringLiteral("-") + name || option == QStringLiteral("--") + name)
                return option;
        }
        return QStringLiteral("--") + name;
    }

    QCommandLineParser m_parser;
};

// AnswersOption is shared by the window and --generate; PdfOption and FormatOption by --generate
// and --batch.
const QCommandLineOption AnswersOption(QStringLiteral("answers"), QString(),
                                       QStringLiteral("FILE.ans"));
const QCommandLineOption PdfOption(QStringLiteral("pdf"));
const QCommandLineOption FormatOption(QStringLiteral("format"), QString(), QStringLiteral("FMT"));

// --pdf or --format FMT; one format per run.
LetterFormat formatOf(const QCommandLineParser& parsed) {
    // Without --format, the choice is only between --pdf and the RTF default.
    if (!parsed.isSet(FormatOption))
        return parsed.isSet(PdfOption) ? LetterFormat::Pdf : LetterFormat::Rtf;
    const QString name = parsed.value(FormatOption);
    const std::optional<LetterFormat> format = LetterFormats::named(name);
    if (!format)
        throw argumentError(QStringLiteral("--format needs one of %1, not \"%2\"")
                                .arg(LetterFormats::names().join(QStringLiteral(", ")), name));
    // --pdf next to --format is accepted only when FMT is pdf or rtf, and then --pdf wins. So
    // "--pdf --format rtf" yields Pdf, while "--pdf --format docx" is refused.
    if (parsed.isSet(PdfOption) && *format != LetterFormat::Pdf && *format != LetterFormat::Rtf)
        throw argumentError(
            QStringLiteral("--pdf and --format %1 ask for two formats; give one").arg(name));
    return parsed.isSet(PdfOption) ? LetterFormat::Pdf : *format;
}

// --generate and --batch take everything through options, so any positional argument is refused,
// and only the first one is named.
void refuseArguments(const QCommandLineParser& parsed) {
    if (!parsed.positionalArguments().isEmpty())
        throw argumentError(QStringLiteral("Unexpected argument %1")
                                .arg(parsed.positionalArguments().constFirst()));
}

} // namespace

// Only the first argument decides: "FORM.tdf --batch" starts the window mode, not the batch.
CommandLine::Mode CommandLine::modeOf(const QStringList& arguments) {
    if (!arguments.isEmpty()) {
        if (arguments.first() == QStringLiteral("--generate"))
            return Mode::Generate;
        if (arguments.first() == QStringLiteral("--batch"))
            return Mode::Batch;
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
    // Example: "/d/" in "/d/a.tdf/d/" gives first 0 and second 8, so the length is 8-0-3 = 5,
    // which is "a.tdf".
    const qsizetype length = second - first - marker.size();
    // This length is negative only when the second marker overlaps the first. In "/d/d/", first is
    // 0 and second is 2, so the length is -1.
    if (length < 0)
        throw ScvError::invalidArgument();
    return trimBlanks(commandLine.mid(first + marker.size(), length));
}

CommandLine::WindowArguments CommandLine::parseWindow(const QStringList& arguments) {
    WindowArguments result;
    // When a marker is present anywhere, the conventional options are not parsed at all, so
    // "--answers x" next to a marker is ignored.
    if (hasMarkers(arguments)) {
        // Joining by blanks brings back a path that the shell split at a space. The arguments
        // "/d/My" and "Form.tdf/d/" give "My Form.tdf".
        const QString joined = arguments.join(QLatin1Char(' '));
        result.tdf = CutSwitchValue(DMarker, joined);
        result.ans = CutSwitchValue(SMarker, joined);
        return result;
    }
    // Only --answers is known here, so options of --generate or --batch given in window mode are
    // reported as unknown.
    OptionParser options({AnswersOption});
    const QCommandLineParser& parsed = options.parse(arguments);
    const QStringList forms = parsed.positionalArguments();
    // At most one form is allowed. None leaves tdf empty, because value(0) on an empty list gives
    // "".
    if (forms.size() > 1)
        throw argumentError(QStringLiteral("Unexpected argument %1").arg(forms.at(1)));
    result.tdf = forms.value(0);
    result.ans = parsed.value(AnswersOption);
    return result;
}

CommandLine::GenerateArguments CommandLine::parseGenerate(const QStringList& arguments) {
    GenerateArguments result;
    // The first argument must be --generate itself, because it is parsed as the option whose value
    // is the form.
    if (arguments.isEmpty() || arguments.first() != QStringLiteral("--generate"))
        throw argumentError(QStringLiteral("Expected --generate"));
    const QCommandLineOption generate(QStringLiteral("generate"), QString(),
                                      QStringLiteral("FORM.tdf"));
    const QCommandLineOption output(QStringLiteral("output"), QString(),
                                    QStringLiteral("LETTER.rtf"));
    const QCommandLineOption set(QStringLiteral("set"), QString(), QStringLiteral("NAME=VALUE"));
    OptionParser options({generate, AnswersOption, output, set, PdfOption, FormatOption});
    const QCommandLineParser& parsed = options.parse(arguments);
    refuseArguments(parsed);
    result.tdf = parsed.value(generate);
    result.ans = parsed.value(AnswersOption);
    result.output = parsed.value(output);
    result.format = formatOf(parsed);
    // --set may repeat. Each one is split at its first '=', so "A=b=c" sets A to "b=c". "=x"
    // (equals at 0) and "x" (equals at -1) are refused.
    for (const QString& assignment : parsed.values(set)) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (equals <= 0)
            throw argumentError(QStringLiteral("--set needs NAME=VALUE, not %1").arg(assignment));
        result.sets.append({assignment.left(equals), assignment.mid(equals + 1)});
    }
    // This is reached with "--generate=" or an empty next argument, where the parser accepted an
    // empty value.
    if (result.tdf.isEmpty())
        throw argumentError(QStringLiteral("--generate needs a template definition file"));
    return result;
}

CommandLine::BatchArguments CommandLine::parseBatch(const QStringList& arguments) {
    // As with --generate, "--batch" must come first, since it carries the form as its value.
    if (arguments.isEmpty() || arguments.first() != QStringLiteral("--batch"))
        throw argumentError(QStringLiteral("Expected --batch"));
    const QCommandLineOption batch(QStringLiteral("batch"), QString(), QStringLiteral("FORM.tdf"));
    const QCommandLineOption data(QStringLiteral("data"), QString(), QStringLiteral("ROWS.csv"));
    const QCommandLineOption sheet(QStringLiteral("sheet"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption db(QStringLiteral("db"), QString(), QStringLiteral("SOURCE"));
    const QCommandLineOption query(QStringLiteral("query"), QString(), QStringLiteral("SQL"));
    const QCommandLineOption answersDir(QStringLiteral("answers-dir"), QString(),
                                        QStringLiteral("DIR"));
    const QCommandLineOption outputDir(QStringLiteral("output-dir"), QString(),
                                       QStringLiteral("OUT"));
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("PATTERN"));
    const QCommandLineOption combined(QStringLiteral("combined"), QString(),
                                      QStringLiteral("FILE.pdf"));
    OptionParser options({batch, data, sheet, db, query, answersDir, outputDir, name, PdfOption,
                          FormatOption, combined});
    const QCommandLineParser& parsed = options.parse(arguments);
    refuseArguments(parsed);
    BatchArguments result;
    result.tdf = parsed.value(batch);
    result.data = parsed.value(data);
    result.sheet = parsed.value(sheet);
    result.db = parsed.value(db);
    result.query = parsed.value(query);
    result.answersDir = parsed.value(answersDir);
    result.outputDir = parsed.value(outputDir);
    result.name = parsed.value(name);
    // formatOf can throw, so a format conflict is reported before the source checks below.
    result.format = formatOf(parsed);
    result.combined = parsed.value(combined);
    if (result.tdf.isEmpty())
        throw argumentError(QStringLiteral("--batch needs a template definition file"));
    // isSet with an empty value comes from "--combined=" or an empty argument after it.
    if (parsed.isSet(combined) && result.combined.isEmpty())
        throw argumentError(QStringLiteral("--combined needs a path"));
    // Exactly one source is allowed. Zero or two of --data, --answers-dir and --db fail here, and
    // --query alone counts as no source.
    if (int(parsed.isSet(data)) + int(parsed.isSet(answersDir)) + int(parsed.isSet(db)) != 1)
        throw argumentError(QStringLiteral("--batch needs one of --data, --db or --answers-dir"));
    if ((parsed.isSet(data) && result.data.isEmpty()) ||
        (parsed.isSet(answersDir) && result.answersDir.isEmpty()))
        throw argumentError(QStringLiteral("--data and --answers-dir need a path"));
    // Example: "--data rows.csv --query x" passes the count above and is refused here.
    if (parsed.isSet(db) != parsed.isSet(query))
        throw argumentError(QStringLiteral("--db and --query go together"));
    // A query made only of whitespace counts as empty, through trimmed().
    if (parsed.isSet(db) && (result.db.isEmpty() || result.query.trimmed().isEmpty()))
        throw argumentError(QStringLiteral("--db needs a source and --query a query"));
    // --sheet is accepted only next to --data and only with a non-empty name.
    if (parsed.isSet(sheet) && (!parsed.isSet(data) || result.sheet.isEmpty()))
        throw argumentError(QStringLiteral("--sheet needs the name of a sheet of --data"));
    if (result.outputDir.isEmpty())
        throw argumentError(QStringLiteral("--batch needs --output-dir"));
    // An omitted --name leaves the row-number default; only an explicitly empty pattern is
    // refused.
    if (parsed.isSet(name) && result.name.isEmpty())
        throw argumentError(QStringLiteral("--name needs a pattern"));
    return result;
}

// This tests the same blank-joined text that parseWindow cuts, so the two agree on whether markers
// are present.
bool CommandLine::hasMarkers(const QStringList& arguments) {
    const QString joined = arguments.join(QLatin1Char(' '));
    return joined.contains(DMarker) || joined.contains(SMarker);
}

QString CommandLine::usage() {
    return QStringLiteral(
        "Usage:\n"
        "  scvfill [FORM.tdf] [--answers FILE.ans]\n"
        "  scvfill /d/FORM.tdf/d/ [/s/FILE.ans/s/]\n"
        "      Starts the fill-in window on the form, opening the answer file. Without a\n"
        "      display, or with an unknown option, it says so and exits with status 2.\n"
        "  scvfill --generate FORM.tdf [--answers FILE.ans] [--set NAME=VALUE]...\n"
        "          [--output LETTER.rtf] [--pdf | --format FMT]\n"
        "      Makes the letter without a window: the form's default values (today's date\n"
        "      for dates), then the answer file's values, then each --set value (NAME must be\n"
        "      a declared variable), merged into the form's RTF template with the name and\n"
        "      salutation of the user's settings.txt. The letter is written to LETTER.rtf\n"
        "      (default: the user's temp.rtf; see \"Where files live\"); no word processor is\n"
        "      started. Every message is printed on standard error. Exit status 0 only when\n"
        "      the letter was written and no message was reported; 1 otherwise; 2 for wrong\n"
        "      arguments. --format FMT also writes the letter as FMT beside it: pdf\n"
        "      (LETTER.pdf), docx (Word) or odt (OpenDocument), through LibreOffice (package\n"
        "      libreoffice-writer-nogui); rtf, the default, writes the RTF alone. --pdf is\n"
        "      --format pdf. A conversion that ends with no letter or stops converting is\n"
        "      reported (see the limit below). A date is set as the date frame shows it\n"
        "      (\"14. Dezember 2026\" where the form's letters are German), in the long date\n"
        "      form (\"December 14, 2026\") or as yyyy-mm-dd.\n"
        "  scvfill --batch FORM.tdf (--data ROWS [--sheet NAME] | --db SOURCE --query SQL\n"
        "          | --answers-dir DIR) --output-dir OUT [--name PATTERN]\n"
        "          [--pdf | --format FMT] [--combined FILE.pdf]\n"
        "      Makes one letter per row of ROWS (a .csv file, or a .ods or .xlsx spreadsheet:\n"
        "      its first sheet or the sheet NAME, read through LibreOffice, package\n"
        "      libreoffice-calc-nogui), per row of the query SQL on SOURCE (a SQLite file or\n"
        "      a PostgreSQL connection string, its password from the password file or\n"
        "      PGPASSWORD; the database refuses every write) or per answer file (*.ans) in\n"
        "      DIR, in name order, into the folder OUT. The header row (the query's column\n"
        "      names) names variables; each further row is a letter, its values put over the\n"
        "      form's defaults (rows count from 1 after the header; ROWS must be a regular\n"
        "      file of at most 1 GiB). Rows are read as letters are made. PATTERN\n"
        "      names each letter from its values with <Var> placeholders, for example\n"
        "      \"<LastName> <Subject>\"; the default is the row\n"
        "      number (0001.rtf). A name that holds \"/\", \"\\\" or a control character, is\n"
        "      \".\" or \"..\", or is blank is refused for its row; a name used twice becomes\n"
        "      \"NAME (2)\". A letter replaces only a regular file of its name in OUT; a\n"
        "      symbolic link there is refused for its row. Each problem is reported with its\n"
        "      row or answer file, and the other letters are still written. Progress and a\n"
        "      summary go to standard error.\n"
        "      --format FMT (pdf, docx, odt; --pdf is --format pdf) also writes each letter\n"
        "      as FMT beside it, a thousand to a LibreOffice; a file counts only when it is\n"
        "      whole. --combined FILE.pdf also writes every letter of the run into one PDF,\n"
        "      in row order, each letter starting on a new page (through pdfunite, package\n"
        "      poppler-utils). LibreOffice is ended, with every process it started, when it\n"
        "      converts no letter for 120 seconds (or as many as the environment variable\n"
        "      SCVFILL_PDF_IDLE_SECONDS says). It keeps its profile in the user's cache\n"
        "      (~/.cache/scrivana/libreoffice-profile, XDG_CACHE_HOME), so that a run after\n"
        "      the first starts it faster.\n"
        "      Exit status 0 when every letter was written, 1 when some were not, 2 when\n"
        "      nothing could run (wrong arguments, the form, the data, a header or column\n"
        "      naming no variable of the form, a refused query, no LibreOffice for a format,\n"
        "      no pdfunite for --combined).\n"
        "  scvfill --help | -h\n"
        "      Shows this text.\n"
        "  scvfill --version\n"
        "      Prints the program's name and version.\n"
        "Qt's standard options (-platform NAME, -style NAME, -reverse, ...) are accepted.\n"
        "\n"
        "Where files live: when the program's own folder holds new.mdb and may be written,\n"
        "everything is there. Otherwise the shipped files are in ../share/scrivana/ beside\n"
        "the program, settings.txt in ~/.config/scrivana/ and the run state and letters in\n"
        "~/.local/state/scrivana/ (XDG_CONFIG_HOME, XDG_STATE_HOME).\n");
}

} // namespace scv::fill
