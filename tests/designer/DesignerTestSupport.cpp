/*
 * Test helpers for the designer: a window whose modal dialogs are answered by queued scripts,
 * builders and readers for template definition databases, an editor fixture on a scratch
 * directory, and a one-record dBASE table. Each show override passes its form to runScript, which
 * takes the oldest script of that kind or, if there is none, reports it so the override can press
 * the form's own closing button. MakeForm fills a copy of new.mdb, and Rows reads a table back as
 * text. EditorFixture copies its files before it builds the Designer, and start must run before
 * the designer is used.
 */
#include "DesignerTestSupport.h"

#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QFile>
#include <QTest>
#include <shapefil.h>

using namespace scv;
using namespace scv::designer;

namespace {

// Returns false only when no script is queued. A script that runs but leaves the form open still
// counts as run, so the caller does not close the form; the leftover is recorded as "left open".
template <typename Form>
bool runScript(QList<ScriptedView::Script<Form>>& scripts, Form& form, QStringList& unexpected,
               const char* name) {
    if (scripts.isEmpty()) {
        unexpected << QStringLiteral("unscripted ") + QLatin1String(name);
        return false;
    }
    // Scripts are used first in, first out, so a test queues them in the order the dialogs will
    // appear.
    scripts.takeFirst()(form);
    if (!form.Closed)
        unexpected << QLatin1String(name) + QStringLiteral(" left open");
    return true;
}

} // namespace

void ScriptedView::showVariableForm(VariableForm& form) {
    if (!runScript(variableForms, form, unexpected, "VariableForm"))
        form.cmdCancel_Click();
}

void ScriptedView::showDfChoicesForm(DfChoicesForm& form) {
    if (!runScript(dfChoicesForms, form, unexpected, "DfChoicesForm"))
        form.cmdDone_Click(form.Data);
}

// If the QCOMPARE fails, it returns from the lambda before Ok is pressed, so runScript also
// records "GenList left open".
ScriptedView::Script<scv::designer::GenList> ChooseEntry(int index, const QStringList& lines) {
    return [index, lines](scv::designer::GenList& chooser) {
        if (!lines.isEmpty())
            QCOMPARE(chooser.cbxList, lines);
        if (index >= 0)
            chooser.cbxList_Click(index);
        chooser.cmdOk_Click();
    };
}

void ScriptedView::showGenList(GenList& form) {
    // The caption is recorded before the script lookup, so unscripted choosers also show up in
    // genListCaptions.
    genListCaptions << form.Caption;
    if (!runScript(genLists, form, unexpected, "GenList"))
        form.cmdOk_Click();
}

void ScriptedView::showDBUpdatesForm(DBUpdatesForm& form) {
    if (!runScript(dbUpdatesForms, form, unexpected, "DBUpdatesForm"))
        form.cmdDone_Click();
}

void ScriptedView::showEditFmForm(EditFmForm& form) {
    if (!runScript(editFmForms, form, unexpected, "EditFmForm"))
        form.cmdCancel_Click();
}

void ScriptedView::showAsDForm(AsDForm& form) {
    if (!runScript(asdForms, form, unexpected, "AsDForm"))
        form.cmdDone_Click();
}

void MakeForm(const QString& path, const QList<Variable>& variables, const QList<Step>& steps,
              const QString& templatePath, const QString& baseDirectory, const QString& autoSave) {
    // QFile::copy does not overwrite an existing file, so any earlier form at path is removed
    // first.
    QFile::remove(path);
    if (!QFile::copy(TestDir::appDir() + QStringLiteral("new.mdb"), path))
        qFatal("cannot make %s", qPrintable(path));
    // The copy keeps the source's permissions; owner read and write make sure the database can be
    // written.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Database db;
    db.open(path);
    auto declarations = db.openTable(tdf::DeclarationsTable);
    for (const Variable& variable : variables) {
        declarations->addNew();
        declarations->setField(tdf::VariableField, variable.name);
        declarations->setField(tdf::KindOfVariableField, variable.kind);
        declarations->setField(tdf::DefaultValueField, variable.defaultValue);
        declarations->setField(tdf::DefaultChoicesField, variable.defaultChoices);
        declarations->update();
    }
    auto formOrder = db.openTable(tdf::FormOrderTable);
    for (int k = 0; k < steps.size(); ++k) {
        formOrder->addNew();
        // Ids follow list order: the first step gets 0, the second 1, and so on.
        formOrder->setField(tdf::IdField, k);
        formOrder->setField(tdf::VariableField, steps.at(k).variable);
        formOrder->setField(tdf::MessageField, steps.at(k).message);
        formOrder->update();
    }
    auto templates = db.openTable(tdf::TemplatesTable);
    // Templates and AutoSave are edited in place, so new.mdb must already hold a first row in
    // each.
    templates->moveFirst();
    templates->edit();
    templates->setField(tdf::TemplateField, templatePath);
    templates->update();
    auto autoSaveRow = db.openTable(tdf::AutoSaveTable);
    autoSaveRow->moveFirst();
    autoSaveRow->edit();
    autoSaveRow->setField(tdf::BaseDirectoryField, baseDirectory);
    autoSaveRow->setField(tdf::AutoSaveField, autoSave);
    autoSaveRow->update();
    db.close();
}

QStringList Rows(const QString& path, const QString& table) {
    Database db;
    db.open(path);
    // Form Order is read through FormOrderSql, which gives ID order; every other table is opened
    // directly.
    std::unique_ptr<Recordset> cursor =
        table == tdf::FormOrderTable ? db.openRecordset(tdf::FormOrderSql) : db.openTable(table);
    if (table == tdf::DeclarationsTable)
        cursor->setIndex(tdf::PrimaryKey);
    QStringList rows;
    // An empty table gives an empty list without moving the cursor. A row with the fields "a", ""
    // and "b" becomes "a||b".
    if (cursor->recordCount() > 0) {
        cursor->moveFirst();
        while (!cursor->eof()) {
            QStringList fields;
            for (int k = 0; k < cursor->fieldCount(); ++k)
                fields << cursor->field(k).toString();
            rows << fields.join(QLatin1Char('|'));
            cursor->moveNext();
        }
    }
    return rows;
}

EditorFixture::EditorFixture() {
    dir.copyFromApp(QStringLiteral("new.mdb"));
    dir.copyFromApp(QStringLiteral("new.rtf"));
    dir.copyFromApp(QStringLiteral("settings.txt"));
    designer = std::make_unique<Designer>(view, dir.path());
}

// shutDown runs before any member is destroyed, while the view and seam the Designer uses still
// exist.
EditorFixture::~EditorFixture() {
    designer->shutDown();
}

void EditorFixture::start() {
    QVERIFY(designer->startUp());
    QVERIFY2(seam.unexpected.isEmpty(), qPrintable(seam.unexpected.join(u'\n')));
    QVERIFY2(seam.boxes.isEmpty(), qPrintable(seam.boxTexts().join(u'\n')));
}

// Record 0 comes into being through the first string write; fields 0 and 1 are LASTNAME and CITY,
// in the order they were added.
void MakeClientsTable(const QString& path) {
    DBFHandle dbf = DBFCreate(QFile::encodeName(path).constData());
    DBFAddField(dbf, "LASTNAME", FTString, 20, 0);
    DBFAddField(dbf, "CITY", FTString, 10, 0);
    DBFWriteStringAttribute(dbf, 0, 0, "Smith");
    DBFWriteStringAttribute(dbf, 0, 1, "Oslo");
    DBFClose(dbf);
}
