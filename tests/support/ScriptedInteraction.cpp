/*
 * Implements the Interaction seam for tests: each call is appended to a public record list, and
 * questions, dialogs and file choices are answered from queues filled beforehand, taken front
 * first. A call the queues cannot answer adds a line to unexpected and returns a refusal, which is
 * Cancel, 0 or nullopt.
 */
#include "ScriptedInteraction.h"

#include "shared/core/ScvError.h"

namespace scv {

ScriptedInteraction::ScriptedInteraction() : m_scope(this) {}

ScriptedInteraction::~ScriptedInteraction() = default;

void ScriptedInteraction::failStartProgram(int number, const QString& description) {
    m_startFailure = std::make_pair(number, description);
}

MessageResult ScriptedInteraction::messageBox(const QString& text, const QString& title,
                                              MessageIcon icon, MessageButtons buttons) {
    boxes << Box{text, title, icon, buttons};
    // An Ok-only box needs no decision, so it is recorded but takes no queued answer.
    if (buttons == MessageButtons::Ok)
        return MessageResult::Ok;
    if (m_answers.isEmpty()) {
        unexpected << QStringLiteral("unanswered question: ") + text;
        return MessageResult::Cancel;
    }
    return m_answers.takeFirst();
}

int ScriptedInteraction::execDialog(QDialog& dialog) {
    if (m_dialogs.isEmpty()) {
        unexpected << QStringLiteral("unscripted dialog");
        return 0;
    }
    return m_dialogs.takeFirst()(dialog);
}

void ScriptedInteraction::showHelp(const QString& helpFile, HelpCommand command,
                                   const QString& keyword) {
    helpRequests << Help{helpFile, command, keyword};
}

void ScriptedInteraction::startProgram(const QString& program, const QStringList& arguments) {
    // Throws before recording, so a failed start is absent from startedPrograms; clearRecords
    // keeps the failure set.
    if (m_startFailure)
        throw ScvError(m_startFailure->first, m_startFailure->second);
    startedPrograms << StartedProgram{program, arguments};
}

QStringList ScriptedInteraction::boxTexts() const {
    QStringList texts;
    for (const Box& box : boxes)
        texts << box.text;
    return texts;
}

// Queued answers and a set start failure survive; only the records are emptied.
void ScriptedInteraction::clearRecords() {
    boxes.clear();
    fileDialogs.clear();
    helpRequests.clear();
    startedPrograms.clear();
    unexpected.clear();
}

std::optional<QString> ScriptedInteraction::chooseFile(FileDialogKind kind,
                                                       const FileDialogRequest& request) {
    fileDialogs << FileDialog{kind == FileDialogKind::Save, request};
    // A queued cancel returns nullopt without counting as unexpected.
    if (m_files.isEmpty()) {
        unexpected << QStringLiteral("unscripted file dialog: ") + request.title;
        return std::nullopt;
    }
    return m_files.takeFirst();
}

} // namespace scv
