/*
 * Sets up and drives runs of the real scvfill in batch mode for tests, and builds the files those
 * runs meet. BatchDir writes a two-variable form into a scratch directory. run() starts scvfill
 * with an environment from environment() that points its temp and cache folders into that
 * directory and, when a PATH is given, can hide Python's UNO binding. MakeFakeOffice writes a
 * shell script named soffice that copies WholePdf() or WholeZip() into place for each letter, so
 * conversions can be checked without LibreOffice. ProcessGone reads /proc to tell whether that
 * script's processes have ended.
 */
#include "BatchTestSupport.h"

#include "FillTestSupport.h"

#include <QDir>
#include <QFile>

using namespace scv;

// The template path is absolute, so the form finds letter.rtf wherever scvfill runs. tmp/ is made
// here because environment() points TMPDIR at it.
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
    // Hidden files are listed and sorting is by name, so leftovers such as dot-files show up in
    // comparisons. A missing out/ gives an empty list.
    return QDir(out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

QProcessEnvironment BatchDir::environment(const QString& path) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY the child has no X display to open.
    environment.remove("DISPLAY");
    environment.insert("TMPDIR", dir.filePath("tmp"));
    environment.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    // An empty path keeps the inherited PATH and PYTHONPATH unchanged.
    if (!path.isEmpty()) {
        environment.insert("PATH", path);
        if (!bridge)
            environment.insert("PYTHONPATH", MakeNoUnoPythonPath(dir));
    }
    return environment;
}

QString MakeNoUnoPythonPath(const TestDir& dir) {
    // uno.py here raises ImportError when imported. PYTHONPATH folders are searched before the
    // installed packages, so `import uno` fails even where the binding is installed.
    QDir(dir.path()).mkpath("no-uno");
    dir.write("no-uno/uno.py", "raise ImportError(\"No module named 'uno'\")\n");
    return dir.filePath("no-uno");
}

BatchDir::Result BatchDir::run(const QStringList& arguments, const QString& path,
                               const std::function<void()>& childModifier) const {
    QProcess process;
    process.setProcessEnvironment(environment(path));
    if (childModifier)
        process.setChildProcessModifier(childModifier);
    // The form always comes right after --batch, before the caller's arguments.
    process.start(TestDir::appDir() + "scvfill", QStringList{"--batch", form()} + arguments);
    Result result;
    // A run that fails to start, takes more than two minutes or ends by a crash gives the default
    // Result: exit code -1 and empty output.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    // Standard error comes first and standard output after it; the two are not interleaved in
    // time.
    result.output =
        QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    return result;
}

