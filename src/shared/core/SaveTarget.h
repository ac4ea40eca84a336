#pragma once

#include <QList>
#include <QString>

namespace scv::fill {

// Where answers may be written. A save copies the run-state database over its target; over a
// file the program holds open (the loaded form, the run-state database itself) it would
// destroy what the program is working on.
class SaveTarget {
public:
    struct OpenFile {
        QString path;
        QString role; // "the loaded form", ...
    };

    // True when both name the same existing file, however spelt: through a symbolic link, a
    // hard link, "./" or "..".
    static bool sameFile(const QString& a, const QString& b);
    // Throws ScvError (70) naming the file's role when target is one of the open files.
    static void check(const QString& target, const QList<OpenFile>& openFiles);
    // A database file with the side files the engine keeps open beside it.
    static QList<OpenFile> databaseFiles(const QString& path, const QString& role);
};

} // namespace scv::fill
