/*
 * Builds a Designer over the real dialog forms for GUI tests, and gives free helpers that drive
 * those forms by their controls' object names. The constructor copies three files from the
 * application directory into the test directory before the Designer is made on that directory, and
 * the destructor shuts the Designer down. startWithFooForm starts the Designer, writes a form,
 * gives the seam the file name to answer with, opens the form through OpenCode, then empties the
 * seam's records. Click, Choose, DoubleClick and Lines act on one named control; AnswerChooser
 * queues a script on the seam; DeclaredField reads a saved form's declarations table directly.
 */
#include "GuiEditor.h"

#include "DesignerTestSupport.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"

using namespace scv::designer;

GuiEditor::GuiEditor() {
    dir.copyFromApp(QStringLiteral("new.mdb"));
    dir.copyFromApp(QStringLiteral("new.rtf"));
    dir.copyFromApp(QStringLiteral("settings.txt"));
    // The Designer is made only after the copies, so its directory already holds the three files
    // when it is constructed.
    designer = std::make_unique<Designer>(dialogs, dir.path());
}

GuiEditor::~GuiEditor() {
    // This runs in the destructor body, before any member is destroyed, so dir, seam and dialogs
    // all still exist while the Designer shuts down.
    designer->shutDown();
}

void GuiEditor::startWithFooForm() {
    QVERIFY(designer->startUp());
    const QString form = dir.filePath(QStringLiteral("vars.tdf"));
    // Foo and Zed are declared and one step names Foo with the prompt "foo?", and the form names
    // letter.rtf as its template.
    MakeForm(form, {Variable{"Foo"}, Variable{"Zed"}}, {Step{"Foo", "foo?"}}, "letter.rtf");
    seam.chooseFileName(form);
    designer->OpenCode();
    // On failure the message is the seam's unexpected entries, one per line, so the test log shows
    // what opening the form did that no script answered.
    QVERIFY2(seam.unexpected.isEmpty(), qPrintable(seam.unexpected.join(u'\n')));
    // Clearing here means the checks that follow see only the boxes and dialogs after the form is
    // open.
    seam.clearRecords();
}

bool Click(QWidget& form, const char* name) {
    auto* button = Control<QAbstractButton>(form, name);
    // A missing control and a disabled one both give false, so the call fails the way a user's
    // click would do nothing; Control also logs a warning when the name is not found.
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool Choose(QWidget& form, const char* name, const QString& text) {
    // A list box is looked for first and a combo box second; in both cases the text must match
    // exactly.
    if (auto* list = form.findChild<QListWidget*>(QLatin1String(name))) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        // When several lines carry the same text, the first of them is the one selected.
        list->setCurrentItem(found.constFirst());
        return true;
    }
    if (auto* box = form.findChild<QComboBox*>(QLatin1String(name))) {
        const int index = box->findText(text);
        if (index < 0)
            return false;
        box->setCurrentIndex(index);
        return true;
    }
    return false;
}

void DoubleClick(QWidget& form, const char* name) {
    auto* list = Control<QListWidget>(form, name);
    // The signal is emitted with the current item, so whatever is connected to it runs as if that
    // line were double-clicked; no mouse event is sent.
    emit list->itemDoubleClicked(list->currentItem());
}

void AnswerChooser(scv::ScriptedInteraction& seam, const QString& title, const QStringList& lines,
                   const QString& pick) {
    seam.onDialog([title, lines, pick](QDialog& dialog) {
        // QCOMPARE and QVERIFY return from the function they are in when a check fails. Wrapping
        // them in a lambda that is called at once means a failure returns only from that lambda,
        // so the dialog still gets its Ok click below and the script still returns a result.
        [&] {
            QCOMPARE(dialog.windowTitle(), title);
            QCOMPARE(Lines(dialog, "cbxList"), lines);
            if (!pick.isEmpty())
                QVERIFY(Choose(dialog, "cbxList", pick));
        }();
        Click(dialog, "cmdOk");
        // The seam receives whatever result the dialog holds after the Ok click.
        return dialog.result();
    });
}

QStringList Lines(QWidget& form, const char* name) {
    // The lines come from a list box if there is one by this name, else from a combo box, and the
    // list stays empty when there is neither.
    QStringList lines;
    if (auto* list = form.findChild<QListWidget*>(QLatin1String(name))) {
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
    } else if (auto* box = form.findChild<QComboBox*>(QLatin1String(name))) {
        for (int i = 0; i < box->count(); ++i)
            lines << box->itemText(i);
    }
    return lines;
}

QString DeclaredField(const QString& path, const QString& variable, const QString& field) {
    scv::Database db;
    db.open(path);
    std::unique_ptr<scv::Recordset> cursor = db.openTable(scv::tdf::DeclarationsTable);
    // The record count is checked first so moveFirst is never called on an empty table.
    if (cursor->recordCount() > 0) {
        cursor->moveFirst();
        while (!cursor->eof()) {
            // The first declaration whose variable matches wins, and the match is case-sensitive.
            if (cursor->text(scv::tdf::VariableField) == variable)
                return cursor->text(field);
            cursor->moveNext();
        }
    }
    // A null QString means there was no such declaration, unlike a field that is present but
    // empty.
    return QString();
}
