#include "fill/core/HeadlessGenerate.h"

#include "fill/core/CommandLine.h"
#include "fill/core/FillController.h"
#include "fill/core/NullFillView.h"
#include "fill/core/ProgramEnd.h"
#include "shared/core/AtomicFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/LineBreaks.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace scv::fill {

namespace {

const QString ScratchPrefix = QStringLiteral("scvfill-generate");
// What SQLite and the copy make in the scratch folder.
const QStringList RunStateFiles{QStringLiteral("OnExec.mdb"), QStringLiteral("OnExec.mdb-journal"),
                                QStringLiteral("OnExec.mdb-wal"), QStringLiteral("OnExec.mdb-shm")};

// Installs a console seam for the run and counts what it reports.
class ConsoleScope {
public:
    int messages() const { return m_console.messageCount(); }

private:
    ConsoleInteraction m_console;
    InteractionScope m_scope{&m_console};
};

int generate(const QString& programDir, const CommandLine::GenerateArguments& arguments,
             const ConsoleScope& console) {
    // A private copy of the run-state database: a window of the program may be running on
    // the program directory's own, and the program directory may be read-only. Its folder
    // carries this process's id, so a later run removes it if this one is killed.
    const QString tempPath = QDir::tempPath();
    RemoveStaleScratchDirs(tempPath, ScratchPrefix, RunStateFiles);
    QTemporaryDir scratch(ScratchDirTemplate(tempPath, ScratchPrefix));
    if (!scratch.isValid()) {
        ShowError(QStringLiteral("Error starting up: cannot make a temporary directory"));
        return 1;
    }
    const QString runState = scratch.filePath(QStringLiteral("OnExec.mdb"));
    NullFillView view;
    FillController controller(view, programDir);
    RunState& state = controller.State;
    try {
        CopyFileAtomically(programDir + QStringLiteral("OnExec.mdb"), runState);
        ReadSettings(programDir + QStringLiteral("settings.txt"), state.Settings);
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error starting up: "), error));
        return 1;
    }
    state.RunStateOverride = runState;
    state.TDFFilename = arguments.tdf;

    bool written = false;
    try {
        controller.OpenTDF(state.TDFFilename);
        if (!arguments.ans.isEmpty()) {
            if (QFileInfo(arguments.ans).isFile())
                controller.LoadAnswerFile(arguments.ans);
            else
                ShowError(arguments.ans + QStringLiteral(" not found."));
        }
        Recordset& values = *state.OnExecutionRst;
        for (const auto& [name, value] : arguments.sets) {
            values.seek(QStringLiteral("="), name);
            if (values.noMatch()) {
                ShowError(name + QStringLiteral(" is not a declared variable."));
                continue;
            }
            values.edit();
            values.setField(tdf::ValueField, ToStoredText(value));
            values.update();
        }
        const QString output =
            arguments.output.isEmpty() ? programDir + QStringLiteral("temp.rtf") : arguments.output;
        try {
            controller.Fn.MergeAndWrite(output);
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
    return written && console.messages() == 0 ? 0 : 1;
}

} // namespace

int HeadlessGenerate::run(const QString& programDir, const QStringList& arguments) {
    if (CommandLine::modeOf(arguments) == CommandLine::Mode::Help) {
        std::fputs(qUtf8Printable(CommandLine::usage()), stdout);
        return 0;
    }
    CommandLine::GenerateArguments parsed;
    try {
        parsed = CommandLine::parseGenerate(arguments);
    } catch (const ScvError& error) {
        std::fprintf(stderr, "%s\n%s",
                     qUtf8Printable(
                         errorMessage(QStringLiteral("Error in command-line arguments: "), error)),
                     qUtf8Printable(CommandLine::usage()));
        return 2;
    }
    const ConsoleScope console;
    return generate(programDir, parsed, console);
}

} // namespace scv::fill
