#include "shared/settings/Settings.h"

#include "shared/core/AtomicFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/text/TextDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>
#include <optional>

namespace scv {

namespace {

constexpr int TextRecords = 5;
constexpr int NumberRecords = 6;
constexpr int MinMeasure = -32768;
constexpr int MaxMeasure = 32767;
// How long a save waits for the other program's save of the file to end.
constexpr int LockWaitMs = 10000;

ScvError malformed(const QString& what) {
    return ScvError::damagedSettings(what);
}

// An optional minus and one or more of the digits 0 to 9, nothing else. Checked by hand: a
// pattern would be compiled on every start.
bool isDecimal(QStringView text) {
    if (text.startsWith(QLatin1Char('-')))
        text = text.sliced(1);
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

QString escaped(QString text) {
    Replace(text, QStringLiteral("\""), QuoteCode);
    return text;
}

// Line breaks inside a text record as the programs keep them in memory: CR LF.
QString withCrLf(QString text) {
    text.replace(CRLF, QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), CRLF);
    return text;
}

QString unescaped(QString text) {
    Replace(text, QuoteCode, QStringLiteral("\""));
    return text;
}

SettingsRecords recordsOf(const UserSettings& settings) {
    SettingsRecords records;
    records.texts = {escaped(settings.Name), escaped(settings.Salutation),
                     escaped(settings.HotKeyBlock), escaped(settings.EditorFilename),
                     escaped(settings.TDFFilename)};
    records.numbers = settings.Geometry;
    return records;
}

// The records of the file as it is now, or nothing when it is missing or unreadable.
std::optional<SettingsRecords> currentRecords(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        return ParseSettingsRecords(file.readAll());
    } catch (const ScvError&) {
        return std::nullopt;
    }
}

enum class Keep { Nothing, Texts, Numbers };

// Writes records over the file, keeping the records of the file as it is at this moment that
// the caller does not own. The read and the write are one step for every program that saves
// the file: a lock file beside it serialises them, so two saves at the same moment cannot undo
// each other.
void writeOver(const QString& path, SettingsRecords records, Keep keep) {
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs) && lock.error() == QLockFile::LockFailedError)
        throw ScvError::cannotWrite(path, QStringLiteral("another program is saving it"));
    // A lock file that cannot be made (a full disk, a folder without write access) means the
    // file cannot be written either: the write goes on and reports the system's reason.
    if (keep != Keep::Nothing) {
        if (const auto current = currentRecords(path)) {
            if (keep == Keep::Texts)
                records.texts = current->texts;
            else
                records.numbers = current->numbers;
        }
    }
    WriteFileAtomically(path, FormatSettingsRecords(records));
}

} // namespace

SettingsRecords ParseSettingsRecords(const QByteArray& bytes, int recordCount) {
    const QString text = DecodeUtf8OrWindows1252(bytes);
    SettingsRecords records;
    qsizetype pos = 0;
    // A line ends with CR LF or a bare LF (a file edited on another system), and the last
    // one may have no line end at all.
    auto nextLine = [&text](qsizetype from) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        return end < 0 ? text.size() : end + 1;
    };
    for (int i = 0; i < TextRecords && i < recordCount; ++i) {
        if (pos >= text.size())
            throw malformed(QStringLiteral("it ends before record ") + QString::number(i + 1) +
                            QLatin1Char('.'));
        if (text.at(pos) != QLatin1Char('"'))
            throw malformed(QStringLiteral("record ") + QString::number(i + 1) +
                            QStringLiteral(" is not a quoted text."));
        const qsizetype close = text.indexOf(QLatin1Char('"'), pos + 1);
        if (close < 0)
            throw malformed(QStringLiteral("record ") + QString::number(i + 1) +
                            QStringLiteral(" has no closing quote."));
        records.texts[i] = withCrLf(text.mid(pos + 1, close - pos - 1));
        pos = nextLine(close + 1);
    }
    for (int i = 0; i < NumberRecords && TextRecords + i < recordCount; ++i) {
        const int record = TextRecords + i + 1;
        if (pos >= text.size())
            throw malformed(QStringLiteral("it ends before record ") + QString::number(record) +
                            QLatin1Char('.'));
        const qsizetype next = nextLine(pos);
        const QString number = text.mid(pos, next - pos).trimmed();
        if (!isDecimal(number))
            throw malformed(QStringLiteral("record ") + QString::number(record) +
                            QStringLiteral(" is not a number."));
        // A measure the record cannot hold (a window of an older version stored too wide or
        // too far left) counts as not set rather than making the whole file unreadable.
        bool ok = false;
        const qlonglong value = number.toLongLong(&ok);
        records.numbers[i] = ok && value >= MinMeasure && value <= MaxMeasure ? int(value) : -1;
        pos = next;
    }
    return records;
}

QByteArray FormatSettingsRecords(const SettingsRecords& records) {
    QString text;
    for (const QString& value : records.texts)
        text += QLatin1Char('"') + value + QLatin1Char('"') + CRLF;
    // Only what the reader takes back: a record holds a 16-bit number.
    for (int number : records.numbers)
        text += QString::number(std::clamp(number, MinMeasure, MaxMeasure)) + CRLF;
    return text.toUtf8();
}

void ReadSettings(const QString& path, UserSettings& settings) {
    settings = UserSettings();
    // Every program reads the file at start: the temporary of a save that was killed goes then.
    RemoveStaleScratchFiles(path);
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw ScvError::cannotRead(ErrorNumber::PermissionDenied, path, file.errorString());
    const SettingsRecords records = ParseSettingsRecords(file.readAll());
    settings.Name = unescaped(records.texts[0]);
    settings.Salutation = unescaped(records.texts[1]);
    settings.HotKeyBlock = unescaped(records.texts[2]);
    settings.EditorFilename = unescaped(records.texts[3]);
    settings.TDFFilename = unescaped(records.texts[4]);
    settings.Geometry = records.numbers;
    settings.HotKeys = SplitHotKeys(settings.HotKeyBlock);
}

void ReadLetterSettings(const QString& path, UserSettings& settings) {
    settings = UserSettings();
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw ScvError::cannotRead(ErrorNumber::PermissionDenied, path, file.errorString());
    const SettingsRecords records = ParseSettingsRecords(file.readAll(), 2);
    settings.Name = unescaped(records.texts[0]);
    settings.Salutation = unescaped(records.texts[1]);
}

void WriteSettings(const QString& path, const UserSettings& settings) {
    writeOver(path, recordsOf(settings), Keep::Nothing);
}

QString QuickSettings(const QString& path) {
    RemoveStaleScratchFiles(path);
    QFile file(path);
    if (!file.exists())
        return QString();
    if (!file.open(QIODevice::ReadOnly))
        throw ScvError::cannotRead(ErrorNumber::PermissionDenied, path, file.errorString());
    return ParseSettingsRecords(file.readAll(), 4).texts[3];
}

void WriteSettingsTexts(const QString& path, const UserSettings& settings) {
    writeOver(path, recordsOf(settings), Keep::Numbers);
}

void WriteSettingsGeometry(const QString& path, const UserSettings& settings) {
    writeOver(path, recordsOf(settings), Keep::Texts);
}

} // namespace scv
