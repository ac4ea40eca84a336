#pragma once

#include "ScriptedInteraction.h"
#include "TestDir.h"
#include "designer/core/Designer.h"
#include "designer/gui/DesignerDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

// An editor whose dialogs are the real forms, shown through the scripted seam: each
// onDialog script drives a form by its controls' names.
class GuiEditor {
public:
    GuiEditor();
    ~GuiEditor();

    // startUp(), then opens a form of the variables Foo (Memo Insert) and Zed with one step
    // naming Foo.
    void startWithFooForm();

    TestDir dir;
    scv::ScriptedInteraction seam;
    scv::designer::DesignerDialogs dialogs;
    std::unique_ptr<scv::designer::Designer> designer;
};

// The control of a form by its name; fails the test when there is none.
template <typename T> T* Control(QWidget& form, const char* name) {
    T* control = form.findChild<T*>(QLatin1String(name));
    if (!control)
        qWarning("no control %s in %s", name, qPrintable(form.objectName()));
    return control;
}

// Clicks a button the way a user does: it must be enabled.
bool Click(QWidget& form, const char* name);
// Selects the line with this text in a list box or drop-down list.
bool Choose(QWidget& form, const char* name, const QString& text);
// Double-clicks the selected line of a list box.
void DoubleClick(QWidget& form, const char* name);
QStringList Lines(QWidget& form, const char* name);
// Answers the next list chooser of the editor (database type, table or field): checks its
// title and lines, chooses the line pick (none: the one already chosen) and presses Ok.
void AnswerChooser(scv::ScriptedInteraction& seam, const QString& title, const QStringList& lines,
                   const QString& pick = QString());

// A field of the declaration of this variable in a form; a null text when there is none.
QString DeclaredField(const QString& path, const QString& variable, const QString& field);
