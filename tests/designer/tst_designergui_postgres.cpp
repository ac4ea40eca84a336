// The variable editor's Database tab with a look-up on a PostgreSQL server (a throw-away
// server the test run starts): the real dialog's connection-string box, the table and field
// choosers filled from the server, the pair dialog's fields, and no password ever stored.
#include "DesignerTestSupport.h"
#include "GuiEditor.h"
#include "PostgresServer.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

using namespace scv;
using namespace scv::designer;

namespace {

// Replaces the box's text the way a user does: select everything, type over it.
void TypeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

} // namespace

class TestDesignerPostgres : public QObject {
    Q_OBJECT

private slots:
    void linkToServer();
};

void TestDesignerPostgres::linkToServer() {
    PostgresServer server;
    QVERIFY2(server.isValid(), qPrintable(server.error()));
    QVERIFY2(server.exec(QStringLiteral(
                 "CREATE TABLE clients (\"Name\" text, \"City\" text, \"Since\" date);"
                 "CREATE TABLE orders (id int)")),
             qPrintable(server.error()));
    const QString connection = server.connectionString();
    const QString withPassword = connection + QStringLiteral(" password=Sekr3t");

    GuiEditor editor;
    editor.startWithFooForm();
    const QString mdb = editor.dir.filePath(QStringLiteral("temp.mdb"));
    editor.seam.onDialog([&](QDialog& dialog) {
        [&] {
            Control<QTabWidget>(dialog, "VSSTab")->setCurrentIndex(1);
            auto* box = Control<QLineEdit>(dialog, "tbxDatabaseFilename");
            auto* useCurrent = Control<QCheckBox>(dialog, "chbDBUseCurrent");
            QVERIFY(!box->isVisibleTo(&dialog));
            QVERIFY(useCurrent->isVisibleTo(&dialog));
            // POSTGRESQL with an empty box: the box is offered and the author told to type.
            QVERIFY(Click(dialog, "cmdSetupDB"));
            QVERIFY(box->isVisibleTo(&dialog));
            QVERIFY(!useCurrent->isVisibleTo(&dialog));
            // A password in the string: refused before any chooser opens.
            TypeInto(box, withPassword);
            QVERIFY(Click(dialog, "cmdSetupDB"));
            QCOMPARE(Control<QLabel>(dialog, "lblInfo")->text(),
                     "POSTGRESQL." + connection + " password=********..");
            TypeInto(box, connection);
            QVERIFY(Click(dialog, "cmdSetupDB"));
            QCOMPARE(Control<QLabel>(dialog, "lblInfo")->text(),
                     "POSTGRESQL." + connection + ".clients.Name");
            QVERIFY(Click(dialog, "cmdDBUAdd"));
            QCOMPARE(Lines(dialog, "lbxDBUpdates"), QStringList{"City >> Zed"});
            // Ok refuses a password typed in afterwards, and keeps the dialog open.
            TypeInto(box, withPassword);
            QVERIFY(Click(dialog, "cmdDone"));
            QCOMPARE(DeclaredField(mdb, "Foo", tdf::DatabaseFilenameField), QString(""));
            TypeInto(box, connection);
            QVERIFY(Click(dialog, "cmdDone"));
        }();
        return dialog.result();
    });
    // The type chooser opens once for each press of Setup database.
    for (int press = 0; press < 3; ++press)
        AnswerChooser(editor.seam, QStringLiteral("Enter database type: "),
                      {"DBASE IV", "Jet", "POSTGRESQL"}, QStringLiteral("POSTGRESQL"));
    AnswerChooser(editor.seam, QStringLiteral("Get Table"), QStringList{"clients", "orders"},
                  QStringLiteral("clients"));
    AnswerChooser(editor.seam, QStringLiteral("Get Field"), QStringList{"City", "Name", "Since"},
                  QStringLiteral("Name"));
    editor.seam.onDialog([](QDialog& dialog) {
        [&] {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Database Update"));
            QCOMPARE(Lines(dialog, "cbxTableVariable"), (QStringList{"City", "Name", "Since"}));
            QVERIFY(Choose(dialog, "cbxTableVariable", QStringLiteral("City")));
            QVERIFY(Choose(dialog, "cbxMyVariable", QStringLiteral("Zed")));
        }();
        Click(dialog, "cmdDone");
        return dialog.result();
    });
    Declarations& tab = editor.designer->DeclarationsTab;
    tab.lbxVariables_Click(int(tab.lbxVariables.indexOf(QStringLiteral("Foo"))));
    tab.lbxVariables_DblClick();
    QVERIFY2(editor.seam.unexpected.isEmpty(), qPrintable(editor.seam.unexpected.join(u'\n')));
    const QStringList boxes = editor.seam.boxTexts();
    QCOMPARE(boxes.size(), 3);
    QVERIFY2(boxes[0].startsWith(QLatin1String("Type the server's connection string")),
             qPrintable(boxes[0]));
    QVERIFY2(boxes[1].startsWith(QLatin1String("A password does not belong in the form")),
             qPrintable(boxes[1]));
    QCOMPARE(boxes[2], boxes[1]);
    QCOMPARE(DeclaredField(mdb, "Foo", tdf::DatabaseTypeField), QStringLiteral("POSTGRESQL"));
    QCOMPARE(DeclaredField(mdb, "Foo", tdf::DatabaseFilenameField), connection);
    QCOMPARE(DeclaredField(mdb, "Foo", tdf::DatabaseTableField), QStringLiteral("clients"));
    QCOMPARE(DeclaredField(mdb, "Foo", tdf::DatabaseFieldField), QStringLiteral("Name"));
    QCOMPARE(DeclaredField(mdb, "Foo", tdf::DatabaseUpdatesField),
             QStringLiteral("City<referenced to>Zed"));
}

QTEST_MAIN(TestDesignerPostgres)
#include "tst_designergui_postgres.moc"