QByteArray WholePdf() {
    const QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    // Each object's byte offset is taken before the object is appended, so the xref points at its
    // "k 0 obj" line. The header "%PDF-1.4\n" is 9 bytes, so object 1 starts at 9.
    for (qsizetype k = 0; k < objects.size(); ++k) {
        offsets << pdf.size();
        pdf += QByteArray::number(k + 1) + " 0 obj\n" + objects.at(k) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count includes the free entry 0, so 3 objects give "0 4".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray WholeZip() {
    // One empty file, stored: its CRC-32 and sizes are 0.
    const QByteArray name = "mimetype";
    // Writes two bytes, low byte first.
    const auto u16 = [](int v) {
        QByteArray bytes;
        bytes.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return bytes;
    };
    // Writes the low 16 bits and then the high ones, so 0x12345 becomes the bytes 45 23 01 00.
    const auto u32 = [&u16](qint64 v) { return u16(int(v & 0xFFFF)) + u16(int(v >> 16)); };
    QByteArray zip = "PK\x03\x04" + u16(10) + u16(0) + u16(0) + u16(0) + u16(0) + u32(0) + u32(0) +
                     u32(0) + u16(int(name.size())) + u16(0) + name;
    // The central directory starts where the local entry ends. Its offset and size go into the end
    // record.
    const qsizetype directory = zip.size();
    zip += "PK\x01\x02" + u16(20) + u16(10) + u16(0) + u16(0) + u16(0) + u16(0) + u32(0) + u32(0) +
           u32(0) + u16(int(name.size())) + u16(0) + u16(0) + u16(0) + u16(0) + u32(0) + u32(0) +
           name;
    const qsizetype directorySize = zip.size() - directory;
    zip += QByteArray("PK\x05\x06", 4) + u16(0) + u16(0) + u16(1) + u16(1) + u32(directorySize) +
           u32(directory) + u16(0);
    return zip;
}

QString MakeFakeOffice(const TestDir& dir) {
    QDir(dir.path()).mkdir("fake-office");
    const QString folder = dir.filePath("fake-office");
    // Each whole file is named by its format, so the script can copy whole.$format for the
    // requested --convert-to.
    for (const auto& [name, bytes] : {std::pair{"pdf", WholePdf()}, std::pair{"docx", WholeZip()},
                                      std::pair{"odt", WholeZip()}}) {
        QFile whole(folder + "/whole." + name);
        whole.open(QIODevice::WriteOnly);
        whole.write(bytes);
    }
    QFile script(folder + "/soffice");
    script.open(QIODevice::WriteOnly);
    // Options are read in order, so --outdir and --convert-to affect only the .rtf arguments after
    // them. soffice.log is emptied at each run, while runs keeps growing.
    script.write(
        "#!/bin/sh\n"
        "here=$(dirname \"$0\")\n"
        ": > \"$here/soffice.log\"\n"
        "echo run >> \"$here/runs\"\n"
        "echo $$ > \"$here/child\"\n"
        "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$here/soffice.log\"; done\n"
        "out=.\n"
        "format=pdf\n"
        "status=0\n"
        "while [ $# -gt 0 ]; do\n"
        "  case \"$1\" in\n"
        "    --outdir) out=$2; shift ;;\n"
        "    --convert-to) format=$2; shift ;;\n"
        "    *.rtf)\n"
        "      pdf=\"$out/$(basename \"$1\" .rtf).$format\"\n"
        "      if grep -q HANG \"$1\"; then\n"
        "        trap '' TERM\n"
        "        sh -c 'trap \"\" TERM; while :; do sleep 1; done' &\n"
        "        echo $! > \"$here/grandchild\"\n"
        "        while :; do sleep 1; done\n"
        "      fi\n"
        "      if grep -q WAITGO \"$1\"; then\n"
        "        n=0\n"
        "        while [ ! -e \"$here/go\" ] && [ $n -lt 600 ]; do sleep 0.1; "
        "n=$((n+1)); done\n"
        "      fi\n"
        "      grep -q SLOW \"$1\" && sleep 1.5\n"
        "      grep -q CRASH \"$1\" && status=139\n"
        "      if grep -q CUTSHORT \"$1\"; then head -c 100 \"$here/whole.$format\" > \"$pdf\"\n"
        "      elif ! grep -q FAILME \"$1\"; then cp \"$here/whole.$format\" \"$pdf\"; fi ;;\n"
        "  esac\n"
        "  shift\n"
        "done\n"
        "exit $status\n");
    // The file is closed before its permissions change so that its text is written out before
    // anything executes it.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // /usr/bin and /bin stay on the PATH because the script needs sh, grep, sleep, head and cp.
    return folder + ":/usr/bin:/bin";
}

bool ProcessGone(const QByteArray& pid) {
    QFile stat("/proc/" + pid.trimmed() + "/stat");
    if (pid.trimmed().isEmpty() || !stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The last ')' ends the command name, which can itself hold ')'. The state letter sits two
    // characters further on: in "12 (sh) S" it is "S".
    const qsizetype close = line.lastIndexOf(')');
    const QByteArray state = line.mid(close + 2, 1);
    // Z is a process that has ended but is not yet reaped; X is one that is dead.
    return close < 0 || state == "Z" || state == "X";
}

QString MakeEmptyPath(const TestDir& dir) {
    // Nothing is put in this folder, so a PATH made only of it finds no program at all.
    QDir(dir.path()).mkdir("empty-path");
    return dir.filePath("empty-path");
}
