#include "shared/core/ProgramPaths.h"

#include "shared/core/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace scv {

namespace {

const QString Suffix = QStringLiteral("scrivana");
const QString BlankForm = QStringLiteral("new.mdb");

QString withSeparator(const QString& directory) {
    if (directory.isEmpty() || directory.endsWith(QLatin1Char('/')))
        return directory;
    return directory + QLatin1Char('/');
}

// An XDG base folder as QStandardPaths finds it, but from the given environment: the variable
// when it holds an absolute path, else the fallback below HOME.
QString baseFolder(const QProcessEnvironment& environment, const QString& variable,
                   const QString& belowHome) {
    const QString value = environment.value(variable);
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(environment.value(QStringLiteral("HOME"), QDir::homePath()) +
                           QLatin1Char('/') + belowHome);
}

// Makes each missing folder of path private to its user, as the XDG base folders are.
void makeUserFolder(const QString& path) {
    if (QFileInfo(path).isDir())
        return;
    const QString parent = QFileInfo(path).path();
    if (parent != path)
        makeUserFolder(parent);
    ::mkdir(QFile::encodeName(path).constData(), S_IRWXU);
}

QString inUserFolder(const QString& folder, const QString& name) {
    makeUserFolder(folder);
    return withSeparator(folder) + name;
}

// Copies the shipped file to the user's path when the user has none yet. A copy that fails
// leaves no file: the program then goes on as without the shipped one.
void seed(const QString& shipped, const QString& path) {
    if (QFileInfo::exists(path) || !QFileInfo(shipped).isFile())
        return;
    try {
        CopyFileAtomically(shipped, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    } catch (const ScvError&) {
    }
}

QString cacheFolder(const QProcessEnvironment& environment) {
    return baseFolder(environment, QStringLiteral("XDG_CACHE_HOME"), QStringLiteral(".cache")) +
           QLatin1Char('/') + Suffix;
}

} // namespace

ProgramPaths::ProgramPaths(const QString& programDir)
    : m_shipped(withSeparator(programDir)),
      m_cache(cacheFolder(QProcessEnvironment::systemEnvironment())) {}

ProgramPaths ProgramPaths::forExecutableDirectory(const QString& executableDir,
                                                  const QProcessEnvironment& environment) {
    const QString own = withSeparator(QDir::cleanPath(executableDir));
    const bool holdsData = QFileInfo(own + BlankForm).isFile();
    if (holdsData && QFileInfo(own).isWritable()) {
        ProgramPaths flat(own);
        flat.m_cache = cacheFolder(environment);
        return flat;
    }

    ProgramPaths paths;
    paths.m_flat = false;
    paths.m_cache = cacheFolder(environment);
    paths.m_shipped =
        holdsData ? own
                  : withSeparator(QDir::cleanPath(own + QStringLiteral("../share/") + Suffix));
    paths.m_config =
        baseFolder(environment, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config")) +
        QLatin1Char('/') + Suffix;
    paths.m_state =
        baseFolder(environment, QStringLiteral("XDG_STATE_HOME"), QStringLiteral(".local/state")) +
        QLatin1Char('/') + Suffix;
    // Without a runtime folder of the session the locks stay in the user's state folder, which
    // is as much the user's own.
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    paths.m_runtime = QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()
                          ? QDir::cleanPath(runtime) + QLatin1Char('/') + Suffix
                          : paths.m_state;
    return paths;
}

ProgramPaths ProgramPaths::forThisProgram() {
    return forExecutableDirectory(QCoreApplication::applicationDirPath(),
                                  QProcessEnvironment::systemEnvironment());
}

QString ProgramPaths::config(const QString& name) const {
    return m_flat ? m_shipped + name : inUserFolder(m_config, name);
}

QString ProgramPaths::state(const QString& name) const {
    return m_flat ? m_shipped + name : inUserFolder(m_state, name);
}

QString ProgramPaths::cache(const QString& name) const {
    return inUserFolder(m_cache, name);
}

QString ProgramPaths::lockDir() const {
    return m_flat ? m_shipped : withSeparator(inUserFolder(m_runtime, QString()));
}

QString ProgramPaths::settingsFile() const {
    const QString name = QStringLiteral("settings.txt");
    const QString path = config(name);
    if (!m_flat)
        seed(shipped(name), path);
    return path;
}

QString ProgramPaths::runStateFile() const {
    const QString name = QStringLiteral("OnExec.mdb");
    const QString path = state(name);
    if (!m_flat)
        seed(shipped(name), path);
    return path;
}

} // namespace scv
