#pragma once

#include "shared/seam/Interaction.h"

#include <QList>
#include <functional>

namespace scv {

// A test double of the seam: records every box, dialog, help request and started program,
// and answers from queues. An unexpected question or dialog is recorded as a failure.
class ScriptedInteraction : public Interaction {
public:
    struct Box {
        QString text;
        QString title;
        MessageIcon icon;
        MessageButtons buttons;
    };
    struct FileDialog {
        bool save;
        FileDialogRequest request;
    };
    struct Help {
        QString helpFile;
        HelpCommand command;
        QString keyword;
    };
    struct StartedProgram {
        QString program;
        QStringList arguments;
    };
    using DialogScript = std::function<int(QDialog&)>;

    ScriptedInteraction();
    ~ScriptedInteraction() override;

    // Queues: the next answers to questions, file dialogs (nullopt = cancel) and dialogs.
    void answer(MessageResult result) { m_answers << result; }
    void chooseFileName(const QString& path) { m_files << std::optional<QString>(path); }
    void cancelFileDialog() { m_files << std::optional<QString>(); }
    void onDialog(DialogScript script) { m_dialogs << std::move(script); }
    // Makes startProgram fail with this error.
    void failStartProgram(int number, const QString& description);

    MessageResult messageBox(const QString& text, const QString& title, MessageIcon icon,
                             MessageButtons buttons) override;
    int execDialog(QDialog& dialog) override;
    void showHelp(const QString& helpFile, HelpCommand command, const QString& keyword) override;
    void startProgram(const QString& program, const QStringList& arguments) override;

    QList<Box> boxes;
    QList<FileDialog> fileDialogs;
    QList<Help> helpRequests;
    QList<StartedProgram> startedPrograms;
    // What the script did not provide for: a test checks this is empty.
    QStringList unexpected;

    QStringList boxTexts() const;
    int pendingAnswers() const { return int(m_answers.size()); }
    int pendingFiles() const { return int(m_files.size()); }
    void clearRecords();

protected:
    std::optional<QString> chooseFile(FileDialogKind kind,
                                      const FileDialogRequest& request) override;

private:
    QList<MessageResult> m_answers;
    QList<std::optional<QString>> m_files;
    QList<DialogScript> m_dialogs;
    std::optional<std::pair<int, QString>> m_startFailure;
    InteractionScope m_scope;
};

} // namespace scv
