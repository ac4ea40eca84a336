#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace scv {

// Where a program finds what ships with it and where it keeps each user's own files.
//
// The rule: the program's own directory is used as the program directory, for everything,
// when it is self-contained and writable: it holds the shipped new.mdb beside the program
// and the user may write there (the build's app/, an unpacked copy). Otherwise the suite is
// installed: the shipped data is read from <directory of the program>/../share/scrivana/ (or
// from the program's own directory when that holds new.mdb but is read-only), and each user's
// files go to that user's XDG directories, each made on first use (mode 0700):
//   settings.txt                        $XDG_CONFIG_HOME/scrivana/ (seeded from the shipped one)
//   OnExec.mdb, temp.rtf, temp.pdf,     $XDG_STATE_HOME/scrivana/ (OnExec.mdb copied from the
//   temp.mdb (the editor's working copy)   shipped blank)
//   the single-instance locks           $XDG_RUNTIME_DIR/scrivana/ (the state folder without it)
//   LibreOffice's profile, templates      $XDG_CACHE_HOME/scrivana/ (also for a flat directory:
//   converted to RTF                      the cache is the user's and the machine's, and a
//                                         flat directory may be shared by several users)
// The run state and the working copy go to the state folder, not the cache: they must outlive
// a cleaned cache while the program runs and hold the last form's answers between runs.
class ProgramPaths {
public:
    // A flat program directory: shipped data and the user's files all in programDir.
    ProgramPaths(const QString& programDir = QString());

    // The rule applied to a program in executableDir, the user folders taken from environment
    // (XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR, HOME).
    static ProgramPaths forExecutableDirectory(const QString& executableDir,
                                               const QProcessEnvironment& environment);
    // The rule applied to the running program.
    static ProgramPaths forThisProgram();

    bool isFlat() const { return m_flat; }
    // The folder of the shipped data with a trailing separator; "/current/" in a look-up's
    // Database Filename and a relative template path are taken below it.
    QString programDir() const { return m_shipped; }
    QString shipped(const QString& name) const { return m_shipped + name; }

    // The user's files; the folder is made on first use.
    QString config(const QString& name) const;
    QString state(const QString& name) const;
    // What the user's programs keep to go faster, below $XDG_CACHE_HOME/scrivana/ in every
    // case; the folder is made on first use.
    QString cache(const QString& name) const;
    // The folder of the single-instance locks, with a trailing separator; made on first use.
    QString lockDir() const;

    // settings.txt, a copy of the shipped default made on first use outside a flat directory.
    QString settingsFile() const;
    // OnExec.mdb, a copy of the shipped blank made on first use outside a flat directory.
    QString runStateFile() const;

private:
    bool m_flat = true;
    QString m_shipped;
    QString m_config;
    QString m_state;
    QString m_runtime;
    QString m_cache;
};

} // namespace scv
