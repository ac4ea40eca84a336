// Opening a template definition file with its four cursors, the failures of a file that is
// not one, and the resolving of "/current/" and relative paths.
#include "TestDir.h"
#include "shared/core/ScvError.h"
#include "shared/store/CheckedBytes.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/tdf/TemplateDefinitionFile.h"

#include <QDir>
#include <QTest>
#include <functional>

using namespace scv;

namespace {

// Whether call throws the error numbered number.
bool throwsNumber(int number, const std::function<void()>& call) {
    // False both when nothing is thrown and when an ScvError carries another number. Exceptions of
    // other types pass through to the caller.
    try {
        call();
    } catch (const ScvError& error) {
        return error.number() == number;
    }
    return false;
}

} // namespace

class TestTemplateDefinitionFile : public QObject {
    Q_OBJECT

private slots:
    void opensBlankFile();
    void checkLeavesTheFileClosed();
    void opensReadOnly();
    void badFiles_data();
    void badFiles();
    void checkedBytesSpareOnlyTheirOwn();
    void databaseFilename_data();
    void databaseFilename();
    void templatePath_data();
    void templatePath();
    void templateBesideTheForm_data();
    void templateBesideTheForm();
    void storedTemplatePath_data();
    void storedTemplatePath();
    void currentDirectory_data();
    void currentDirectory();
};

void TestTemplateDefinitionFile::opensBlankFile() {
    TestDir dir;
    // The blank file comes from the program directory.
    dir.copyFromApp(QStringLiteral("new.mdb"));
    TemplateDefinitionFile tdf;
    tdf.open(dir.filePath(QStringLiteral("new.mdb")));
    QVERIFY(tdf.isOpen());
    // bof and eof both true means an empty cursor.
    QVERIFY(tdf.DeclarationsRst().bof() && tdf.DeclarationsRst().eof());
    QVERIFY(tdf.FormOrderRst().bof() && tdf.FormOrderRst().eof());
    QCOMPARE(tdf.TemplatesRst().text(tdf::TemplateField), QString());
    // A blank file stores the current-directory marker as its base directory and no auto-save
    // value.
    QCOMPARE(tdf.AutoSaveRst().text(tdf::BaseDirectoryField), tdf::CurrentMarker);
    QCOMPARE(tdf.AutoSaveRst().text(tdf::AutoSaveField), QString());
    // Setting the PrimaryKey index must work on the blank file too.
    tdf.DeclarationsRst().setIndex(tdf::PrimaryKey);
    tdf.close();
    // After close, asking for a cursor throws ObjectInvalid rather than returning a dead one.
    QVERIFY(throwsNumber(ErrorNumber::ObjectInvalid, [&] { tdf.TemplatesRst(); }));
}

void TestTemplateDefinitionFile::checkLeavesTheFileClosed() {
    TestDir dir;
    dir.copyFromApp(QStringLiteral("sample.tdf"));
    TemplateDefinitionFile tdf;
    // check reads and validates the file but must leave it closed with no cursor.
    tdf.check(dir.filePath(QStringLiteral("sample.tdf")));
    QVERIFY(!tdf.isOpen());
    QVERIFY(throwsNumber(ErrorNumber::ObjectInvalid, [&] { tdf.FormOrderRst(); }));
}

void TestTemplateDefinitionFile::opensReadOnly() {
    TestDir dir;
    dir.copyFromApp(QStringLiteral("sample.tdf"));
    const QByteArray before = dir.read(QStringLiteral("sample.tdf"));
    TemplateDefinitionFile tdf;
    // Read-only access must be visible through the database object.
    tdf.open(dir.filePath(QStringLiteral("sample.tdf")), Database::Access::ReadOnly);
    QVERIFY(tdf.database().isReadOnly());
    tdf.DeclarationsRst().setIndex(tdf::PrimaryKey);
    // The key is searched in lower case and finds "LastName", so seek on PrimaryKey does not match
    // case.
    tdf.DeclarationsRst().seek(QStringLiteral("="), QStringLiteral("lastname"));
    QCOMPARE(tdf.DeclarationsRst().text(tdf::VariableField), QStringLiteral("LastName"));
    QCOMPARE(tdf.DeclarationsRst().fieldCount(), 10);
    tdf.FormOrderRst().moveLast();
    QCOMPARE(tdf.FormOrderRst().text(tdf::IdField), QStringLiteral("12"));
    // On a read-only open, edit must throw NotUpdatable.
    QVERIFY(throwsNumber(ErrorNumber::NotUpdatable, [&] { tdf.FormOrderRst().edit(); }));
    tdf.close();
    // A read-only open and close must not change a byte of the file.
    QCOMPARE(dir.read(QStringLiteral("sample.tdf")), before);
    // The editor's working copy opens read-write.
    tdf.open(dir.filePath(QStringLiteral("sample.tdf")));
    QVERIFY(!tdf.database().isReadOnly());
}

