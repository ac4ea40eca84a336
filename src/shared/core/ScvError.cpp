/*
 * Builds every ScvError. The constructor stores the number and description and also prepares the
 * UTF-8 text that what() hands out. Each static factory pairs one ErrorNumber with one fixed
 * English text, filling in the paths, names or reasons the caller gives. Some factories take the
 * number from the caller (cannotRead, cannotWrite, unrecognizedFormat and three of the
 * template-file ones) so one text serves several failures. A few pass the caller's own description
 * through unchanged. errorMessage and plainErrorMessage lay an error out as a line of text.
 */
#include "shared/core/ScvError.h"

namespace scv {

// m_what is made once here because what() returns a pointer into it, which stays valid for as long
// as this error lives. Example: 53 and "File not found" give "File not found (53)".
ScvError::ScvError(int number, const QString& description)
    : m_number(number), m_description(description),
      m_what((description + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')'))
                 .toUtf8()) {}

const char* ScvError::what() const noexcept {
    return m_what.constData();
}

ScvError ScvError::overflow() {
    return ScvError(ErrorNumber::Overflow, QStringLiteral("Overflow"));
}

ScvError ScvError::cancelled() {
    // Its number is FileDialogCancelled, not the OperationCancelled that searchCancelled uses, so
    // the two kinds of cancelling stay apart.
    return ScvError(ErrorNumber::FileDialogCancelled, QStringLiteral("Cancel was selected."));
}

ScvError ScvError::invalidArgument() {
    return ScvError(ErrorNumber::InvalidArgument,
                    QStringLiteral("Invalid procedure call or argument"));
}

ScvError ScvError::fileNotFound() {
    return ScvError(ErrorNumber::FileNotFound, QStringLiteral("File not found"));
}

