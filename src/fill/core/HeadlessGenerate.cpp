/*
 * Builds a letter from the command line without a window. run parses the arguments, then generate
 * opens a HeadlessSession, loads the form and the optional answer file, stores each --set value in
 * the run-state recordset, merges and writes the letter, and for a converted format hands the
 * written file to an OfficeConverter. A ConsoleScope lives for the whole run, so every ShowError
 * goes to the console and is counted. Any counted message makes the exit code 1 even when the
 * letter was written.
 */
#include "fill/core/HeadlessGenerate.h"

#include "fill/core/CommandLine.h"
#include "fill/core/FillController.h"
#include "fill/core/HeadlessSession.h"
#include "fill/core/ProgramEnd.h"
#include "shared/core/ScvError.h"
#include "shared/merge/LongDate.h"
#include "shared/office/OfficeConverter.h"
#include "shared/seam/Interaction.h"
#include "shared/store/KeyFold.h"
#include "shared/store/WriteBatch.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/LineBreaks.h"

#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace scv::fill {

namespace {

// Installs a console seam for the run and counts what it reports.
class ConsoleScope {
public:
    int messages() const { return m_console.messageCount(); }

private:
    ConsoleInteraction m_console;
    // m_scope is declared after m_console, so it is built after the console it points to and
    // destroyed before it; the seam is installed only while that console exists.
    InteractionScope m_scope{&m_console};
};

// A date answer typed as the date frame shows it in the form's language is stored in the
// long date form, as the frame stores it; any other text as it stands.
QString storedDate(const QString& value, const QString& language) {
    // A value that ReadLetterDate reads as a date in the form's language is rewritten by
    // FormatLongDate; text it cannot read is stored as ToStoredText gives it.
    if (const auto date = LongDate::ReadLetterDate(value, language))
        return LongDate::FormatLongDate(*date);
    return ToStoredText(value);
}
int generate(const ProgramPaths& paths, const CommandLine::GenerateArguments& arguments,
             const ConsoleScope& console) {
    // The converter is made before the session opens, so a missing LibreOffice ends the run with
    // exit 1 before any file is written.
    std::optional<OfficeConverter> converter;
    if (LetterFormats::converted(arguments.format)) {
        // Before anything is written: a missing LibreOffice is a clear error of its own.
        try {
            converter.emplace(OfficeConverter::profileBelow(paths.cache(QString())));
        } catch (const ScvError& error) {
            ShowError(errorMessage(QStringLiteral("Error creating generated letter: "), error));
            return 1;
        }
    }
    HeadlessSession session(paths);
    if (!session.start())
        return 1;
    FillController& controller = session.controller();
    RunState& state = controller.State;

    // Set only after MergeAndWrite returns, so conversion and exit code 0 both depend on the
    // letter being on disk.
    bool written = false;
    // With no --output the letter goes to temp.rtf in the state folder.
    const QString output =
        arguments.output.isEmpty() ? paths.state(QStringLiteral("temp.rtf")) : arguments.output;
    try {
        session.openForm(arguments.tdf);
        if (!arguments.ans.isEmpty()) {
            // What is there but no file to read is reported by the load.
            if (QFileInfo::exists(arguments.ans))
                controller.Answers.LoadAnswerFile(arguments.ans);
            else
                ShowError(arguments.ans + QStringLiteral(" not found."));
        }
        Recordset& values = *state.OnExecutionRst;
        // Without a letter language the set stays empty, so no --set value is read as a date.
        const QSet<QString> dates =
            state.LetterLanguage.isEmpty() ? QSet<QString>() : state.DateVariables();
        for (const auto& [name, value] : arguments.sets) {
            // An undeclared name is reported and skipped; the other values are still applied, but
            // the message makes the exit code 1.
            values.seek(QStringLiteral("="), name);
            if (values.noMatch()) {
                ShowError(name + QStringLiteral(" is not a declared variable."));
                continue;
            }
            values.edit();
            // The name is folded with FoldKey before it is looked up in the date variables.
            values.setField(tdf::ValueField, dates.contains(FoldKey(name))
                                                 ? storedDate(value, state.LetterLanguage)
                                                 : ToStoredText(value));
            values.update();
        }
        try {
            // One read of the private run state for all of the merge's look-ups.
            WriteBatch reading(state.RunStateDatabase);
            controller.Fn.MergeAndWrite(output);
            reading.commit();
            written = true;
        } catch (const ScvError& error) {
            ShowError(errorMessage(QStringLiteral("Error creating generated letter: "), error));
        }
        controller.CloseDatabases();
    } catch (const ProgramEnd&) {
        return 1;
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error: "), error));
    }
    if (written && converter) {
        try {
            // convert takes (source, target) pairs and returns one failure text per pair; value(0)
            // is that of the single pair, and it is empty when the conversion succeeded.
            const QString failure =
                converter
                    ->convert({{output, LetterFormats::beside(output, arguments.format)}},
                              arguments.format)
                    .value(0);
            if (!failure.isEmpty())
                ShowError(QStringLiteral("Error creating generated letter: ") + failure);
        } catch (const ScvError& error) {
            ShowError(errorMessage(QStringLiteral("Error creating generated letter: "), error));
        }
    }
    return written && console.messages() == 0 ? 0 : 1;
}

} // namespace

int HeadlessGenerate::run(const ProgramPaths& paths, const QStringList& arguments) {
    // Help is checked before parsing, so it prints the usage to standard output and exits 0
    // whatever else is on the line.
    if (CommandLine::modeOf(arguments) == CommandLine::Mode::Help) {
        std::fputs(qUtf8Printable(CommandLine::usage()), stdout);
        return 0;
    }
    CommandLine::GenerateArguments parsed;
    try {
        parsed = CommandLine::parseGenerate(arguments);
    } catch (const ScvError& error) {
        // The console seam is not installed yet, so the usage error and the usage text are printed
        // straight to standard error.
        std::fprintf(stderr, "%s\n%s",
                     qUtf8Printable(
                         errorMessage(QStringLiteral("Error in command-line arguments: "), error)),
                     qUtf8Printable(CommandLine::usage()));
        return 2;
    }
    const ConsoleScope console;
    return generate(paths, parsed, console);
}

} // namespace scv::fill
