#pragma once

#include <QString>

// Names and stored texts of the template definition file and the run-state database.
namespace scv::tdf {

inline const QString DeclarationsTable = QStringLiteral("Declarations");
inline const QString FormOrderTable = QStringLiteral("Form Order");
inline const QString TemplatesTable = QStringLiteral("Templates");
inline const QString AutoSaveTable = QStringLiteral("Auto Save");
inline const QString OnExecutionTable = QStringLiteral("On Execution");
// Optional: a form without it writes its letters as it always has.
inline const QString LetterTable = QStringLiteral("Letter");

inline const QString PrimaryKey = QStringLiteral("PrimaryKey");
inline const QString EmptyItQuery = QStringLiteral("EmptyIt");

inline const QString FormOrderSql = QStringLiteral("SELECT * FROM [Form Order] ORDER BY [ID] ASC;");
inline const QString EmptyOnExecutionSql = QStringLiteral("DELETE * FROM [On Execution];");
// What a variable's start value needs, in the declarations' table order.
inline const QString StartValuesSql = QStringLiteral(
    "SELECT [Variable], [Kind Of Variable], [Default Value] FROM [Declarations] ORDER BY rowid;");

// Declarations
inline const QString VariableField = QStringLiteral("Variable");
inline const QString KindOfVariableField = QStringLiteral("Kind Of Variable");
inline const QString DefaultValueField = QStringLiteral("Default Value");
inline const QString DefaultChoicesField = QStringLiteral("Default Choices");
inline const QString DatabaseFilenameField = QStringLiteral("Database Filename");
inline const QString DatabaseTypeField = QStringLiteral("Database Type");
inline const QString DatabaseTableField = QStringLiteral("Database Table");
inline const QString DatabaseFieldField = QStringLiteral("Database Field");
inline const QString DatabaseUpdatesField = QStringLiteral("Database Updates");
inline const QString FileDirectoryField = QStringLiteral("File Directory");
// Form Order
inline const QString IdField = QStringLiteral("ID");
inline const QString MessageField = QStringLiteral("Message");
// Templates
inline const QString TemplateField = QStringLiteral("Template");
// Auto Save
inline const QString BaseDirectoryField = QStringLiteral("Base Directory");
inline const QString AutoSaveField = QStringLiteral("AutoSave");
// Letter: the language of the letters, a BCP 47 tag ("de", "fr-CH"); "" for none.
inline const QString LanguageField = QStringLiteral("Language");
// On Execution
inline const QString ValueField = QStringLiteral("Value");

inline const QString KindMemoInsert = QStringLiteral("Memo Insert");
inline const QString KindMemoOverwrite = QStringLiteral("Memo Overwrite");
inline const QString KindList = QStringLiteral("List");
inline const QString KindDate = QStringLiteral("Date");

inline const QString MessageMarker = QStringLiteral("<message>");
inline const QString NewVariableName = QStringLiteral("<New Variable>");
inline const QString CurrentMarker = QStringLiteral("/current/");

inline const QString TdfFilter = QStringLiteral("All Files (*.*)|*.*|TDF Files (*.TDF)|*.tdf");

} // namespace scv::tdf
