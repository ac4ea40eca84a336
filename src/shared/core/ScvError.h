#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace scv {

// Error numbers the programs report; they follow the numbering users of the original
// platform know from its messages.
namespace ErrorNumber {
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int FileNotFound = 53;
constexpr int FileAlreadyExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int PermissionDenied = 70;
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

    static ScvError overflow();
    static ScvError cancelled();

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
