#pragma once

#include "TestDir.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// A scratch directory for runs of the real scvfill --batch: the form f.tdf declares Name
// (default "") and Note (default "none") and merges "[N=<Name>;][T=<Note>;]"; its scratch
// files go to tmp/, its letters to out/, the user's cache (LibreOffice's profile) to cache/.
struct BatchDir {
    BatchDir();

    QString form() const { return dir.filePath(QStringLiteral("f.tdf")); }
    QString out() const { return dir.filePath(QStringLiteral("out")); }
    // The letters in out/ by name, hidden files included.
    QStringList outFiles() const;
    QByteArray letter(const QString& name) const { return dir.read("out/" + name); }
    // LibreOffice's profile kept between runs.
    QString profile() const { return dir.filePath("cache/scrivana/libreoffice-profile"); }

    struct Result {
        int exitCode = -1;
        QString output; // standard error and standard output
    };
    // scvfill --batch form() with the arguments; PATH is path when given, and then, unless
    // bridge, Python finds no UNO binding, as where python3-uno is missing: the stand-ins for
    // LibreOffice answer its command line only.
    Result run(const QStringList& arguments, const QString& path = QString(),
               const std::function<void()>& childModifier = {}) const;
    QProcessEnvironment environment(const QString& path) const;

    TestDir dir;
    bool bridge = false;
};

// A folder for PYTHONPATH in which Python's UNO binding cannot be imported.
QString MakeNoUnoPythonPath(const TestDir& dir);

// A small PDF that every reader opens: one blank page.
QByteArray WholePdf();

// A small ZIP package that every reader opens, as a DOCX or ODT is: one empty file.
QByteArray WholeZip();

// A stand-in for LibreOffice in a folder of its own (returned as a PATH that finds it first): it
// records its arguments, one a line, in soffice.log beside itself, a line per run in runs, and
// writes WholePdf() (WholeZip() for --convert-to docx or odt) into --outdir for each .rtf
// argument, named after it with the format's extension. What a letter holds changes that:
//   FAILME    no PDF for it;
//   CUTSHORT  only the first 100 bytes of its PDF;
//   CRASH     the run ends with status 139 after all PDFs are written;
//   SLOW      a second and a half before its PDF;
//   WAITGO    waits (for up to a minute) until a file "go" is beside the stand-in;
//   HANG      starts a process and writes its pid to "grandchild"; both ignore SIGTERM and
//             wait for ever.
// Every run writes its pid to "child" first.
QString MakeFakeOffice(const TestDir& dir);
// Whether the process with this id (as text) is gone: no such process, or one that has ended and
// waits to be reaped.
bool ProcessGone(const QByteArray& pid);

// A PATH without LibreOffice: a folder that holds nothing.
QString MakeEmptyPath(const TestDir& dir);
