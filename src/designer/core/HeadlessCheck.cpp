/*
 * Runs the designer's command-line mode. run parses the arguments with parse, prints the usage on
 * a usage error or on help, and otherwise hands the form to check. check copies the form into a
 * fresh scratch folder and opens the copy. It resolves the template path from the first Templates
 * row and gives CheckTemplateFile a lookup that seeks each placeholder name in the copy's
 * declarations. The report's box texts and then its warnings go to standard output, and its status
 * becomes the exit code; with --strict, warnings count as a problem.
 */
#include "designer/core/HeadlessCheck.h"

#include "designer/core/DesignerMessages.h"
#include "designer/core/TemplateChecker.h"
#include "designer/core/TemplateWarnings.h"
#include "shared/core/AtomicFile.h"
#include "shared/core/InputFile.h"
#include "shared/core/ProgramPaths.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/tdf/TemplateDefinitionFile.h"
#include "shared/text/GrabText.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

namespace scv::designer {

namespace {

const QString CheckOption = QStringLiteral("check");
const QString AllOption = QStringLiteral("all");
const QString StrictOption = QStringLiteral("strict");
const QString HelpOption = QStringLiteral("help");
// The same prefix goes to RemoveStaleScratchDirs and ScratchDirTemplate, so a later run recognises
// this run's folder as one of its own kind.
const QString ScratchPrefix = QStringLiteral("scvdesign-check");
const QString CopyName = QStringLiteral("check.tdf");
// What the copy and SQLite make in the scratch folder.
const QStringList CopyFiles{CopyName, CopyName + QStringLiteral("-journal"),
                            CopyName + QStringLiteral("-wal"), CopyName + QStringLiteral("-shm")};

// Writes each text as UTF-8 followed by a newline, so a box text with a line break inside prints
// it as it stands; the flush comes once, after the whole batch.
void print(const QStringList& texts) {
    for (const QString& text : texts)
        std::fprintf(stdout, "%s\n", qUtf8Printable(text));
    std::fflush(stdout);
}

// The outcome of parse: ok only when the arguments ask for help or name one form with nothing left
// over; otherwise error holds the usage message.
struct Parsed {
    bool ok = false;
    QString error;
    bool help = false;
    QString form;
    bool all = false;
    bool strict = false;
};

Parsed parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // Single-dash words are read as long options, so -check FORM.tdf and -help work like their
    // double-dash forms.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption(CheckOption, QString(), QStringLiteral("FORM.tdf")));
    parser.addOption(QCommandLineOption(AllOption));
    parser.addOption(QCommandLineOption(StrictOption));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), HelpOption}));
    Parsed parsed;
    // The parser expects the program name first, and the arguments arrive without it, so a name is
    // put in front.
    if (!parser.parse(QStringList{QStringLiteral("scvdesign")} + arguments)) {
        parsed.error = parser.errorText();
        return parsed;
    }
    parsed.help = parser.isSet(HelpOption);
    parsed.all = parser.isSet(AllOption);
    parsed.strict = parser.isSet(StrictOption);
    if (parser.isSet(CheckOption)) {
        const QStringList forms = parser.values(CheckOption);
        // --check given twice yields two values, and only one form is allowed.
        if (forms.size() != 1) {
            parsed.error = QStringLiteral("--check takes one form.");
            return parsed;
        }
        parsed.form = forms.constFirst();
    }
    // Every bare argument is an error here, even a form, because isHeadless sends a lone form to
    // the window instead.
    if (!parser.positionalArguments().isEmpty()) {
        parsed.error =
            QStringLiteral("Unexpected argument: ") + parser.positionalArguments().first();
        return parsed;
    }
    // Example: the arguments {"--all"} give "--all goes with --check FORM.tdf.", and {"--strict"}
    // gives the strict text. An empty parse with no help gives "Nothing to do.".
    if (!parsed.help && parsed.form.isEmpty()) {
        parsed.error = parsed.all      ? QStringLiteral("--all goes with --check FORM.tdf.")
                       : parsed.strict ? QStringLiteral("--strict goes with --check FORM.tdf.")
                                       : QStringLiteral("Nothing to do.");
        return parsed;
    }
    parsed.ok = true;
    return parsed;
}

