#include "fill/core/HeadlessSession.h"

#include "shared/core/AtomicFile.h"
#include "shared/core/InputFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"

#include <QDir>
#include <QFile>

namespace scv::fill {

namespace {

const QString ScratchPrefix = QStringLiteral("scvfill-generate");
// What SQLite and the copy make in the scratch folder.
const QStringList RunStateFiles{QStringLiteral("OnExec.mdb"), QStringLiteral("OnExec.mdb-journal"),
                                QStringLiteral("OnExec.mdb-wal"), QStringLiteral("OnExec.mdb-shm")};

// In the suite's own scratch folder, where the look for killed runs' folders is short; in the
// system's temporary folder where that cannot be had.
QString scratchTemplate(const ProgramPaths& paths) {
    QString parent = PrivateScratchParent(paths.cache(QString()));
    if (parent.isEmpty())
        parent = QDir::tempPath();
    RemoveStaleScratchDirs(parent, ScratchPrefix, RunStateFiles);
    return ScratchDirTemplate(parent, ScratchPrefix);
}

// The blank run state copied into the new private folder. Nothing else writes there and the
// copy goes with the folder, so it needs neither a temporary beside it nor a flush to disk.
void copyBlankRunState(const QString& shipped, const QString& copy) {
    QFile in;
    OpenInputFile(in, shipped, QStringLiteral("file"));
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        throw WriteFailure(copy, out);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(chunk) != chunk.size())
            throw WriteFailure(copy, out);
    }
    if (in.error() != QFileDevice::NoError)
        throw ScvError::cannotRead(ErrorNumber::PathFileAccess, shipped, in.errorString());
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw WriteFailure(copy, out);
}

} // namespace

HeadlessSession::HeadlessSession(const ProgramPaths& paths)
    : m_paths(paths), m_scratch(scratchTemplate(paths)), m_controller(m_view, paths) {}

bool HeadlessSession::start() {
    if (!m_scratch.isValid()) {
        ShowError(QStringLiteral("Error starting up: cannot make a temporary directory"));
        return false;
    }
    const QString runState = m_scratch.filePath(QStringLiteral("OnExec.mdb"));
    RunState& state = m_controller.State;
    try {
        copyBlankRunState(m_paths.shipped(QStringLiteral("OnExec.mdb")), runState);
        ReadSettings(m_paths.settingsFile(), state.Settings);
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error starting up: "), error));
        return false;
    }
    state.RunStateOverride = runState;
    return true;
}

void HeadlessSession::openForm(const QString& path) {
    m_controller.State.TDFFilename = path;
    m_controller.OpenTDF(path);
}

} // namespace scv::fill
