/*
 * Shared helpers for the fuzz targets. fail reports a broken property and aborts. bytesOf and
 * piecesOf turn libFuzzer's raw input into Qt byte arrays and UTF-8 strings. RecordingInteraction
 * stands in for every user interaction: it records plain Ok boxes and counts every other question
 * without waiting. scratchDir, writeScratch and readWhole keep the files a target reads in one
 * temporary folder per process.
 */
#include "FuzzSupport.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace scv::fuzz {

void fail(const char* file, int line, const char* condition, const QString& detail) {
    std::fprintf(stderr, "\n%s:%d: property failed: %s\n%s\n", file, line, condition,
                 qUtf8Printable(detail));
    // Flushed before abort, since abort does not flush stdio streams, so the report is not lost.
    std::fflush(stderr);
    std::abort();
}

QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QStringList piecesOf(const QByteArray& bytes, char separator) {
    QStringList pieces;
    // Empty pieces are kept, so "a\x01\x01b" gives "a", "" and "b". An input with no separator
    // gives one piece, and invalid UTF-8 becomes replacement characters.
    for (const QByteArray& piece : bytes.split(separator))
        pieces << QString::fromUtf8(piece);
    return pieces;
}

// The scope is owned here and deleted in the destructor, so the seam stays installed exactly as
// long as this object lives.
RecordingInteraction::RecordingInteraction() : m_scope(new InteractionScope(this)) {}

RecordingInteraction::~RecordingInteraction() {
    delete m_scope;
}

MessageResult RecordingInteraction::messageBox(const QString& text, const QString&, MessageIcon,
                                               MessageButtons buttons) {
    // Only Ok-only boxes are recorded as errors. Any other button set counts as a question,
    // answered No for YesNo and Cancel for every other set.
    if (buttons == MessageButtons::Ok) {
        boxes << text;
        return MessageResult::Ok;
    }
    ++questions;
    return buttons == MessageButtons::YesNo ? MessageResult::No : MessageResult::Cancel;
}

int RecordingInteraction::execDialog(QDialog&) {
    ++questions;
    // Returns 0, which is QDialog::Rejected, so every dialog reads as cancelled.
    return 0;
}

void RecordingInteraction::showHelp(const QString&, HelpCommand, const QString&) {}

void RecordingInteraction::startProgram(const QString&, const QStringList&) {}

std::optional<QString> RecordingInteraction::chooseFile(FileDialogKind, const FileDialogRequest&) {
    ++questions;
    return std::nullopt;
}

const QTemporaryDir& scratchDir() {
    // A function-local static is built on first call and shared by all later calls. Its folder is
    // removed when it is destroyed at exit.
    static const QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        std::abort();
    }
    return dir;
}

QString writeScratch(const QString& name, const QByteArray& bytes) {
    const QString path = scratchDir().filePath(name);
    QFile file(path);
    // A short write or a failed flush aborts, so a target never reads a partial file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(path));
        std::abort();
    }
    return path;
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace scv::fuzz
