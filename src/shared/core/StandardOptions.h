#pragma once

#include <QString>
#include <QStringList>

namespace scv {

// What every program of the suite answers the same way on its command line: its name and
// version, --version, --help and -h, and Qt's own standard options.

// Names the running program for Qt (application name and version). The user folders do not
// depend on it: the three programs share them.
void NameProgram(const QString& program);
// "scvfill 1.1" and a newline: what --version prints.
QString VersionText(const QString& program);

// Whether the arguments (without the program name and Qt's options) ask for the version or
// for the usage text: a first argument "--version", or "--help" or "-h".
bool AsksVersion(const QStringList& arguments);
bool AsksHelp(const QStringList& arguments);

// The arguments without Qt's standard options ("-platform NAME", "-style NAME", "-reverse",
// "-qwindowgeometry GEOMETRY", ... with one dash or two), which the application object takes
// for itself and the program's own options do not know.
QStringList WithoutQtOptions(const QStringList& arguments);

} // namespace scv
