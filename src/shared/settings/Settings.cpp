#include "shared/settings/Settings.h"

#include "shared/core/AtomicFile.h"
#include "shared/core/ScvError.h"
#include "shared/text/TextDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace scv {

namespace {

constexpr int TextRecords = 5;
constexpr int NumberRecords = 6;

ScvError malformed(const QString& what) {
    return ScvError(ErrorNumber::InputPastEnd,
                    QStringLiteral("The settings file is damaged: ") + what);
}

QString escaped(QString text) {
    Replace(text, QStringLiteral("\""), QuoteCode);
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

void writeRecords(const QString& path, const SettingsRecords& records) {
    WriteFileAtomically(path, FormatSettingsRecords(records));
}

} // namespace

SettingsRecords ParseSettingsRecords(const QByteArray& bytes, int recordCount) {
    const QString text = DecodeUtf8OrWindows1252(bytes);
    SettingsRecords records;
    qsizetype pos = 0;
    auto skipLine = [&](qsizetype from) {
        const qsizetype end = text.indexOf(CRLF, from);
        if (end < 0)
            throw malformed(QStringLiteral("a record does not end with a line break."));
        pos = end + CRLF.size();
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
        records.texts[i] = text.mid(pos + 1, close - pos - 1);
        skipLine(close + 1);
    }
    for (int i = 0; i < NumberRecords && TextRecords + i < recordCount; ++i) {
        const int record = TextRecords + i + 1;
        const qsizetype end = text.indexOf(CRLF, pos);
        if (end < 0)
            throw malformed(QStringLiteral("it ends before record ") + QString::number(record) +
                            QLatin1Char('.'));
        bool ok = false;
        const int value = QStringView(text).mid(pos, end - pos).trimmed().toInt(&ok);
        if (!ok || value < -32768 || value > 32767)
            throw malformed(QStringLiteral("record ") + QString::number(record) +
                            QStringLiteral(" is not a number."));
        records.numbers[i] = value;
        pos = end + CRLF.size();
    }
    return records;
}

QByteArray FormatSettingsRecords(const SettingsRecords& records) {
    QString text;
    for (const QString& value : records.texts)
        text += QLatin1Char('"') + value + QLatin1Char('"') + CRLF;
    for (int number : records.numbers)
        text += QString::number(number) + CRLF;
    return text.toUtf8();
}

void ReadSettings(const QString& path, UserSettings& settings) {
    settings = UserSettings();
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw ScvError(ErrorNumber::PermissionDenied, QStringLiteral("Cannot read ") + path +
                                                          QStringLiteral(": ") +
                                                          file.errorString());
    const SettingsRecords records = ParseSettingsRecords(file.readAll());
    settings.Name = unescaped(records.texts[0]);
    settings.Salutation = unescaped(records.texts[1]);
    settings.HotKeyBlock = unescaped(records.texts[2]);
    settings.EditorFilename = unescaped(records.texts[3]);
    settings.TDFFilename = unescaped(records.texts[4]);
    settings.Geometry = records.numbers;
    SplitHotKeys(settings.HotKeys, settings.HotKeyBlock);
}

void WriteSettings(const QString& path, const UserSettings& settings) {
    writeRecords(path, recordsOf(settings));
}

QString QuickSettings(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return QString();
    if (!file.open(QIODevice::ReadOnly))
        throw ScvError(ErrorNumber::PermissionDenied, QStringLiteral("Cannot read ") + path +
                                                          QStringLiteral(": ") +
                                                          file.errorString());
    return ParseSettingsRecords(file.readAll(), 4).texts[3];
}

void WriteSettingsTexts(const QString& path, const UserSettings& settings) {
    SettingsRecords records = recordsOf(settings);
    if (const auto current = currentRecords(path))
        records.numbers = current->numbers;
    writeRecords(path, records);
}

void WriteSettingsGeometry(const QString& path, const UserSettings& settings) {
    SettingsRecords records = recordsOf(settings);
    if (const auto current = currentRecords(path))
        records.texts = current->texts;
    writeRecords(path, records);
}

} // namespace scv
