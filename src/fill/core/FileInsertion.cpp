/*
 * Lets the user pick a file and inserts its text into the memo. Startup prepares the open-file
 * dialog from the step's directory, and cmdGrabFile_Click shows the dialog and reports errors. The
 * text read is decoded as UTF-8 or Windows-1252, and every line break in it becomes CRLF, with one
 * also after the last line.
 */
#include "fill/core/FileInsertion.h"

#include "fill/core/FillView.h"
#include "fill/core/MemoObject.h"
#include "shared/core/InputFile.h"
#include "shared/core/ScvError.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/TextCodecs.h"
#include "shared/text/TextDecoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace scv::fill {

namespace {

const QString CurrentMarker = QStringLiteral("/current/");
const QString ErrorTitle = QStringLiteral("Scrivana Wizard 32");

} // namespace

FileInsertion::FileInsertion(MemoObject& memo, FillView& view) : m_memo(memo), m_view(view) {}

void FileInsertion::Startup(Recordset& dataSet) {
    m_dialog = FileDialogRequest();
    QString directory = dataSet.text(tdf::FileDirectoryField);
    // The /current/ marker stands for the process's current directory as it is when Startup runs.
    if (directory == CurrentMarker)
        directory = QDir::currentPath();
    m_dialog.initialDir = directory;
    m_dialog.filter = QStringLiteral("All Files (*.*)|*.*|Text Files (*.txt)|*.txt");
    m_dialog.filterIndex = 2;
    m_dialog.cancelError = true;
}

void FileInsertion::cmdGrabFile_Click() {
    QString text;
    try {
        text = ReadInsertedFile(Interaction::instance().openFileName(m_dialog));
    } catch (const ScvError& error) {
        // A cancelled dialog ends quietly; any other failure is shown with its description and
        // error number.
        if (error.number() == ErrorNumber::FileDialogCancelled)
            return;
        Interaction::instance().messageBox(QStringLiteral("Error: ") + error.description() +
                                               QLatin1Char(' ') + QString::number(error.number()),
                                           ErrorTitle, MessageIcon::None, MessageButtons::Ok);
        return;
    }
    m_memo.GetData(text);
    m_view.focusMemo();
}

QString FileInsertion::ReadInsertedFile(const QString& path) {
    const QFileInfo info(path);
    // A missing path, or a path that is not a regular file such as a directory, is refused before
    // any attempt to open it.
    if (!info.exists())
        throw ScvError::fileNotFound();
    if (!info.isFile())
        throw NotRegularFile(QStringLiteral("file"), path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScvError::cannotRead(ErrorNumber::PathFileAccess, path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ScvError::cannotRead(ErrorNumber::PathFileAccess, path, file.errorString());
    return InsertedText(bytes);
}

QString FileInsertion::InsertedText(const QByteArray& bytes) {
    const QString decoded = DecodeUtf8OrWindows1252(bytes);
    QString text;
    // Headroom for line breaks that grow when rewritten; this is only a capacity hint.
    text.reserve(decoded.size() + decoded.size() / 16 + 2);
    qsizetype lineStart = 0;
    for (qsizetype k = 0; k < decoded.size(); ++k) {
        const QChar c = decoded.at(k);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        text.append(QStringView(decoded).mid(lineStart, k - lineStart));
        text.append(CRLF);
        // A CR directly followed by LF is one break, so both are skipped, while a lone CR or LF is
        // a break of its own. Example: "a\nb\r\nc" gives a, b and c, each followed by CRLF.
        if (c == QLatin1Char('\r') && k + 1 < decoded.size() &&
            decoded.at(k + 1) == QLatin1Char('\n'))
            ++k;
        lineStart = k + 1;
    }
    // Text after the last break still gets a CRLF; an empty file, or one ending in a break, adds
    // nothing here.
    if (lineStart < decoded.size()) {
        text.append(QStringView(decoded).mid(lineStart));
        text.append(CRLF);
    }
    return text;
}

} // namespace scv::fill
