#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace scv {

// Error numbers the programs report. Users quote them, and the message texts end in them, so
// a number never changes once it is in use.
namespace ErrorNumber {
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int FileNotFound = 53;
constexpr int FileAlreadyExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidArgument = 5;
constexpr int NoCurrentRecord = 3021;
constexpr int CouldNotFindFile = 3024;
constexpr int CannotOpenDatabase = 3049;
constexpr int CannotFindTable = 3078;
constexpr int ItemNotFound = 3265;
constexpr int UpdateWithoutEdit = 3020;
constexpr int DuplicateKey = 3022;
constexpr int SqlSyntax = 3075;
constexpr int NotUpdatable = 3027;
constexpr int UnrecognizedFormat = 3343;
constexpr int InvalidOperation = 3219;
constexpr int NoCurrentIndex = 3019;
constexpr int RecordIsDeleted = 3167;
constexpr int Locked = 3218;
constexpr int OperationNotSupported = 3251;
constexpr int ExternalTableFormat = 3274;
constexpr int NullNotAllowed = 3314;
constexpr int ValidationRuleViolated = 3317;
constexpr int ObjectInvalid = 3420;
constexpr int NotAnIndex = 3800;
constexpr int CouldNotFindIsam = 3170;
constexpr int DiskOrNetworkError = 3043;
constexpr int ServerCallFailed = 3146;
constexpr int OperationCancelled = 3059;
constexpr int FileDialogCancelled = 32755;
constexpr int InvalidEditorFilename = -2147221494;
} // namespace ErrorNumber

// A failure with a number and a description, as every command reports it.
class ScvError : public std::exception {
public:
    ScvError(int number, const QString& description);

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override;

    // One factory per kind of failure, so each text is written once.
    static ScvError overflow();
    static ScvError cancelled();
    static ScvError invalidArgument();
    // A file the user named: the short texts of the letter merge and the answer files.
    static ScvError fileNotFound();
    static ScvError pathFileAccess();
    // "Cannot read PATH: REASON", numbered by what failed (opening or reading).
    static ScvError cannotRead(int number, const QString& path, const QString& reason);
    // "Cannot write PATH: REASON"; DiskFull where the disk is full.
    static ScvError cannotWrite(const QString& path, const QString& reason,
                                int number = ErrorNumber::PathFileAccess);
    // "The settings file is damaged: WHAT".
    static ScvError damagedSettings(const QString& what);
    static ScvError cannotStart(const QString& program);
    // The record store's failures.
    static ScvError couldNotFindFile(const QString& path);
    static ScvError unrecognizedFormat(const QString& path,
                                       int number = ErrorNumber::UnrecognizedFormat);
    static ScvError tableNotFound(const QString& table);
    static ScvError fieldNotFound(const QString& name);
    static ScvError fieldNotFound(int index);
    static ScvError queryNotFound(const QString& name);
    // "Object invalid or no longer set: WHAT.", WHAT saying what is closed.
    static ScvError objectClosed(const QString& what);
    static ScvError readOnly();
    static ScvError recordDeleted();
    static ScvError noCurrentRecord();
    static ScvError updateWithoutEdit();
    // "Operation is not supported for this type of object", then ": DETAIL" when given.
    static ScvError notSupported(const QString& detail = QString());
    // A connect text that names no kind of look-up database.
    static ScvError noReader(const QString& connect);
    static ScvError cannotOpenDatabase(const QString& path, const QString& reason);
    // A server's refusal to connect, worded by the caller with the server's own message.
    static ScvError cannotConnect(const QString& description);
    static ScvError searchCancelled(const QString& description);
    static ScvError notATable(const QString& name, const QString& path);
    static ScvError notAnIndex(const QString& index);
    static ScvError noCurrentIndex();
    static ScvError invalidSeek(const QString& comparison);
    static ScvError duplicateKey(const QString& column, const QString& holder);
    static ScvError emptySql();
    static ScvError emptyQuery();
    static ScvError severalStatements();
    static ScvError unreadableBytes();
    // "External table isn't in the expected format: 'PATH'", then " (WHY)" when given.
    static ScvError externalTableFormat(const QString& path, const QString& why);
    // A template definition file without what the programs read.
    static ScvError formLacksField(const QString& path, const QString& table, const QString& field);
    static ScvError formLacksTable(const QString& path, const QString& table, int number);
    static ScvError formHoldsNonTable(const QString& path, const QString& table, int number);
    static ScvError formLacksIndex(const QString& path, const QString& table, const QString& field,
                                   int number);
    static ScvError formDeclaresTwice(const QString& path, const QString& first,
                                      const QString& second);
    static ScvError formLanguage(const QString& path, const QString& tag, const QString& table,
                                 const QString& field);
    // The renumbering of the steps of a form.
    static ScvError notNeighbour(int step);
    static ScvError noNeighbour(int step, int neighbour);
    // Files and programs the programs make or start.
    static ScvError invalidEditorFilename();
    // "Cannot make a temporary WHAT".
    static ScvError cannotMakeTemporary(const QString& what);
    static ScvError cannotMakeFolder(const QString& path);
    // "The template PATH is too large: the limit is LIMIT".
    static ScvError templateTooLarge(const QString& path, const QString& limit);
    static ScvError cannotReplace(const QString& target, const QString& reason);
    static ScvError notMadeRtf(const QString& path, const QString& reason);
    static ScvError officeMissing(const QString& package);
    // A helper program's failure (LibreOffice, pdfunite), in the words the caller found for it.
    static ScvError programFailed(const QString& reason);
    static ScvError pdfuniteMissing(const QString& package);
    static ScvError noSheet(const QString& sheet);
    static ScvError unreadableSheet(const QString& reason, const QString& package);
    static ScvError sheetOfCsv();

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

// prefix + description + ": " + number, the form of every message built from an error.
QString errorMessage(const QString& prefix, const ScvError& error);
// "Error: " + description + " " + number, the form of the plain command error box.
QString plainErrorMessage(const ScvError& error);

} // namespace scv