void TestTemplateDefinitionFile::badFiles_data() {
    // An empty alteration writes 2048 bytes of 'z' instead, which is no database at all. named is
    // a piece the description must contain.
    QTest::addColumn<QString>("alteration"); // SQL run on a copy of the blank file
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("named"); // what the message names
    QTest::newRow("not a database") << "" << ErrorNumber::UnrecognizedFormat << "";
    QTest::newRow("no Templates table")
        << "DROP TABLE [Templates]" << ErrorNumber::CannotFindTable << "[Templates]";
    QTest::newRow("no Form Order table")
        << "DROP TABLE [Form Order]" << ErrorNumber::CannotFindTable << "[Form Order]";
    QTest::newRow("no ID field") << "ALTER TABLE [Form Order] RENAME COLUMN [ID] TO [Number]"
                                 << ErrorNumber::ItemNotFound << "ID";
    QTest::newRow("no Message field") << "ALTER TABLE [Form Order] DROP COLUMN [Message]"
                                      << ErrorNumber::ItemNotFound << "[Form Order].[Message]";
    QTest::newRow("no File Directory field")
        << "ALTER TABLE [Declarations] DROP COLUMN [File Directory]" << ErrorNumber::ItemNotFound
        << "[Declarations].[File Directory]";
    QTest::newRow("no AutoSave field") << "ALTER TABLE [Auto Save] RENAME COLUMN [AutoSave] TO [X]"
                                       << ErrorNumber::ItemNotFound << "[Auto Save].[AutoSave]";
    QTest::newRow("no Default Choices field")
        << "ALTER TABLE [Declarations] DROP COLUMN [Default Choices]" << ErrorNumber::ItemNotFound
        << "lacks the field [Declarations].[Default Choices]";
    // The recursive view never stops producing rows. Only a refusal of the view as a non-table can
    // end this test.
    QTest::newRow("Form Order a view without end")
        << "DROP TABLE [Form Order]; CREATE VIEW [Form Order] AS WITH RECURSIVE n(k) AS "
           "(SELECT 0 UNION ALL SELECT k + 1 FROM n) SELECT k AS [ID], '<message>' AS "
           "[Variable], 'x' AS [Message] FROM n"
        << ErrorNumber::OperationNotSupported << "[Form Order] as something other than a table";
    QTest::newRow("Declarations a view")
        << "DROP TABLE [Declarations]; CREATE VIEW [Declarations] AS SELECT 'a' AS [Variable]"
        << ErrorNumber::OperationNotSupported << "[Declarations] as something other than a table";
    QTest::newRow("Auto Save a view")
        << "DROP TABLE [Auto Save]; CREATE VIEW [Auto Save] AS SELECT '' AS [Base Directory], "
           "'' AS [AutoSave]"
        << ErrorNumber::OperationNotSupported << "[Auto Save] as something other than a table";
    // The two names differ only in the case of a non-ASCII letter, and still count as the same
    // variable.
    QTest::newRow("variables differing in case only")
        << "INSERT INTO [Declarations] ([Variable]) VALUES ('Ärger'), ('b'), ('ärger')"
        << ErrorNumber::DuplicateKey << "declares the variable 'Ärger' twice ('ärger')";
    // The recreated table has every field but no index, so only the missing index can cause the
    // refusal.
    QTest::newRow("no index PrimaryKey")
        << "DROP TABLE [Declarations]; CREATE TABLE [Declarations] ([Variable], "
           "[Kind Of Variable], [Default Value], [Default Choices], [Database Filename], "
           "[Database Type], [Database Table], [Database Field], [Database Updates], "
           "[File Directory])"
        << ErrorNumber::NotAnIndex << "lacks the index PrimaryKey on [Declarations].[Variable]";
}

