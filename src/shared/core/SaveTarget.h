#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace scv {

// The files a program keeps for itself (what it holds open, its blanks, its lock). Writing
// over one of them, or taking one as the user's own file, would destroy what a program is
// working on or starts from.
class SaveTarget {
public:
    struct OpenFile {
        QString path;
        QString role; // "the loaded form", ...
    };

    // True when both name the same existing file, however spelt: through a symbolic link, a
    // hard link, "./" or "..".
    static bool sameFile(const QString& a, const QString& b);
    // The one of files that target names: the same existing file, or the same name in the same
    // folder for a file that does not exist (yet).
    static std::optional<OpenFile> find(const QString& target, const QList<OpenFile>& files);
    // Throws ScvError (70) when target is one of files: refusal with %1 the target and %2 the
    // file's role.
    static void check(const QString& target, const QList<OpenFile>& files, const QString& refusal);
    // A database file with the side files the engine keeps open beside it.
    static QList<OpenFile> databaseFiles(const QString& path, const QString& role);
};

} // namespace scv
