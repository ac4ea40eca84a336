#pragma once

#include <QListWidget>

class QComboBox;

namespace scv::designer {

// A directory list: the chain of folders down to the shown directory, then its
// subdirectories. A double-click on a line goes to that folder and reports it with
// directoryChosen; setPath from code reports nothing.
class DirectoryList : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);

    void setPath(const QString& path);
    QString path() const { return m_path; }

signals:
    void directoryChosen(const QString& path);

private:
    void openLine(QListWidgetItem* item);

    QString m_path;
};

// A drive list: the roots of the file system (QDir::drives), the one of path selected.
void FillDriveList(QComboBox* drives, const QString& path);

} // namespace scv::designer