void TestTemplateDefinitionFile::badFiles() {
    QFETCH(QString, alteration);
    QFETCH(int, expected);
    QFETCH(QString, named);
    TestDir dir;
    const QString path = dir.filePath(QStringLiteral("form.tdf"));
    if (alteration.isEmpty()) {
        dir.write(QStringLiteral("form.tdf"), QByteArray(2048, 'z'));
    } else {
        QVERIFY(QFile::copy(TestDir::appDir() + QStringLiteral("new.mdb"), path));
        // The copy is made owner-writable so the alteration can run even if the copied file was
        // read-only.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Database db;
        db.open(path);
        db.execute(alteration);
    }
    TemplateDefinitionFile tdf;
    QString message;
    try {
        tdf.open(path);
        QFAIL("opened a file that is not a template definition file");
    } catch (const ScvError& error) {
        QCOMPARE(error.number(), expected);
        QVERIFY2(error.description().contains(named), qPrintable(error.description()));
        message = error.description();
    }
    // A refused open must not leave the object open.
    QVERIFY(!tdf.isOpen());
    // The same refusal in key order, and from the check alone, which keeps no cursor.
    const std::function<void()> others[] = {[&] {
                                                tdf.open(
                                                    path, Database::Access::ReadWrite,
                                                    TemplateDefinitionFile::DeclarationsOrder::Key);
                                            },
                                            [&] { tdf.check(path); }};
    for (const std::function<void()>& other : others) {
        try {
            other();
            QFAIL("a file refused on opening passed");
        } catch (const ScvError& error) {
            QCOMPARE(error.number(), expected);
            QCOMPARE(error.description(), message);
        }
        QVERIFY(!tdf.isOpen());
    }
}

// A passed check stands for an open of the same bytes only: other bytes, or the same bytes
// recorded by a plain open of the database, are checked for variables declared twice.
void TestTemplateDefinitionFile::checkedBytesSpareOnlyTheirOwn() {
    TestDir dir;
    const QString path = dir.filePath(QStringLiteral("form.tdf"));
    QVERIFY(QFile::copy(TestDir::appDir() + QStringLiteral("new.mdb"), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    constexpr auto key = TemplateDefinitionFile::DeclarationsOrder::Key;
    CheckedBytes record;
    TemplateDefinitionFile tdf;
    // A passed check records the file's bytes and marks their content as checked.
    tdf.check(path, Database::Access::ReadWrite, &record);
    QVERIFY(record.contentChecked);
    // Opening the same bytes with that record keeps it marked as checked.
    tdf.open(path, Database::Access::ReadWrite, key, &record);
    QVERIFY(record.contentChecked);
    tdf.close();
    {
        Database db;
        db.open(path);
        // Two variables differing only in case are added, which changes the file's bytes.
        db.execute(QStringLiteral("INSERT INTO [Declarations] ([Variable]) VALUES ('A'), ('a')"));
    }
    // The record no longer fits the bytes, so the open runs the full check, fails, and clears
    // contentChecked.
    QVERIFY(throwsNumber(ErrorNumber::DuplicateKey,
                         [&] { tdf.open(path, Database::Access::ReadWrite, key, &record); }));
    QVERIFY(!record.contentChecked);
    CheckedBytes plain;
    {
        Database db;
        // A plain database open fills in the bytes but does not mark them checked.
        db.open(path, Database::Access::ReadWrite, &plain);
    }
    QVERIFY(!plain.bytes.isEmpty());
    // Those bytes do not excuse the check for either the open or check.
    QVERIFY(throwsNumber(ErrorNumber::DuplicateKey,
                         [&] { tdf.open(path, Database::Access::ReadWrite, key, &plain); }));
    QVERIFY(throwsNumber(ErrorNumber::DuplicateKey,
                         [&] { tdf.check(path, Database::Access::ReadWrite, &plain); }));
    QVERIFY(!tdf.isOpen());
}

// Every "/current/" becomes the program directory, and a slash or backslash right after it is
// dropped. For example, "/current//lookup.db" becomes "/opt/app/lookup.db", and "/current/\\"
// becomes "/opt/app/".
void TestTemplateDefinitionFile::databaseFilename_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file below the program directory") << "/current//lookup.db"
                                                      << "/opt/app/lookup.db";
    QTest::newRow("backslash after the marker") << "/current/\\lookup.db"
                                                << "/opt/app/lookup.db";
    QTest::newRow("dBASE directory") << "/current/\\"
                                     << "/opt/app/";
    QTest::newRow("every occurrence") << "/current//a/current//b"
                                      << "/opt/app/a/opt/app/b";
    QTest::newRow("no marker") << "/data/lookup.db"
                               << "/data/lookup.db";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTemplateDefinitionFile::databaseFilename() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(ResolveDatabaseFilename(value, QStringLiteral("/opt/app/")), expected);
}

// A relative value is joined to the program directory, and an absolute one is kept as it is.
void TestTemplateDefinitionFile::templatePath_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative") << "new.rtf"
                              << "/opt/app/new.rtf";
    QTest::newRow("relative with folder") << "forms/a.rtf"
                                          << "/opt/app/forms/a.rtf";
    QTest::newRow("absolute") << "/home/u/a.rtf"
                              << "/home/u/a.rtf";
}

