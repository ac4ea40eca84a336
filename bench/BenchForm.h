/*
 * Builds a template definition file by copying the blank new.mdb from appDir to dir/formN.tdf,
 * where N is `variables`. It then fills the copy through a Database: each variable gets a memo
 * declaration row with its default text and a form-order row that asks for it. Last, the first
 * Templates row is pointed at templatePath.
 */
#pragma once

// A template definition file of `variables` memo variables, each asked in its own step,
// made from the blank database of the program directory appDir.
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QFile>
#include <QString>

inline QString MakeBenchForm(const QString& appDir, const QString& dir, int variables,
                             const QString& templatePath) {
    using namespace scv;
    const QString path = dir + QStringLiteral("/form%1.tdf").arg(variables);
    // QFile::copy does not overwrite, so an earlier form of the same count is removed first.
    QFile::remove(path);
    QFile::copy(appDir + QStringLiteral("new.mdb"), path);
    // Owner read and write, so the copy can be opened and changed.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Database db;
    db.open(path);
    auto declarations = db.openTable(tdf::DeclarationsTable);
    auto steps = db.openTable(tdf::FormOrderTable);
    // For variables = 2 this adds V0 and V1 with step ids 0 and 1, the first asked as "Enter V0"
    // with default "value of V0".
    for (int k = 0; k < variables; ++k) {
        const QString name = QStringLiteral("V%1").arg(k);
        declarations->addNew();
        declarations->setField(tdf::VariableField, name);
        declarations->setField(tdf::KindOfVariableField, tdf::KindMemoInsert);
        declarations->setField(tdf::DefaultValueField, QStringLiteral("value of %1").arg(name));
        declarations->update();
        steps->addNew();
        steps->setField(tdf::IdField, k);
        steps->setField(tdf::VariableField, name);
        steps->setField(tdf::MessageField, QStringLiteral("Enter %1").arg(name));
        steps->update();
    }
    auto templates = db.openTable(tdf::TemplatesTable);
    // Only the first Templates row is edited.
    templates->moveFirst();
    templates->edit();
    templates->setField(tdf::TemplateField, templatePath);
    templates->update();
    db.close();
    return path;
}
