#include "shared/widgets/WidgetInteraction.h"

#include "shared/core/ScvError.h"
#include "shared/seam/FileDialogFilter.h"
#include "shared/widgets/HelpViewer.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

namespace scv {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

MessageResult resultOf(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    default:
        return MessageResult::Ok;
    }
}

// Boxes open over the program's window even in the moment between two boxes, when no
// window is active.
QWidget* dialogParent() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && !window->isMinimized() && window->windowType() == Qt::Window)
            return window;
    }
    return nullptr;
}

} // namespace

WidgetInteraction::WidgetInteraction() : m_scope(this) {}

WidgetInteraction::~WidgetInteraction() {
    delete m_helpViewer;
}

MessageResult WidgetInteraction::messageBox(const QString& text, const QString& title,
                                            MessageIcon icon, MessageButtons buttons) {
    QMessageBox box(qtIcon(icon), title, text, qtButtons(buttons), dialogParent());
    // Escape answers Cancel where there is one, and No on a Yes/No question.
    if (buttons == MessageButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    return resultOf(box.exec());
}

int WidgetInteraction::execDialog(QDialog& dialog) {
    return dialog.exec();
}

void WidgetInteraction::showHelp(const QString& helpFile, HelpCommand command,
                                 const QString& keyword) {
    if (!m_helpViewer)
        m_helpViewer = new HelpViewer(dialogParent());
    m_helpViewer->showPage(helpFile);
    m_helpViewer->show();
    m_helpViewer->raise();
    m_helpViewer->activateWindow();
    if (command == HelpCommand::Search)
        m_helpViewer->startSearch(keyword);
}

void WidgetInteraction::startProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!process.startDetached())
        throw ScvError(ErrorNumber::FileNotFound, QStringLiteral("The program ") + program +
                                                      QStringLiteral(" could not be started"));
}

std::optional<QString> WidgetInteraction::chooseFile(FileDialogKind kind,
                                                     const FileDialogRequest& request) {
    QFileDialog dialog(dialogParent(), request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = QtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    if (kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The programs ask their own overwrite question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((request.flags & FileDialogFlag::FileMustExist)
                               ? QFileDialog::ExistingFile
                               : QFileDialog::AnyFile);
    }
    QString directory = request.initialDir;
    if (directory.isEmpty() && !request.fileName.isEmpty())
        directory = QFileInfo(request.fileName).absolutePath();
    if (!directory.isEmpty())
        dialog.setDirectory(directory);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace scv
