#pragma once

#include "RecordingView.h"
#include "ScriptedInteraction.h"
#include "TestDir.h"
#include "fill/core/FillController.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/TextCodecs.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <memory>

struct FormVariable {
    QString name;
    QString kind = scv::tdf::KindMemoInsert;
    QString defaultValue;
    QString choices; // stored form (a quoted list)
    // Further fields of the variable's Declarations row, by name (File Directory, ...).
    QList<QPair<QString, QString>> fields = {};
};

struct FormStep {
    QString variable;
    QString message;
};

struct FormContent {
    QList<FormVariable> variables;
    QList<FormStep> steps;
    QString templateField = QStringLiteral("letter.rtf");
    QString baseDirectory;
    QStringList autoSave;
    // The letters' language; "" makes no table Letter.
    QString language;
};

// The fields of a variable's database link: path, type, table, field and the update pairs
// (field, variable).
QList<QPair<QString, QString>> databaseLink(const QString& filename, const QString& type,
                                            const QString& table, const QString& field,
                                            const QList<scv::Pair>& updates);

// A form of n memo variables V0..Vn-1 with one step each.
FormContent memoForm(int n);

// Writes a template definition file made from new.mdb.
QString makeForm(const TestDir& dir, const QString& name, const FormContent& content);
// Writes an answer file made from OnExec.mdb holding these rows.
QString makeAnswerFile(const TestDir& dir, const QString& name,
                       const QList<QPair<QString, QString>>& rows);
// The values of an answer file, by variable.
QMap<QString, QString> readAnswerFile(const QString& path);

// A scratch program directory, a scripted seam, a recording view and the core on them.
// Today is March 7, 1997.
class FillHarness {
public:
    FillHarness();
    ~FillHarness();

    // Makes form.tdf from content and loads it as LoadTDF does.
    void load(const FormContent& content);
    // A variable's stored value; OnExecutionRst goes back to the step's row.
    QString value(const QString& variable);
    void setValue(const QString& variable, const QString& value);

    TestDir dir;
    scv::ScriptedInteraction ui;
    RecordingView view;
    std::unique_ptr<scv::fill::FillController> core;
};
