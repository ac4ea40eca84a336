#pragma once

#include "ScriptedInteraction.h"
#include "TestDir.h"
#include "designer/core/DBUpdatesForm.h"
#include "designer/core/Designer.h"
#include "designer/core/DesignerView.h"
#include "designer/core/DialogForms.h"
#include "designer/core/VariableForm.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

// The window as the tests play it: each modal dialog is answered by the next script of its
// kind. A dialog without a script is recorded and cancelled (or closed by its only button).
class ScriptedView : public scv::designer::DesignerView {
public:
    template <typename Form> using Script = std::function<void(Form&)>;

    QList<Script<scv::designer::VariableForm>> variableForms;
    QList<Script<scv::designer::DfChoicesForm>> dfChoicesForms;
    QList<Script<scv::designer::GenList>> genLists;
    QList<Script<scv::designer::DBUpdatesForm>> dbUpdatesForms;
    QList<Script<scv::designer::EditFmForm>> editFmForms;
    QList<Script<scv::designer::AsDForm>> asdForms;
    // Captions of the GenList choosers shown, in order.
    QStringList genListCaptions;
    QStringList unexpected;

    void showVariableForm(scv::designer::VariableForm& form) override;
    void showDfChoicesForm(scv::designer::DfChoicesForm& form) override;
    void showGenList(scv::designer::GenList& form) override;
    void showDBUpdatesForm(scv::designer::DBUpdatesForm& form) override;
    void showEditFmForm(scv::designer::EditFmForm& form) override;
    void showAsDForm(scv::designer::AsDForm& form) override;
};

// A script for the next list chooser (database type, table or field): checks the lines when
// given, chooses the entry at index (-1: the one already chosen) and presses Ok.
ScriptedView::Script<scv::designer::GenList> ChooseEntry(int index = -1,
                                                         const QStringList& lines = {});

struct Variable {
    Variable(const QString& name_, const QString& kind_ = QStringLiteral("Memo Insert"))
        : name(name_), kind(kind_) {}
    QString name;
    QString kind;
    QString defaultValue;
    QString defaultChoices;
};

struct Step {
    QString variable;
    QString message;
};

// Makes a template definition file from the blank database of the built program directory.
void MakeForm(const QString& path, const QList<Variable>& variables, const QList<Step>& steps,
              const QString& templatePath,
              const QString& baseDirectory = QStringLiteral("/current/"),
              const QString& autoSave = QString());

// The rows of a form, for comparisons: every field of every row of the table, in key order
// for Declarations and ID order for Form Order.
QStringList Rows(const QString& path, const QString& table);

// An editor on a scratch program directory (new.mdb, new.rtf, settings.txt copied from the
// built one), the scripted seam and the scripted window.
class EditorFixture {
public:
    EditorFixture();
    ~EditorFixture();

    // startUp(), checked; the scripted seam must have nothing unexpected.
    void start();

    TestDir dir;
    scv::ScriptedInteraction seam;
    ScriptedView view;
    std::unique_ptr<scv::designer::Designer> designer;
};

// A dBASE IV table of one record: LASTNAME "Smith", CITY "Oslo".
void MakeClientsTable(const QString& path);
