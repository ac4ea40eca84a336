#include "shared/core/ScvError.h"

namespace scv {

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

ScvError ScvError::cannotRead(int number, const QString& path, const QString& reason) {
    return ScvError(number, QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + reason);
}

ScvError ScvError::cannotWrite(const QString& path, const QString& reason, int number) {
    return ScvError(number, QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + reason);
}

ScvError ScvError::damagedSettings(const QString& what) {
    return ScvError(ErrorNumber::InputPastEnd,
                    QStringLiteral("The settings file is damaged: ") + what);
}

ScvError ScvError::cannotStart(const QString& program) {
    return ScvError(ErrorNumber::FileNotFound, QStringLiteral("The program ") + program +
                                                   QStringLiteral(" could not be started"));
}

ScvError ScvError::couldNotFindFile(const QString& path) {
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
    return ScvError(ErrorNumber::ItemNotFound,
                    QStringLiteral("Item not found in this collection: field %1.").arg(index));
}

ScvError ScvError::queryNotFound(const QString& name) {
    return ScvError(ErrorNumber::ItemNotFound,
                    QStringLiteral("Item not found in this collection: query '%1'.").arg(name));
}

ScvError ScvError::objectClosed(const QString& what) {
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
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return ScvError(ErrorNumber::OperationNotSupported, text + QLatin1Char('.'));
}

QString errorMessage(const QString& prefix, const ScvError& error) {
    return prefix + error.description() + QStringLiteral(": ") + QString::number(error.number());
}

QString plainErrorMessage(const ScvError& error) {
    return QStringLiteral("Error: ") + error.description() + QLatin1Char(' ') +
           QString::number(error.number());
}

} // namespace scv
