/*
 * Checks each ScvError factory against the exact error number and description it must produce, and
 * the two helpers that turn an error into display text. factory_data stores one row per case: the
 * factory call wrapped in a std::function, the number expected and the text expected. factory runs
 * the stored call and compares both parts, so a change to either shows up in a named row. messages
 * checks the prefixed and plain formats on a single error.
 */
#include "shared/core/ScvError.h"

#include <QTest>
#include <functional>

using namespace scv;

// QTest data columns and QFETCH need a registered metatype, so without this line the std::function
// column in factory_data could not be declared or fetched.
Q_DECLARE_METATYPE(std::function<ScvError()>)

// Every kind of failure has one factory; its number and text are what users see and quote.
class ScvErrorTest : public QObject {
    Q_OBJECT
private slots:
    void factory_data();
    void factory();
    void messages();
};

void ScvErrorTest::factory_data() {
    QTest::addColumn<std::function<ScvError()>>("make");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    // Wraps newRow so that each case reads as one call of name, factory, number and text. The
    // lambda takes its arguments by value or const reference and captures nothing, so every row is
    // independent.
    const auto row = [](const char* name, std::function<ScvError()> make, int number,
                        const QString& description) {
        QTest::newRow(name) << make << number << description;
    };
    row(
        "overflow", [] { return ScvError::overflow(); }, 6, "Overflow");
    row(
        "cancelled", [] { return ScvError::cancelled(); }, 32755, "Cancel was selected.");
    row(
        "invalid argument", [] { return ScvError::invalidArgument(); }, 5,
        "Invalid procedure call or argument");
    row(
        "file not found", [] { return ScvError::fileNotFound(); }, 53, "File not found");
    row(
        "path/file access", [] { return ScvError::pathFileAccess(); }, 75,
        "Path/File access error");
    // cannotRead takes its number as the first argument, so the 70 here is passed in rather than
    // fixed by the factory.
    row(
        "cannot read", [] { return ScvError::cannotRead(70, "/x/ä.txt", "Permission denied"); }, 70,
        "Cannot read /x/ä.txt: Permission denied");
    // Without a number argument cannotWrite gives 75, the same number as pathFileAccess. Only the
    // text, which names the path and the reason, tells the two apart.
    row(
        "cannot write", [] { return ScvError::cannotWrite("/x/a.ans", "No space left"); }, 75,
        "Cannot write /x/a.ans: No space left");
    // A third argument replaces the default 75, here with 61, while the text keeps the same
    // pattern as the row above.
    row(
        "cannot write, disk full",
        [] { return ScvError::cannotWrite("/x/a.ans", "No space left on device", 61); }, 61,
        "Cannot write /x/a.ans: No space left on device");
    row(
        "damaged settings", [] { return ScvError::damagedSettings("record 8 is not a number"); },
        62, "The settings file is damaged: record 8 is not a number");
    row(
        "cannot start", [] { return ScvError::cannotStart("/usr/bin/none"); }, 53,
        "The program /usr/bin/none could not be started");
    row(
        "could not find file", [] { return ScvError::couldNotFindFile("/x/f.tdf"); }, 3024,
        "Could not find file '/x/f.tdf'.");
    row(
        "unrecognized format", [] { return ScvError::unrecognizedFormat("/x/f.tdf"); }, 3343,
        "Unrecognized database format '/x/f.tdf'.");
    // A second argument overrides the 3343 given by default in the row above. The text stays the
    // same, so only the number differs between the two rows.
    row(
        "unrecognized format, own number",
        [] { return ScvError::unrecognizedFormat("/x/f.tdf", 3049); }, 3049,
        "Unrecognized database format '/x/f.tdf'.");
    row(
        "table not found", [] { return ScvError::tableNotFound("Form Order"); }, 3078,
        "Cannot find the input table or query 'Form Order'.");
    // fieldNotFound with a name puts it in single quotes, while the overload with an index in the
    // next row writes the bare number (field 7).
    row(
        "field by name", [] { return ScvError::fieldNotFound("Value"); }, 3265,
        "Item not found in this collection: field 'Value'.");
    row(
        "field by index", [] { return ScvError::fieldNotFound(7); }, 3265,
        "Item not found in this collection: field 7.");
    // Fields, queries and sheets all share 3265, so only the description says which kind of item
    // was missing.
    row(
        "query", [] { return ScvError::queryNotFound("Q"); }, 3265,
        "Item not found in this collection: query 'Q'.");
    row(
        "closed", [] { return ScvError::objectClosed("the cursor is closed"); }, 3420,
        "Object invalid or no longer set: the cursor is closed.");
    row(
        "read-only", [] { return ScvError::readOnly(); }, 3027,
        "Cannot update. Database or object is read-only.");
    row(
        "deleted", [] { return ScvError::recordDeleted(); }, 3167, "Record is deleted.");
    row(
        "no current record", [] { return ScvError::noCurrentRecord(); }, 3021,
        "No current record.");
    row(
        "update without edit", [] { return ScvError::updateWithoutEdit(); }, 3020,
        "Update or CancelUpdate without AddNew or Edit.");
    row(
        "not supported", [] { return ScvError::notSupported(); }, 3251,
        "Operation is not supported for this type of object.");
    row(
        "not supported, detail", [] { return ScvError::notSupported("SQL text"); }, 3251,
        "Operation is not supported for this type of object: SQL text.");
    // The errors once built where they were thrown: their texts as users have seen them.
    row(
        "no reader", [] { return ScvError::noReader("Paradox;"); }, 3170,
        "Could not find a reader for the connect text 'Paradox;'.");
    row(
        "cannot open database", [] { return ScvError::cannotOpenDatabase("/x/l.db", "busy"); },
        3049, "Cannot open database '/x/l.db': busy");
    row(
        "not a table", [] { return ScvError::notATable("V", "/x/f.tdf"); }, 3251,
        "[V] is not a table: only tables are read from '/x/f.tdf'.");
    row(
        "not an index", [] { return ScvError::notAnIndex("Key"); }, 3800,
        "'Key' is not an index in this table.");
    row(
        "no current index", [] { return ScvError::noCurrentIndex(); }, 3019,
        "Operation invalid without a current index.");
    row(
        "invalid seek", [] { return ScvError::invalidSeek(">"); }, 5,
        "Invalid Seek comparison '>'.");
    // The index name PrimaryKey is fixed in the text; only the field name and the value come from
    // the arguments.
    row(
        "duplicate key", [] { return ScvError::duplicateKey("Variable", "Foo"); }, 3022,
        "The changes were not made because they would create a duplicate value in the index "
        "'PrimaryKey': [Variable] already holds 'Foo' (letters compared without case).");
    row(
        "empty SQL", [] { return ScvError::emptySql(); }, 3075, "Empty SQL statement.");
    row(
        "external table, why", [] { return ScvError::externalTableFormat("/d/t.dbf", "short"); },
        3274, "External table isn't in the expected format: '/d/t.dbf' (short)");
    // With a null reason the text ends right after the quoted path, with no empty parentheses,
    // unlike the row above.
    row(
        "external table", [] { return ScvError::externalTableFormat("/d/t.dbf", QString()); }, 3274,
        "External table isn't in the expected format: '/d/t.dbf'");
    // The number is passed in as the last argument, here 3800, and is not fixed by the factory.
    row(
        "form lacks index",
        [] { return ScvError::formLacksIndex("/x/f.tdf", "Declarations", "Variable", 3800); }, 3800,
        "The template definition file '/x/f.tdf' lacks the index PrimaryKey on "
        "[Declarations].[Variable].");
    row(
        "form language",
        [] { return ScvError::formLanguage("/x/f.tdf", "xx_1", "Letter", "Language"); }, 5,
        "The template definition file '/x/f.tdf' names the letter language 'xx_1' in "
        "[Letter].[Language], which is not a language tag such as de, fr-CH or en-GB.");
    row(
        "no neighbour", [] { return ScvError::noNeighbour(3, 4); }, 3021,
        "Step 3 has no neighbour 4.");
    // The int column holds this negative number as it is, so number() must give back exactly this
    // int value.
    row(
        "invalid editor filename", [] { return ScvError::invalidEditorFilename(); }, -2147221494,
        "Invalid editor filename.");
    row(
        "cannot make temporary", [] { return ScvError::cannotMakeTemporary("folder"); }, 75,
        "Cannot make a temporary folder");
    row(
        "template too large",
        [] { return ScvError::templateTooLarge("/x/t.rtf", "16 MiB (16,777,216 bytes)"); }, 6,
        "The template /x/t.rtf is too large: the limit is 16 MiB (16,777,216 bytes)");
    row(
        "no sheet", [] { return ScvError::noSheet("Q1"); }, 3265,
        "The spreadsheet has no sheet \"Q1\"");
}

// Each row builds a fresh error from its own factory, so no state carries over from one row to the
// next. Both parts must match exactly, including punctuation and case.
void ScvErrorTest::factory() {
    QFETCH(std::function<ScvError()>, make);
    QFETCH(int, number);
    QFETCH(QString, description);
    const ScvError error = make();
    QCOMPARE(error.number(), number);
    QCOMPARE(error.description(), description);
}

void ScvErrorTest::messages() {
    const ScvError error = ScvError::fileNotFound();
    // errorMessage puts the prefix first, then the description, then a colon, a space and the
    // number: "Error loading ANS: " with fileNotFound gives "Error loading ANS: File not found:
    // 53".
    QCOMPARE(errorMessage(QStringLiteral("Error loading ANS: "), error),
             QStringLiteral("Error loading ANS: File not found: 53"));
    // plainErrorMessage uses its own fixed "Error: " prefix and joins description and number with
    // only a space, not with a colon.
    QCOMPARE(plainErrorMessage(error), QStringLiteral("Error: File not found 53"));
}

QTEST_GUILESS_MAIN(ScvErrorTest)
#include "tst_ScvError.moc"
