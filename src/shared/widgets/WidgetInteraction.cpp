#include "shared/widgets/WidgetInteraction.h"

#include "shared/core/ScvError.h"
#include "shared/seam/FileDialogFilter.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/HelpViewer.h"
#include "shared/widgets/LongWork.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>

namespace scv {

namespace {

// The window flags of the boxes and file dialogs: a title and a close button. Naming a button
// makes the toolkit send the window manager decorations without minimise and maximise buttons;
// with no button named it sends no decorations at all and the window manager draws its full set.
constexpr Qt::WindowFlags DialogWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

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

// The answer of a box. A box closed without an answer (the window manager, the title-bar button)
// counts as Cancel where it offers Cancel, as No on a Yes/No question and as OK otherwise.
MessageResult resultOf(QMessageBox::StandardButton button, MessageButtons buttons) {
    switch (button) {
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    case QMessageBox::Ok:
        return MessageResult::Ok;
    default:
        break;
    }
    switch (buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        return MessageResult::Cancel;
    case MessageButtons::YesNo:
        return MessageResult::No;
    case MessageButtons::Ok:
        break;
    }
    return MessageResult::Ok;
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

// Makes the box at least as wide as the window manager's title bar needs to show its whole
// title. The toolkit sizes a box for its text and buttons, allowing only a little for the title,
// which a title bar's bold caption beside its icon and buttons outgrows: a short box showed its
// title cut short. The toolkit takes the box's width from its layout each time it sizes it, so
// the room is an empty row of that width there, never a second resize after its own.
void makeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = TitleBarWidth(&box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Brings a modal dialog back at once when it is minimised. A minimised modal dialog blocks a
// program the user can no longer see, and window managers that minimise a dialog together with
// the window it stands on would take the whole program away.
class KeepShown : public QObject {
public:
    explicit KeepShown(QDialog& dialog) : m_dialog(dialog) { dialog.installEventFilter(this); }
    ~KeepShown() override { m_dialog.removeEventFilter(this); }
    KeepShown(const KeepShown&) = delete;
    KeepShown& operator=(const KeepShown&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_dialog && event->type() == QEvent::WindowStateChange &&
            m_dialog.isMinimized()) {
            QDialog* dialog = &m_dialog;
            QTimer::singleShot(0, dialog, [dialog] {
                dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
                dialog->show();
                dialog->raise();
                dialog->activateWindow();
            });
        }
        return false;
    }

private:
    QDialog& m_dialog;
};

int execModal(QDialog& dialog) {
    const KeepShown keepShown(dialog);
    return dialog.exec();
}

// The nearest folder at or above path that exists; "" when none does.
QString nearestExistingFolder(QString path) {
    path = QDir::cleanPath(path);
    while (!QFileInfo(path).isDir()) {
        const QString up = QFileInfo(path).path();
        if (up == path)
            return QString();
        path = up;
    }
    return path;
}

// Qt's file dialog, refusing a path whose folder does not exist when the request says so.
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const QString& title, bool pathMustExist)
        : QFileDialog(parent, title), m_pathMustExist(pathMustExist) {
        setWindowFlags(DialogWindowFlags);
    }

