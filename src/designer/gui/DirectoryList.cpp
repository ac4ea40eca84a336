/*
 * Implements a folder-browsing list and a drive combo. setPath rebuilds the list from scratch:
 * first the ancestor chain of the path, root first and each line two spaces deeper, then the
 * path's subdirectories at the next depth. Each line stores its full folder under Qt::UserRole,
 * and openLine reads it on a double-click to move there and emit directoryChosen.
 */
#include "designer/gui/DirectoryList.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace scv::designer {

namespace {

constexpr int PathRole = Qt::UserRole;

} // namespace

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryList::openLine);
}

void DirectoryList::setPath(const QString& path) {
    m_path = QDir::cleanPath(QDir::fromNativeSeparators(path));
    clear();
    // The chain of folders from the root, each line indented one step further.
    QStringList chain;
    // Walks upward and prepends until it reaches the root or cdUp fails; for an existing /a/b this
    // gives /, /a, /a/b.
    for (QDir dir(m_path);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& folder : std::as_const(chain)) {
        const QString name =
            QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
        auto* line = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        line->setData(PathRole, folder);
        ++depth;
    }
    // Selects the shown directory itself, the last chain line, before its subdirectories are
    // appended.
    setCurrentRow(count() - 1);
    const QStringList subdirectories =
        QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subdirectories) {
        auto* line = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        line->setData(PathRole, QDir(m_path).filePath(name));
    }
}

void DirectoryList::openLine(QListWidgetItem* item) {
    const QString folder = item->data(PathRole).toString();
    setPath(folder);
    emit directoryChosen(QDir::toNativeSeparators(folder));
}

void FillDriveList(QComboBox* drives, const QString& path) {
    // The drives are listed only once, and later calls only reselect. The first drive whose text
    // is a case-insensitive prefix of path is chosen; if none matches, the selection stays as it
    // was.
    if (drives->count() == 0) {
        const QFileInfoList roots = QDir::drives();
        for (const QFileInfo& root : roots)
            drives->addItem(QDir::toNativeSeparators(root.absoluteFilePath()));
    }
    for (int i = 0; i < drives->count(); ++i) {
        if (path.startsWith(drives->itemText(i), Qt::CaseInsensitive)) {
            drives->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace scv::designer
