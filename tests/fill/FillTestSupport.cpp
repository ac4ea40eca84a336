/*
 * Builds the database files the fill tests use, plus a harness that runs the fill core on them.
 * makeForm and makeAnswerFile copy the blank databases new.mdb and OnExec.mdb from the program
 * directory and fill their tables row by row; readAnswerFile reads an answer file back.
 * FillHarness installs a scripted interaction, then builds a FillController over a recording view
 * in a scratch directory with a fixed date. load() writes and loads a form, and value() and
 * setValue() reach one variable's answer row while keeping the core's place.
 */
#include "FillTestSupport.h"

#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinitionFile.h"

#include <QFile>

using namespace scv;

QList<QPair<QString, QString>> databaseLink(const QString& filename, const QString& type,
                                            const QString& table, const QString& field,
                                            const QList<Pair>& updates) {
    // The update pairs go through RevertDBUpdates to become the text stored in the Updates field.
    return {{tdf::DatabaseFilenameField, filename},
            {tdf::DatabaseTypeField, type},
            {tdf::DatabaseTableField, table},
            {tdf::DatabaseFieldField, field},
            {tdf::DatabaseUpdatesField, RevertDBUpdates(PairList{updates})}};
}

FormContent memoForm(int n) {
    FormContent content;
    // For n = 2 this makes V0 and V1, with the messages "Enter V0" and "Enter V1".
    for (int k = 0; k < n; ++k) {
        const QString name = QStringLiteral("V%1").arg(k);
        content.variables << FormVariable{name, tdf::KindMemoInsert, QString(), QString()};
        content.steps << FormStep{name, QStringLiteral("Enter %1").arg(name)};
    }
    return content;
}

QString makeForm(const TestDir& dir, const QString& name, const FormContent& content) {
    const QString path = dir.filePath(name);
    // QFile::copy does not overwrite, so any earlier form with this name is removed first.
    QFile::remove(path);
    QFile::copy(TestDir::appDir() + QStringLiteral("new.mdb"), path);
    // The copy is made owner-writable, whatever the permissions of new.mdb, because the tables are
    // written below.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Database db;
    db.open(path);
    auto declarations = db.openTable(tdf::DeclarationsTable);
    for (const FormVariable& variable : content.variables) {
        declarations->addNew();
        declarations->setField(tdf::VariableField, variable.name);
        declarations->setField(tdf::KindOfVariableField, variable.kind);
        declarations->setField(tdf::DefaultValueField, variable.defaultValue);
        declarations->setField(tdf::DefaultChoicesField, variable.choices);
        // Extra fields are set after the standard ones, so they can overwrite them.
        for (const auto& [field, value] : variable.fields)
            declarations->setField(field, value);
        declarations->update();
    }
    auto steps = db.openTable(tdf::FormOrderTable);
    for (int k = 0; k < content.steps.size(); ++k) {
        steps->addNew();
        // Ids 0, 1, ... follow the order of content.steps.
        steps->setField(tdf::IdField, k);
        steps->setField(tdf::VariableField, content.steps.at(k).variable);
        steps->setField(tdf::MessageField, content.steps.at(k).message);
        steps->update();
    }
    auto templates = db.openTable(tdf::TemplatesTable);
    // The Templates and AutoSave tables are edited in place on their first row, which new.mdb must
    // already hold.
    templates->moveFirst();
    templates->edit();
    templates->setField(tdf::TemplateField, content.templateField);
    templates->update();
    auto autoSave = db.openTable(tdf::AutoSaveTable);
    autoSave->moveFirst();
    autoSave->edit();
    autoSave->setField(tdf::BaseDirectoryField, content.baseDirectory);
    autoSave->setField(tdf::AutoSaveField, RevertAutoSave(TextList{content.autoSave}));
    autoSave->update();
    db.close();
    // The language is set through TemplateDefinitionFile after the database is closed. An empty
    // language leaves the form without a Letter table.
    if (!content.language.isEmpty()) {
        TemplateDefinitionFile form;
        form.open(path);
        form.setLetterLanguage(content.language);
    }
    return path;
}

QString makeAnswerFile(const TestDir& dir, const QString& name,
                       const QList<QPair<QString, QString>>& rows) {
    const QString path = dir.filePath(name);
    QFile::remove(path);
    QFile::copy(TestDir::appDir() + QStringLiteral("OnExec.mdb"), path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Database db;
    db.open(path);
    auto table = db.openTable(tdf::OnExecutionTable);
    // Rows are added in the given order, and duplicates are written as they are.
    for (const auto& [variable, value] : rows) {
        table->addNew();
        table->setField(tdf::VariableField, variable);
        table->setField(tdf::ValueField, value);
        table->update();
    }
    db.close();
    return path;
}

QMap<QString, QString> readAnswerFile(const QString& path) {
    QMap<QString, QString> values;
    Database db;
    db.open(path);
    auto table = db.openTable(tdf::OnExecutionTable);
    while (!table->eof()) {
        // Walks the rows until eof. A variable that occurs twice keeps the value of its last row.
        values.insert(table->text(tdf::VariableField), table->text(tdf::ValueField));
        table->moveNext();
    }
    db.close();
    return values;
}

FillHarness::FillHarness() {
    // The answer database is copied in before the controller is built on this directory.
    dir.copyFromApp(QStringLiteral("OnExec.mdb"));
    // Installed before the core exists, so the controller built below finds the scripted
    // interaction.
    Interaction::setInstance(&ui);
    core = std::make_unique<fill::FillController>(view, dir.path());
    // Every date the core asks for is March 7, 1997.
    core->State.Today = [] { return QDate(1997, 3, 7); };
}

FillHarness::~FillHarness() {
    // The core is destroyed first, while the scripted interaction is still installed.
    core.reset();
    Interaction::setInstance(nullptr);
}

void FillHarness::load(const FormContent& content) {
    core->State.TDFFilename = makeForm(dir, QStringLiteral("form.tdf"), content);
    core->LoadTDF();
}

QString FillHarness::value(const QString& variable) {
    Recordset& values = *core->State.OnExecutionRst;
    const QString back = core->State.currentVariable();
    // The seek moves the same recordset the core steps through, so the current variable is saved
    // before the seek and restored after it.
    values.seek(QStringLiteral("="), variable);
    const QString result =
        values.noMatch() ? QStringLiteral("<none>") : values.text(tdf::ValueField);
    core->State.returnToVariable(back);
    return result;
}

void FillHarness::setValue(const QString& variable, const QString& text) {
    Recordset& values = *core->State.OnExecutionRst;
    const QString back = core->State.currentVariable();
    values.seek(QStringLiteral("="), variable);
    // Edits the row the seek found, then puts the recordset back on the core's variable.
    values.edit();
    values.setField(tdf::ValueField, text);
    values.update();
    core->State.returnToVariable(back);
}
