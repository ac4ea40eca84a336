#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QLockFile;
class QProcess;

namespace scv {

// What every way of running LibreOffice shares.

// Starts process in a session and process group of its own, so that ending the group ends
// every process it started (LibreOffice starts several).
void RunInOwnSession(QProcess& process);
// SIGTERM, or SIGKILL when force, to every process of the group (the id of its first process).
void SignalProcessGroup(qint64 group, bool force);
// The lock that gives one LibreOffice the kept profile at profileDir, or null when another
// holds it (two LibreOffices on one profile hand their work to each other) or profileDir is "".
std::unique_ptr<QLockFile> LockKeptProfile(const QString& profileDir);
// The last line of what LibreOffice wrote, to say why a run failed.
QString LastOutputLine(const QByteArray& output);

} // namespace scv