// Returns an ExitCode. CouldNotRun comes when the scratch folder, the copy or its reading fails,
// or when the check could not run. ProblemFound comes for problems, or for warnings under strict;
// otherwise the result is Good.
int check(const QString& programDir, const QString& form, bool all, bool strict) {
    // The form is checked in a copy of its own, so it is never changed, whatever happens. The
    // copy's folder carries this process's id, so a later run removes it if this one is killed.
    const QString tempPath = QDir::tempPath();
    // Clears leftover scratch folders of earlier runs, which hold the copy's and SQLite's files,
    // before making this run's own.
    RemoveStaleScratchDirs(tempPath, ScratchPrefix, CopyFiles);
    QTemporaryDir scratch(ScratchDirTemplate(tempPath, ScratchPrefix));
    if (!scratch.isValid()) {
        print({LoadErrorText(ScvError::cannotMakeTemporary(QStringLiteral("directory")))});
        return HeadlessCheck::CouldNotRun;
    }
    const QString copy = scratch.filePath(CopyName);
    TemplateDefinitionFile file;
    QString templatePath;
    std::optional<FormVariables> variables;
    try {
        CheckInputFile(form, QStringLiteral("form"));
        CopyFileAtomically(form, copy);
        file.open(copy);
        Recordset& templates = file.TemplatesRst();
        templates.moveFirst();
        // The path is resolved against the original form's location, not the copy's, so a template
        // stored beside the form is still found.
        templatePath = ResolveTemplatePath(templates.text(tdf::TemplateField), programDir, form);
        // The primary-key index is what the equality seek in the lookup below searches.
        file.DeclarationsRst().setIndex(tdf::PrimaryKey);
        // Warnings only when asked for: the plain check prints what it always has.
        if (all || strict)
            variables = TemplateWarnings::ReadFormVariables(file.database());
    } catch (const ScvError& error) {
        print({LoadErrorText(ErrorOfFile(error, copy, form))});
        return HeadlessCheck::CouldNotRun;
    }
    Recordset& declarations = file.DeclarationsRst();
    const CheckReport report = CheckTemplateFile(
        templatePath,
        [&](const QString& name) {
            // A name counts as declared when the seek on the primary key finds a row.
            declarations.seek(QStringLiteral("="), name);
            return !declarations.noMatch();
        },
        all, variables ? &*variables : nullptr, ProgramPaths(programDir).cache(QString()));
    print(report.boxTexts);
    print(report.warnings);
    // Example: a good template with one warning exits 1 under --strict and 0 without it.
    switch (report.status) {
    case CheckReport::Status::Good:
        return strict && !report.warnings.isEmpty() ? HeadlessCheck::ProblemFound
                                                    : HeadlessCheck::Good;
    case CheckReport::Status::Problem:
        return HeadlessCheck::ProblemFound;
    // CouldNotRun, and any status the switch does not name, falls through to exit status 2.
    case CheckReport::Status::CouldNotRun:
        break;
    }
    return HeadlessCheck::CouldNotRun;
}

} // namespace

// Example: {"form.tdf"} and an empty list open the window. {"--check", "f.tdf"}, {"-h"} and
// {"a.tdf", "b.tdf"} run headless.
bool HeadlessCheck::isHeadless(const QStringList& arguments) {
    return !arguments.isEmpty() &&
           (arguments.first().startsWith(QLatin1Char('-')) || arguments.size() > 1);
}

// %1 is filled with the text of TemplateSizeLimit().
QString HeadlessCheck::usage() {
    return QStringLiteral(
               "Usage: scvdesign [FORM.tdf]\n"
               "       scvdesign --check FORM.tdf [--all] [--strict]\n"
               "       scvdesign --help | -h | --version\n"
               "\n"
               "--check FORM.tdf  Checks the RTF template of the template definition file "
               "FORM.tdf\n"
               "                  against the variables it declares, as the Template tab's "
               "\"Check\n"
               "                  template for correctness\" does. The template path of the form "
               "is\n"
               "                  taken as it is when absolute, otherwise below the program "
               "directory\n"
               "                  or, where it is not there, beside the form.\n"
               "                  Standard output gets exactly the text of the box the editor "
               "would\n"
               "                  show, its line break as a newline, followed by a newline:\n"
               "                  \"Look's good.\", or the first problem and the line it is on\n"
               "                  (\"On Line: \" and the number of \\par before it).\n"
               "--all             Goes on after each problem and prints every problem, one box "
               "text\n"
               "                  after another, in template order, and then the warnings,\n"
               "                  each beginning \"Warning: \": a placeholder outside every "
               "section\n"
               "                  (it stays in the letter as typed) with its line, a declared "
               "variable\n"
               "                  that neither the template nor any step uses, and a step "
               "whose\n"
               "                  variable is not declared.\n"
               "--strict          Prints the warnings as --all does and counts them as "
               "problems:\n"
               "                  exit status 1 when there is one. For build pipelines.\n"
               "--help, -h        Shows this text.\n"
               "--version         Prints the program's name and version.\n"
               "\n"
               "Exit status: 0 when the template is good, 1 when a problem was found, 2 when the\n"
               "check could not run: no such form or template, unreadable, or larger than\n"
               "%1. Its box text goes to standard output as well. The form is never\n"
               "changed. Warnings alone keep exit status 0; with --strict they make it 1.\n"
               "Usage errors are reported on standard error with exit status 2.\n"
               "\n"
               "Without an option scvdesign opens the editor's window, on FORM.tdf when one is "
               "given;\n"
               "that needs a display. Without one only --check, --help and --version run.\n"
               "Qt's standard options (-platform NAME, -style NAME, -reverse, ...) are accepted.\n")
        .arg(TemplateSizeLimit());
}

// A usage error prints the message and the usage on standard error. Help returns Good before any
// check, even when --check was given too.
int HeadlessCheck::run(const QString& programDir, const QStringList& arguments) {
    const Parsed parsed = parse(arguments);
    if (!parsed.ok) {
        std::fprintf(stderr, "scvdesign: %s\n\n%s", qUtf8Printable(parsed.error),
                     qUtf8Printable(usage()));
        return CouldNotRun;
    }
    if (parsed.help) {
        std::fputs(qUtf8Printable(usage()), stdout);
        return Good;
    }
    return check(programDir, parsed.form, parsed.all, parsed.strict);
}

} // namespace scv::designer