ScvError ScvError::pathFileAccess() {
    return ScvError(ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error"));
}

// The number comes first here but last, with a default, in cannotWrite. Example:
// cannotRead(ErrorNumber::FileNotFound, "/a.txt", "No such file") gives "Cannot read /a.txt: No
// such file".
ScvError ScvError::cannotRead(int number, const QString& path, const QString& reason) {
    return ScvError(number, QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + reason);
}

// Plain concatenation, so "%" signs in the path or reason are kept as they are.
ScvError ScvError::cannotWrite(const QString& path, const QString& reason, int number) {
    return ScvError(number, QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + reason);
}

ScvError ScvError::damagedSettings(const QString& what) {
    // The settings text is numbered InputPastEnd for any kind of damage the caller names in what.
    return ScvError(ErrorNumber::InputPastEnd,
                    QStringLiteral("The settings file is damaged: ") + what);
}

// It shares FileNotFound with fileNotFound, officeMissing and pdfuniteMissing, so only the text
// tells these apart.
ScvError ScvError::cannotStart(const QString& program) {
    return ScvError(ErrorNumber::FileNotFound, QStringLiteral("The program ") + program +
                                                   QStringLiteral(" could not be started"));
}

ScvError ScvError::couldNotFindFile(const QString& path) {
    // couldNotFindFile has its own number, CouldNotFindFile, apart from fileNotFound's
    // FileNotFound.
    return ScvError(ErrorNumber::CouldNotFindFile,
                    QStringLiteral("Could not find file '%1'.").arg(path));
}

ScvError ScvError::unrecognizedFormat(const QString& path, int number) {
    return ScvError(number, QStringLiteral("Unrecognized database format '%1'.").arg(path));
}

ScvError ScvError::tableNotFound(const QString& table) {
    return ScvError(ErrorNumber::CannotFindTable,
                    QStringLiteral("Cannot find the input table or query '%1'.").arg(table));
}

ScvError ScvError::fieldNotFound(const QString& name) {
    return ScvError(ErrorNumber::ItemNotFound,
                    QStringLiteral("Item not found in this collection: field '%1'.").arg(name));
}

ScvError ScvError::fieldNotFound(int index) {
    // The index is shown without quotes, so the text tells it from the named overload's "field
    // 'NAME'".
    return ScvError(ErrorNumber::ItemNotFound,
                    QStringLiteral("Item not found in this collection: field %1.").arg(index));
}

ScvError ScvError::queryNotFound(const QString& name) {
    return ScvError(ErrorNumber::ItemNotFound,
                    QStringLiteral("Item not found in this collection: query '%1'.").arg(name));
}

ScvError ScvError::objectClosed(const QString& what) {
    // A full stop follows what, so callers pass it without one.
    return ScvError(ErrorNumber::ObjectInvalid,
                    QStringLiteral("Object invalid or no longer set: ") + what + QLatin1Char('.'));
}

ScvError ScvError::readOnly() {
    return ScvError(ErrorNumber::NotUpdatable,
                    QStringLiteral("Cannot update. Database or object is read-only."));
}

ScvError ScvError::recordDeleted() {
    return ScvError(ErrorNumber::RecordIsDeleted, QStringLiteral("Record is deleted."));
}

ScvError ScvError::noCurrentRecord() {
    return ScvError(ErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
}

ScvError ScvError::updateWithoutEdit() {
    return ScvError(ErrorNumber::UpdateWithoutEdit,
                    QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
}

ScvError ScvError::notSupported(const QString& detail) {
    QString text = QStringLiteral("Operation is not supported for this type of object");
    // Example: "" gives "Operation is not supported for this type of object."; "Seek" gives
    // "...object: Seek."; the full stop comes in both cases.
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return ScvError(ErrorNumber::OperationNotSupported, text + QLatin1Char('.'));
}

ScvError ScvError::noReader(const QString& connect) {
    return ScvError(
        ErrorNumber::CouldNotFindIsam,
        QStringLiteral("Could not find a reader for the connect text '%1'.").arg(connect));
}

ScvError ScvError::cannotOpenDatabase(const QString& path, const QString& reason) {
    // The two-argument arg fills both markers in one pass, so a "%2" inside the path is not
    // replaced by the reason.
    return ScvError(ErrorNumber::CannotOpenDatabase,
                    QStringLiteral("Cannot open database '%1': %2").arg(path, reason));
}

ScvError ScvError::cannotConnect(const QString& description) {
    // The text is the caller's own; it shares CannotOpenDatabase with cannotOpenDatabase.
    return ScvError(ErrorNumber::CannotOpenDatabase, description);
}

ScvError ScvError::searchCancelled(const QString& description) {
    return ScvError(ErrorNumber::OperationCancelled, description);
}

ScvError ScvError::notATable(const QString& name, const QString& path) {
    // It shares OperationNotSupported with notSupported but names the object and the file.
    return ScvError(
        ErrorNumber::OperationNotSupported,
        QStringLiteral("[%1] is not a table: only tables are read from '%2'.").arg(name, path));
}

ScvError ScvError::notAnIndex(const QString& index) {
    return ScvError(ErrorNumber::NotAnIndex,
                    QStringLiteral("'%1' is not an index in this table.").arg(index));
}

ScvError ScvError::noCurrentIndex() {
    return ScvError(ErrorNumber::NoCurrentIndex,
                    QStringLiteral("Operation invalid without a current index."));
}

ScvError ScvError::invalidSeek(const QString& comparison) {
    return ScvError(ErrorNumber::InvalidArgument,
                    QStringLiteral("Invalid Seek comparison '%1'.").arg(comparison));
}

ScvError ScvError::duplicateKey(const QString& column, const QString& holder) {
    // The holder's value is quoted as given; the text says letters were compared without case.
    return ScvError(ErrorNumber::DuplicateKey,
                    QStringLiteral("The changes were not made because they would create a "
                                   "duplicate value in the index 'PrimaryKey': [%1] already "
                                   "holds '%2' (letters compared without case).")
                        .arg(column, holder));
}

ScvError ScvError::emptySql() {
    // An empty SQL statement is SqlSyntax, while emptyQuery reports the same kind of emptiness as
    // InvalidArgument.
    return ScvError(ErrorNumber::SqlSyntax, QStringLiteral("Empty SQL statement."));
}

ScvError ScvError::emptyQuery() {
    return ScvError(ErrorNumber::InvalidArgument, QStringLiteral("The query is empty"));
}

ScvError ScvError::severalStatements() {
    return ScvError(ErrorNumber::InvalidArgument,
                    QStringLiteral("The query holds more than one statement"));
}

ScvError ScvError::unreadableBytes() {
    return ScvError(ErrorNumber::ServerCallFailed,
                    QStringLiteral("A bytea value could not be read."));
}

ScvError ScvError::externalTableFormat(const QString& path, const QString& why) {
    // Example: why "" gives "...: 'x.csv'" and why "no header" gives "...: 'x.csv' (no header)";
    // neither ends in a full stop.
    return ScvError(
        ErrorNumber::ExternalTableFormat,
        QStringLiteral("External table isn't in the expected format: '%1'%2")
            .arg(path, why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')));
}

ScvError ScvError::formLacksField(const QString& path, const QString& table, const QString& field) {
    return ScvError(ErrorNumber::ItemNotFound,
                    QStringLiteral("The template definition file '%1' lacks the field [%2].[%3].")
                        .arg(path, table, field));
}

ScvError ScvError::formLacksTable(const QString& path, const QString& table, int number) {
    // The number is the caller's, so one missing-table text can carry different numbers.
    return ScvError(
        number,
        QStringLiteral("The template definition file '%1' lacks the table [%2].").arg(path, table));
}

ScvError ScvError::formHoldsNonTable(const QString& path, const QString& table, int number) {
    return ScvError(number, QStringLiteral("The template definition file '%1' holds [%2] as "
                                           "something other than a table; only tables are read.")
                                .arg(path, table));
}

ScvError ScvError::formLacksIndex(const QString& path, const QString& table, const QString& field,
                                  int number) {
    return ScvError(number, QStringLiteral("The template definition file '%1' lacks the index "
                                           "PrimaryKey on [%2].[%3].")
                                .arg(path, table, field));
}

ScvError ScvError::formDeclaresTwice(const QString& path, const QString& first,
                                     const QString& second) {
    // It shares DuplicateKey with duplicateKey; first and second are the two spellings found.
    return ScvError(ErrorNumber::DuplicateKey,
                    QStringLiteral("The template definition file '%1' declares the variable "
                                   "'%2' twice ('%3'); letters are compared without case.")
                        .arg(path, first, second));
}

ScvError ScvError::formLanguage(const QString& path, const QString& tag, const QString& table,
                                const QString& field) {
    return ScvError(ErrorNumber::InvalidArgument,
                    QStringLiteral("The template definition file '%1' names the letter language "
                                   "'%2' in [%3].[%4], which is not a language tag such as de, "
                                   "fr-CH or en-GB.")
                        .arg(path, tag, table, field));
}

ScvError ScvError::notNeighbour(int step) {
    return ScvError(ErrorNumber::InvalidArgument,
                    QStringLiteral("Step %1 can only be exchanged with a neighbour.").arg(step));
}

ScvError ScvError::noNeighbour(int step, int neighbour) {
    // The ints are filled one after the other: the first arg takes %1, the second the remaining
    // %2. Example: 3 and 4 give "Step 3 has no neighbour 4.".
    return ScvError(ErrorNumber::NoCurrentRecord,
                    QStringLiteral("Step %1 has no neighbour %2.").arg(step).arg(neighbour));
}

ScvError ScvError::invalidEditorFilename() {
    // The number is negative, so every text built from it shows a minus sign, as in "Invalid
    // editor filename. (-2147221494)" from what().
    return ScvError(ErrorNumber::InvalidEditorFilename, QStringLiteral("Invalid editor filename."));
}

ScvError ScvError::cannotMakeTemporary(const QString& what) {
    return ScvError(ErrorNumber::PathFileAccess, QStringLiteral("Cannot make a temporary ") + what);
}

ScvError ScvError::cannotMakeFolder(const QString& path) {
    return ScvError(ErrorNumber::PathFileAccess,
                    QStringLiteral("Cannot make the folder %1").arg(path));
}

ScvError ScvError::templateTooLarge(const QString& path, const QString& limit) {
    // The limit is text from the caller, written out as it stands.
    return ScvError(ErrorNumber::Overflow, QStringLiteral("The template ") + path +
                                               QStringLiteral(" is too large: the limit is ") +
                                               limit);
}

ScvError ScvError::cannotReplace(const QString& target, const QString& reason) {
    return ScvError(ErrorNumber::PathFileAccess,
                    QStringLiteral("Cannot replace ") + target + QStringLiteral(": ") + reason);
}

ScvError ScvError::notMadeRtf(const QString& path, const QString& reason) {
    return ScvError(ErrorNumber::PathFileAccess,
                    QStringLiteral("The template %1 could not be made RTF: %2").arg(path, reason));
}

ScvError ScvError::officeMissing(const QString& package) {
    // The package name ends the text, with no full stop after it.
    return ScvError(ErrorNumber::FileNotFound,
                    QStringLiteral("LibreOffice is needed for PDF, DOCX and ODT and is not "
                                   "installed (no soffice program on the PATH); install the "
                                   "package ") +
                        package);
}

ScvError ScvError::programFailed(const QString& reason) {
    return ScvError(ErrorNumber::PathFileAccess, reason);
}

ScvError ScvError::pdfuniteMissing(const QString& package) {
    return ScvError(ErrorNumber::FileNotFound,
                    QStringLiteral("pdfunite is needed for a combined PDF and is not installed; "
                                   "install the package ") +
                        package);
}

ScvError ScvError::noSheet(const QString& sheet) {
    return ScvError(ErrorNumber::ItemNotFound,
                    QStringLiteral("The spreadsheet has no sheet \"%1\"").arg(sheet));
}

ScvError ScvError::unreadableSheet(const QString& reason, const QString& package) {
    // The caller's reason comes first, the package in the bracket after it.
    return ScvError(ErrorNumber::UnrecognizedFormat,
                    QStringLiteral("%1 (LibreOffice reads spreadsheets with the package %2)")
                        .arg(reason, package));
}

ScvError ScvError::sheetOfCsv() {
    return ScvError(ErrorNumber::InvalidArgument,
                    QStringLiteral("--sheet names a sheet of a spreadsheet (.ods, .xlsx), and a "
                                   "CSV file has none"));
}

QString errorMessage(const QString& prefix, const ScvError& error) {
    // Example: prefix "Merge: " and (53, "File not found") give "Merge: File not found: 53".
    return prefix + error.description() + QStringLiteral(": ") + QString::number(error.number());
}

QString plainErrorMessage(const ScvError& error) {
    // Example: (53, "File not found") gives "Error: File not found 53": a space before the number,
    // where errorMessage puts ": " and what() a bracket.
    return QStringLiteral("Error: ") + error.description() + QLatin1Char(' ') +
           QString::number(error.number());
}

} // namespace scv
