#pragma once

#include "shared/core/ScvError.h"

#include <QByteArray>
#include <QFileDevice>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace scv {

// What a write does with a symbolic link at its place: Follow writes the file the link points
// at, so that the link keeps pointing at it; Refuse writes only over a regular file (or where
// nothing is), for folders others may plant links in.
enum class LinkPolicy { Follow, Refuse };

// Writes a file through a temporary file in the same directory renamed into place, so a
// failed or interrupted write leaves the old file whole. Every write is checked to its end
// (each block, the flush, the sync to disk, the close) before the rename. The temporary
// carries this process's id; one that a killed process left beside the file is removed by
// the next write to it. Throws ScvError.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);
// Copies source over target the same way.
void CopyFileAtomically(const QString& source, const QString& target,
                        LinkPolicy links = LinkPolicy::Follow);
// Copies source into target, which must not exist yet, with neither temporary nor flush: for
// a file in a folder of this run's own that goes with the folder. Throws ScvError.
void CopyFileToNewFile(const QString& source, const QString& target);

class PendingAtomicFile;

// Many files written atomically as one group, for runs where a flush to disk per file would
// cost more than the files: add() writes each to a temporary beside its place and checks the
// write; commit() puts them all on disk with one flush per file system, checks that, and
// renames each into place. A file that fails leaves its old content whole, and so does every
// file of a group that is destroyed without commit().
class AtomicWriteGroup {
public:
    explicit AtomicWriteGroup(LinkPolicy links = LinkPolicy::Follow);
    ~AtomicWriteGroup();
    AtomicWriteGroup(const AtomicWriteGroup&) = delete;
    AtomicWriteGroup& operator=(const AtomicWriteGroup&) = delete;

    // Throws ScvError when the temporary cannot be written; nothing of it is left then.
    void add(const QString& path, const QByteArray& bytes);
    qsizetype pending() const { return qsizetype(m_pending.size()); }

    struct Failure {
        QString path;
        ScvError error;
    };
    // The files that could not be put in place; the group is empty afterwards.
    QList<Failure> commit();

private:
    LinkPolicy m_links;
    std::vector<std::unique_ptr<PendingAtomicFile>> m_pending;
    QHash<QString, int> m_directories; // a descriptor of each directory written to
};

// The error of a failed write to path, with the system's reason as the device reports it; a
// full disk has the number of a full disk.
ScvError WriteFailure(const QString& path, const QFileDevice& device);
// The same for a system error number (errno).
ScvError WriteFailure(const QString& path, int systemError);

} // namespace scv
