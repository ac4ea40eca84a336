// A memo step's look-up used under a real window manager as a person would, on each engine (a
// SQLite file; a PostgreSQL server that tests/support/with-postgres starts): Alt+A presses
// "&Approximate", two matches are offered, the one chosen with the keys fills the memo and the
// next step, and the letter is generated with both. A search waiting on a locked table of the
// server keeps the window alive.
#include "ChoiceByKeys.h"
#include "FillTestSupport.h"
#include "LookupFixture.h"
#include "PostgresServer.h"
#include "WindowManagerProbe.h"
#include "shared/core/ScvError.h"
#include "shared/store/LookupKinds.h"
#include "shared/widgets/WidgetInteraction.h"
#include "tst_gui_support.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTimer>
#include <optional>

using namespace scv;
using namespace scv::fill;
using namespace WindowManagerProbe;

namespace {

QString sqlLiteral(QString text) {
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

// The people of the look-up tests as the table people on the server.
bool writePeople(PostgresServer& server) {
    QString sql = QStringLiteral("CREATE TABLE people (\"Name\" text, \"City\" text);");
    for (const LookupPerson& person : LookupPeople())
        sql += QStringLiteral("INSERT INTO people VALUES (%1, %2);")
                   .arg(sqlLiteral(person.name), sqlLiteral(person.city));
    return server.exec(sql);
}

// Another session's lock on a table, held until the end of the scope.
class TableLock {
public:
    TableLock(PostgresServer& server, const QString& table) : m_server(server) {
        m_held = server.exec(
            QStringLiteral("BEGIN; LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE;").arg(table));
    }
    ~TableLock() {
        if (m_held)
            m_server.exec(QStringLiteral("COMMIT"));
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
    bool held() const { return m_held; }
    // Whether a statement of another session waits for the lock.
    bool awaited() {
        return m_server
                   .query(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_locks "
                                         "WHERE NOT granted"))
                   .value(0) != QLatin1String("0");
    }

private:
    PostgresServer& m_server;
    bool m_held = false;
};

} // namespace

class TestGuiLookupWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lookupToTheLetter_data();
    void lookupToTheLetter();
    void lockedTable_data();
    void lockedTable();
};

void TestGuiLookupWindowManager::initTestCase() {
    const QString missing = WindowManagerProbe::missingWindowManager();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
}

void TestGuiLookupWindowManager::lookupToTheLetter_data() {
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite file") << "sqlite";
    QTest::newRow("PostgreSQL server") << "postgres";
}

void TestGuiLookupWindowManager::lookupToTheLetter() {
    QFETCH(QString, engine);
    std::optional<PostgresServer> server;
    GuiWindow w;
    QString lookup = QStringLiteral("/current//lookup.db");
    QString type;
    if (engine == QLatin1String("postgres")) {
        server.emplace();
        QVERIFY2(server->isValid(), qPrintable(server->error()));
        QVERIFY2(writePeople(*server), qPrintable(server->error()));
        lookup = server->connectionString();
        type = LookupKinds::ServerType;
    } else {
        WriteSqliteLookup(w.dir.filePath(QStringLiteral("lookup.db")), LookupPeople());
    }
    QVERIFY(w.form->start({makeLookupStepForm(w.dir, lookup, type)}));
    QVERIFY(managed(w.form.get()));
    auto* memo = w.get<QPlainTextEdit>(QStringLiteral("Memo_tbxData"));
    QTRY_COMPARE(QApplication::focusWidget(), memo);

    WidgetInteraction real;
    InteractionScope realDialogs(&real);
    chooseSmithersByKeys(memo, [&w] { return w.shownValue(); });
    if (QTest::currentTestFailed())
        return;

    typeKeys({"alt+n"});
    QTRY_COMPARE(w.shownValue(), QStringLiteral("Leeds"));
    {
        InteractionScope scripted(&w.ui);
        w.trigger(QStringLiteral("mnuFileItem_9"));
    }
    QVERIFY2(w.ui.boxes.isEmpty(), qPrintable(w.ui.boxTexts().join('\n')));
    const QByteArray letter = w.dir.read(QStringLiteral("temp.rtf"));
    QVERIFY2(letter.contains("Name: SMITHERS\\par Town: Leeds\\par }"), letter.constData());
}