void TestTemplateDefinitionFile::templatePath() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(ResolveTemplatePath(value, QStringLiteral("/opt/app/")), expected);
}

// A relative template is taken below the program directory where it is there, else beside
// the form where it is there, else below the program directory (whose path the error names).
void TestTemplateDefinitionFile::templateBesideTheForm_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("files"); // made below the scratch folder
    QTest::addColumn<QString>("expected");  // below the scratch folder
    QTest::newRow("only beside the form")
        << "offer.rtf" << QStringList{"forms/offer.rtf"} << "forms/offer.rtf";
    QTest::newRow("below the form's folder")
        << "letters/offer.rtf" << QStringList{"forms/letters/offer.rtf"}
        << "forms/letters/offer.rtf";
    QTest::newRow("in both: the program directory's")
        << "offer.rtf" << QStringList{"app/offer.rtf", "forms/offer.rtf"} << "app/offer.rtf";
    QTest::newRow("in neither") << "offer.rtf" << QStringList{} << "app/offer.rtf";
}

// The form file itself is never created: only the folders and the listed templates exist.
void TestTemplateDefinitionFile::templateBesideTheForm() {
    QFETCH(QString, value);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    TestDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("app")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("forms/letters")));
    for (const QString& file : files)
        dir.write(file, "{\\rtf1 }");
    const QString form = dir.filePath(QStringLiteral("forms/offer.tdf"));
    // The expected path is checked under the scratch folder.
    QCOMPARE(ResolveTemplatePath(value, dir.filePath(QStringLiteral("app/")), form),
             dir.filePath(expected));
    // Without a form (a new one) only the program directory counts.
    QCOMPARE(ResolveTemplatePath(value, dir.filePath(QStringLiteral("app/"))),
             dir.filePath(QStringLiteral("app/") + value));
}

// A path inside the form's folder, at any depth, is stored relative to it. Anything else stays
// absolute: a parent folder, "/srv/formsx" (which only shares a name prefix), the folder itself,
// and any path when there is no form yet. A path that is already relative stays as it is.
void TestTemplateDefinitionFile::storedTemplatePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("expected");
    QTest::newRow("beside the form") << "/srv/forms/offer.rtf"
                                     << "/srv/forms/offer.tdf"
                                     << "offer.rtf";
    QTest::newRow("below the form's folder") << "/srv/forms/letters/a/offer.rtf"
                                             << "/srv/forms/offer.tdf"
                                             << "letters/a/offer.rtf";
    QTest::newRow("in a parent folder") << "/srv/offer.rtf"
                                        << "/srv/forms/offer.tdf"
                                        << "/srv/offer.rtf";
    QTest::newRow("in a sibling folder") << "/srv/formsx/offer.rtf"
                                         << "/srv/forms/offer.tdf"
                                         << "/srv/formsx/offer.rtf";
    QTest::newRow("no form yet") << "/srv/forms/offer.rtf"
                                 << ""
                                 << "/srv/forms/offer.rtf";
    QTest::newRow("already relative") << "offer.rtf"
                                      << "/srv/forms/offer.tdf"
                                      << "offer.rtf";
    QTest::newRow("the folder itself") << "/srv/forms"
                                       << "/srv/forms/offer.tdf"
                                       << "/srv/forms";
}

void TestTemplateDefinitionFile::storedTemplatePath() {
    QFETCH(QString, path);
    QFETCH(QString, form);
    QFETCH(QString, expected);
    QCOMPARE(StoredTemplatePath(path, form), expected);
}

// Only a value that is exactly the marker becomes the process's current directory. "/current//x"
// comes back unchanged.
void TestTemplateDefinitionFile::currentDirectory_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole marker") << "/current/" << QDir::currentPath();
    QTest::newRow("marker with more") << "/current//x"
                                      << "/current//x";
    QTest::newRow("a directory") << "/home/u"
                                 << "/home/u";
}

void TestTemplateDefinitionFile::currentDirectory() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(ResolveCurrentDirectory(value), expected);
}

// Only a core application is created, since nothing here shows a window.
QTEST_GUILESS_MAIN(TestTemplateDefinitionFile)
#include "tst_TemplateDefinitionFile.moc"