    void accept() override {
        const QStringList files = selectedFiles();
        if (m_pathMustExist && !files.isEmpty()) {
            const QFileInfo chosen(files.constFirst());
            if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
                QMessageBox box(QMessageBox::Warning, windowTitle(),
                                QDir::toNativeSeparators(chosen.absoluteFilePath()) +
                                    QStringLiteral("\nThe folder does not exist.\nCheck the path "
                                                   "and try again."),
                                QMessageBox::Ok, this);
                box.setWindowFlags(DialogWindowFlags);
                makeRoomForTitle(box);
                execModal(box);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool m_pathMustExist;
};

// Lists folders and the files the user may run. The file model's own permission filter cannot
// say this: it also hides every file that is readable or writable without being asked for.
class ExecutablesOnly : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        return files->isDir(index) || files->fileInfo(index).isExecutable();
    }
};

// Qt sizes the Size, Type and Date columns for texts shorter than the ones it shows in them;
// widen them for their usual texts and the dialog so that every column fits beside the name.
void makeRoomForColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>();
    if (!view)
        return;
    QHeaderView* header = view->header();
    if (header->count() < 4)
        return;
    // The widest texts these dialogs usually show: sizes below 1024 of each unit, the type
    // names of letters, forms and answer files, and a date with two-digit day and hour.
    const QFontMetrics metrics(view->font());
    const QLocale locale = QLocale::system();
    int size = 0;
    for (const qint64 bytes :
         {qint64(1023) * 1000, qint64(1023) * 1000 * 1024, qint64(1023) * 1000 * 1024 * 1024})
        size = std::max(size, metrics.horizontalAdvance(locale.formattedDataSize(bytes)));
    // The type is the MIME database's comment: as the system names the kinds of file these
    // dialogs list, the suite's own forms and answers included once it is installed.
    int type = 0;
    const QMimeDatabase mimeTypes;
    for (const char* sample :
         {"x.txt", "x.db", "x.rtf", "x.tdf", "x.ans", "x.mdb", "x.csv", "x.pdf"})
        type = std::max(
            type,
            metrics.horizontalAdvance(
                mimeTypes.mimeTypeForFile(QLatin1String(sample), QMimeDatabase::MatchExtension)
                    .comment()));
    const int date = metrics.horizontalAdvance(
        locale.toString(QDateTime(QDate(2028, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat));
    const int padding = 3 * metrics.averageCharWidth();
    const int wanted[] = {size + padding, type + padding, date + padding};
    for (int k = 0; k < 3; ++k)
        header->resizeSection(k + 1, std::max(header->sectionSize(k + 1), wanted[k]));
    const int needed =
        header->length() + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth();
    const QSize hint = dialog.sizeHint();
    dialog.resize(hint.width() + std::max(0, needed - view->sizeHint().width()),
                  std::max(hint.height(), 26 * metrics.lineSpacing()));
}

} // namespace

WidgetInteraction::WidgetInteraction() : m_scope(this) {}

WidgetInteraction::~WidgetInteraction() {
    delete m_helpViewer;
}

MessageResult WidgetInteraction::messageBox(const QString& text, const QString& title,
                                            MessageIcon icon, MessageButtons buttons) {
    QMessageBox box(qtIcon(icon), title, text, qtButtons(buttons), dialogParent());
    box.setWindowFlags(DialogWindowFlags);
    makeRoomForTitle(box);
    // Escape answers Cancel where there is one, and No on a Yes/No question.
    if (buttons == MessageButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    execModal(box);
    return resultOf(box.standardButton(box.clickedButton()), buttons);
}

int WidgetInteraction::execDialog(QDialog& dialog) {
    return execModal(dialog);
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

void WidgetInteraction::runLongWork(const std::function<void()>& work,
                                    const std::function<void()>& cancel) {
    RunLongWork(work, cancel);
}

void WidgetInteraction::startProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!process.startDetached())
        throw ScvError::cannotStart(program);
}

std::optional<QString> WidgetInteraction::chooseFile(FileDialogKind kind,
                                                     const FileDialogRequest& request) {
    FileDialog dialog(dialogParent(), request.title,
                      (request.flags & FileDialogFlag::PathMustExist) != 0);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = QtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    if (request.executablesOnly)
        dialog.setProxyModel(new ExecutablesOnly(&dialog));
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
    if (!request.fileName.isEmpty() && QFileInfo(request.fileName).isAbsolute()) {
        // A proposed path may name folders that do not exist yet: the dialog starts in the
        // nearest one that does, with the rest of the path in the name box, so that accepting
        // gives the proposed path whole.
        directory = nearestExistingFolder(QFileInfo(request.fileName).absolutePath());
    } else if (directory.isEmpty() && !request.fileName.isEmpty()) {
        directory = QFileInfo(request.fileName).absolutePath();
    }
    if (!directory.isEmpty())
        dialog.setDirectory(directory);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    makeRoomForColumns(dialog);
    if (execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace scv
