#include "BatchTestSupport.h"

#include "FillTestSupport.h"

#include <QDir>
#include <QFile>

using namespace scv;

BatchDir::BatchDir() {
    FormContent content;
    content.variables = {{"Name", tdf::KindMemoInsert, "", ""},
                         {"Note", tdf::KindMemoInsert, "none", ""}};
    content.steps = {{"Name", "n"}, {"Note", "t"}};
    content.templateField = dir.filePath("letter.rtf");
    dir.write("letter.rtf", "[N=<Name>;][T=<Note>;]");
    makeForm(dir, "f.tdf", content);
    QDir(dir.path()).mkdir("tmp");
}

QStringList BatchDir::outFiles() const {
    return QDir(out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

QProcessEnvironment BatchDir::environment(const QString& path) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.insert("TMPDIR", dir.filePath("tmp"));
    if (!path.isEmpty())
        environment.insert("PATH", path);
    return environment;
}

BatchDir::Result BatchDir::run(const QStringList& arguments, const QString& path,
                               const std::function<void()>& childModifier) const {
    QProcess process;
    process.setProcessEnvironment(environment(path));
    if (childModifier)
        process.setChildProcessModifier(childModifier);
    process.start(TestDir::appDir() + "scvfill", QStringList{"--batch", form()} + arguments);
    Result result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.output =
        QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    return result;
}

QString MakeFakeOffice(const TestDir& dir) {
    QDir(dir.path()).mkdir("fake-office");
    const QString folder = dir.filePath("fake-office");
    QFile script(folder + "/soffice");
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\n"
                 "here=$(dirname \"$0\")\n"
                 ": > \"$here/soffice.log\"\n"
                 "echo run >> \"$here/runs\"\n"
                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$here/soffice.log\"; done\n"
                 "out=.\n"
                 "while [ $# -gt 0 ]; do\n"
                 "  case \"$1\" in\n"
                 "    --outdir) out=$2; shift ;;\n"
                 "    *.rtf) grep -q FAILME \"$1\" || printf '%%PDF-1.4 stand-in\\n' > "
                 "\"$out/$(basename \"$1\" .rtf).pdf\" ;;\n"
                 "  esac\n"
                 "  shift\n"
                 "done\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder + ":/usr/bin:/bin";
}

QString MakeEmptyPath(const TestDir& dir) {
    QDir(dir.path()).mkdir("empty-path");
    return dir.filePath("empty-path");
}
