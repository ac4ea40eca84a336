#pragma once

#include "shared/store/RecordStore.h"

#include <QString>
#include <memory>

namespace scv {

// An open template definition file with the cursors on its four tables: Declarations,
// Templates and Auto Save as table cursors, Form Order through its ordered query. The one
// reader of these files: the fill-in program opens them read-only, the editor its working
// copy read-write.
class TemplateDefinitionFile {
public:
    TemplateDefinitionFile();
    ~TemplateDefinitionFile();
    TemplateDefinitionFile(const TemplateDefinitionFile&) = delete;
    TemplateDefinitionFile& operator=(const TemplateDefinitionFile&) = delete;

    // Opens the file and its four cursors. A file that is not a database, lacks one of the
    // tables, fields or the index "PrimaryKey" of Declarations, holds something other than a
    // table under one of the four names, or declares one variable twice (letters compared
    // without case) throws one message that names what is wrong, and leaves nothing open.
    // order: Declarations in table order, or with the index "PrimaryKey" chosen (read once,
    // in key order). checked: see CheckedBytes.h; an open or check that passes marks it, and
    // one of the same bytes then does not look for a variable declared twice again.
    enum class DeclarationsOrder { Table, Key };
    void open(const QString& path, Database::Access access = Database::Access::ReadWrite,
              DeclarationsOrder order = DeclarationsOrder::Table, CheckedBytes* checked = nullptr);
    // What open refuses, refused alike, the file left closed: the rows of Declarations and
    // Form Order are not loaded, only the names of the variables read.
    void check(const QString& path, Database::Access access = Database::Access::ReadWrite,
               CheckedBytes* checked = nullptr);
    void close();
    bool isOpen() const { return m_database.isOpen(); }

    Database& database() { return m_database; }
    // Each throws ObjectInvalid when the file is not open.
    Recordset& DeclarationsRst();
    Recordset& FormOrderRst();
    Recordset& TemplatesRst();
    Recordset& AutoSaveRst();

    // The language of the letters (the Language of the optional table Letter) as stored, ""
    // when the form names none. The editor opens a form whatever it holds, so that a wrong
    // tag can be chosen anew; the fill-in program refuses one (LetterLanguage::requireKnown).
    const QString& letterLanguage() const { return m_letterLanguage; }
    // Stores the language in the form opened read-write. The table is made only for a
    // language: a form without it stays as it is when "" is stored.
    void setLetterLanguage(const QString& tag);

private:
    enum class Cursors { Kept, Checked };
    void openFile(const QString& path, Database::Access access, DeclarationsOrder order,
                  CheckedBytes* checked, Cursors cursors);

    Database m_database;
    std::unique_ptr<Recordset> m_declarations;
    std::unique_ptr<Recordset> m_formOrder;
    std::unique_ptr<Recordset> m_templates;
    std::unique_ptr<Recordset> m_autoSave;
    QString m_letterLanguage;
};

// Database Filename: every "/current/" stands for the program directory (programDir ends
// with a separator, which is dropped); a backslash right after the marker is read as the
// separator.
QString ResolveDatabaseFilename(const QString& value, const QString& programDir);
// Template: an absolute path is used unchanged, any other is taken below programDir or, where
// no such file is there, beside the form at formPath (so a folder of forms and templates can
// move); the path below programDir when it is in neither place.
QString ResolveTemplatePath(const QString& value, const QString& programDir,
                            const QString& formPath = QString());
// What the editor stores for the template at path in the form at formPath: the path relative
// to the form's folder when it lies in that folder or below it, else path unchanged.
QString StoredTemplatePath(const QString& path, const QString& formPath);
// File Directory, Base Directory: the whole value "/current/" is the current directory.
QString ResolveCurrentDirectory(const QString& value);

} // namespace scv