void TestGuiLookupWindowManager::lockedTable_data() {
    QTest::addColumn<QString>("options"); // added to the connection string
    QTest::addColumn<bool>("escape");     // typed while the search waits
    QTest::addColumn<QString>("described");
    QTest::addColumn<int>("number");
    QTest::newRow("Escape ends the search")
        << "" << true << "The search was cancelled" << ErrorNumber::OperationCancelled;
    QTest::newRow("the time limit ends the search")
        << " options='-c statement_timeout=3s'" << false
        << "canceling statement due to statement timeout" << ErrorNumber::ServerCallFailed;
}

// A search on a table another session holds locked: the window stays alive with a busy
// cursor and takes no typing meanwhile; Escape or the time limit ends the search with the
// usual message, and the window is then as before.
void TestGuiLookupWindowManager::lockedTable() {
    QFETCH(QString, options);
    QFETCH(bool, escape);
    QFETCH(QString, described);
    QFETCH(int, number);
    PostgresServer server;
    QVERIFY2(server.isValid(), qPrintable(server.error()));
    QVERIFY2(writePeople(server), qPrintable(server.error()));

    GuiWindow w;
    QVERIFY(w.form->start(
        {makeLookupStepForm(w.dir, server.connectionString() + options, LookupKinds::ServerType)}));
    QVERIFY(managed(w.form.get()));
    auto* memo = w.get<QPlainTextEdit>(QStringLiteral("Memo_tbxData"));
    QTRY_COMPARE(QApplication::focusWidget(), memo);
    typeKeys({"s", "m", "i"});
    QTRY_COMPARE(w.shownValue(), QStringLiteral("smi"));

    TableLock lock(server, QStringLiteral("people"));
    QVERIFY2(lock.held(), qPrintable(server.error()));
    // Looked at from the window's own event loop while the search waits: it must go on.
    bool waitSeen = false;
    QString typedMeanwhile;
    QTimer probe;
    probe.setInterval(50);
    connect(&probe, &QTimer::timeout, [&] {
        const QCursor* cursor = QApplication::overrideCursor();
        if (waitSeen || !cursor || cursor->shape() != Qt::BusyCursor || !lock.awaited())
            return;
        waitSeen = true;
        probe.stop();
        typeKeys({"x", "alt+n"});
        typedMeanwhile = memo->toPlainText();
        if (escape)
            typeKeys({"Escape"});
    });
    probe.start();
    typeKeys({"alt+a"});
    QTRY_VERIFY_WITH_TIMEOUT(!w.ui.boxes.isEmpty(), 60000);

    QVERIFY(waitSeen);
    QCOMPARE(typedMeanwhile, QStringLiteral("smi"));
    const QStringList boxes = w.ui.boxTexts();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith(QStringLiteral("Error loading database: ")), qPrintable(boxes[0]));
    QVERIFY2(boxes[0].contains(described), qPrintable(boxes[0]));
    QVERIFY2(boxes[0].endsWith(QStringLiteral(": ") + QString::number(number)),
             qPrintable(boxes[0]));
    QCOMPARE(w.ui.boxes[0].title, QStringLiteral("Error!"));
    // The same step, and the window takes typing again (the focus is where the search left it:
    // on "&Approximate", whose window Alt+A activated).
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(w.shownValue(), QStringLiteral("smi"));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdApprox"));
    w.form->activateWindow();
    memo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), memo);
    typeKeys({"t"});
    QTRY_COMPARE(w.shownValue(), QStringLiteral("smit"));
}

QTEST_MAIN(TestGuiLookupWindowManager)
#include "tst_gui_lookup_wm.moc"
