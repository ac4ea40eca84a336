#pragma once

#include "shared/seam/Interaction.h"

#include <QPointer>

namespace scv {

class HelpViewer;

// The seam as the programs use it: Qt message boxes, file dialogs, the help window and
// detached processes.
class WidgetInteraction : public Interaction {
public:
    WidgetInteraction();
    ~WidgetInteraction() override;

    MessageResult messageBox(const QString& text, const QString& title, MessageIcon icon,
                             MessageButtons buttons) override;
    int execDialog(QDialog& dialog) override;
    void showHelp(const QString& helpFile, HelpCommand command, const QString& keyword) override;
    void startProgram(const QString& program, const QStringList& arguments) override;
    void runLongWork(const std::function<void()>& work,
                     const std::function<void()>& cancel) override;

protected:
    std::optional<QString> chooseFile(FileDialogKind kind,
                                      const FileDialogRequest& request) override;

private:
    QPointer<HelpViewer> m_helpViewer;
    InteractionScope m_scope;
};

} // namespace scv
