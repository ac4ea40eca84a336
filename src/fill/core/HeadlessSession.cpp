#include "fill/core/HeadlessSession.h"

#include "shared/core/AtomicFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"

#include <QDir>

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
        // Nothing else writes in the new private folder, and the copy goes with it.
        CopyFileToNewFile(m_paths.shipped(QStringLiteral("OnExec.mdb")), runState);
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
