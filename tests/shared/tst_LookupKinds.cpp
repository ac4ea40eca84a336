/*
 * Tests of LookupKinds, covering the three look-up kinds used here: a database file, a folder of
 * dBASE tables and a server. For each kind it checks the names shown and stored, the connect text,
 * the file filter and the parsing back from stored type or connect text. It also checks whether a
 * source counts as present. The sourceExists rows build a fresh temporary folder per row and
 * resolve each path below it, except for a server, whose text is passed unchanged.
 */
#include "shared/store/LookupKinds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace scv;

// This registers LookupKind as a metatype so that sourceExists_data can use it as a column.
// fromType_data stores an int instead, so that -1 can stand for no kind.
Q_DECLARE_METATYPE(LookupKind)

// The look-up kinds as both programs see them: the names a form stores and the editor shows,
// and when a source counts as there (the editor's choosers and the fill-in search ask alike).
class LookupKindsTest : public QObject {
    Q_OBJECT
private slots:
    void names();
    void fromType_data();
    void fromType();
    void sourceExists_data();
    void sourceExists();
};

// Jet is shown for the database-file kind but stored as empty text. In each case here the connect
// text is the stored type followed by ';'. fromConnect ignores case and blanks around the text,
// and gives no kind for an unknown type. The server kind has no file filter.
void LookupKindsTest::names() {
    QCOMPARE(LookupKinds::shownNames(), (QStringList{"Jet", "DBASE IV", "POSTGRESQL"}));
    QCOMPARE(LookupKinds::storedType(QStringLiteral("Jet")), QString());
    QCOMPARE(LookupKinds::storedType(QStringLiteral("DBASE IV")), QStringLiteral("DBASE IV"));
    QCOMPARE(LookupKinds::connectText(LookupKind::DatabaseFile), QStringLiteral(";"));
    QCOMPARE(LookupKinds::connectText(LookupKind::DbaseFolder), QStringLiteral("DBASE IV;"));
    QCOMPARE(LookupKinds::connectText(LookupKind::Server), QStringLiteral("POSTGRESQL;"));
    QVERIFY(LookupKinds::fromConnect(QStringLiteral(" dbase iv; ")) == LookupKind::DbaseFolder);
    QVERIFY(!LookupKinds::fromConnect(QStringLiteral("Paradox;")));
    QVERIFY(LookupKinds::fileFilter(LookupKind::DbaseFolder).endsWith(QLatin1String("|*.dbf")));
    QVERIFY(LookupKinds::fileFilter(LookupKind::DatabaseFile).contains(QLatin1String("*.mdb")));
    QVERIFY(LookupKinds::fileFilter(LookupKind::Server).isEmpty());
}

void LookupKindsTest::fromType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("kind"); // -1 for none
    // An empty type means a database file, and matching the type ignores case.
    QTest::newRow("empty: a database file") << "" << int(LookupKind::DatabaseFile);
    QTest::newRow("dBASE") << "DBASE IV" << int(LookupKind::DbaseFolder);
    QTest::newRow("dBASE, other case") << "dBase IV" << int(LookupKind::DbaseFolder);
    QTest::newRow("server") << "POSTGRESQL" << int(LookupKind::Server);
    // "Jet" is only shown, never stored: a form holding it names no reader.
    QTest::newRow("Jet as stored") << "Jet" << -1;
    QTest::newRow("unknown") << "Paradox" << -1;
}

void LookupKindsTest::fromType() {
    QFETCH(QString, type);
    QFETCH(int, kind);
    const std::optional<LookupKind> found = LookupKinds::fromType(type);
    // An empty optional is compared as -1.
    QCOMPARE(found ? int(*found) : -1, kind);
}

void LookupKindsTest::sourceExists_data() {
    QTest::addColumn<LookupKind>("kind");
    QTest::addColumn<QString>("path"); // below the scratch folder: file.db, tables/, ...
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << LookupKind::DatabaseFile << "file.db" << true;
    QTest::newRow("file missing") << LookupKind::DatabaseFile << "none.db" << false;
    // The file kind needs a file, not a folder. The folder kind needs a folder holding at least
    // one table, so the empty folder counts as absent.
    QTest::newRow("file kind on a folder") << LookupKind::DatabaseFile << "tables/" << false;
    QTest::newRow("folder of tables") << LookupKind::DbaseFolder << "tables/" << true;
    // A table the reader opens though it is hidden: the folder is there for both programs.
    QTest::newRow("folder of hidden tables") << LookupKind::DbaseFolder << "hidden/" << true;
    QTest::newRow("empty folder") << LookupKind::DbaseFolder << "empty/" << false;
    QTest::newRow("missing folder") << LookupKind::DbaseFolder << "none/" << false;
    QTest::newRow("folder kind on a file") << LookupKind::DbaseFolder << "file.db" << false;
    // A server source counts as present even though its text names a host called nowhere.
    QTest::newRow("server") << LookupKind::Server << "host=nowhere dbname=x" << true;
}

void LookupKindsTest::sourceExists() {
    QFETCH(LookupKind, kind);
    QFETCH(QString, path);
    QFETCH(bool, exists);
    // QTemporaryDir removes the folder and everything below it when the row ends.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    for (const char* folder : {"tables", "hidden", "empty"})
        QVERIFY(root.mkdir(QLatin1String(folder)));
    for (const char* file : {"file.db", "tables/clients.dbf", "hidden/.clients.dbf"}) {
        // Opening for writing creates an empty file, which is closed when made goes out of scope
        // in each pass.
        QFile made(root.filePath(QLatin1String(file)));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    // Folder rows keep their trailing slash, so the path names the folder itself.
    const QString source = kind == LookupKind::Server ? path : root.filePath(path);
    QCOMPARE(LookupKinds::sourceExists(kind, source), exists);
}

QTEST_GUILESS_MAIN(LookupKindsTest)
#include "tst_LookupKinds.moc"
