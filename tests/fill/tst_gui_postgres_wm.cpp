// A memo step whose look-up is on a PostgreSQL server (tests/support/with-postgres starts one),
// used under a real window manager as a person would: Alt+A presses "&Approximate", two
// matches are offered, the one chosen with the keys fills the memo and the next step, and the
// letter is generated with both.
#include "ChoiceByKeys.h"
#include "FillTestSupport.h"
#include "LookupFixture.h"
#include "PostgresServer.h"
#include "WindowManagerProbe.h"
#include "shared/widgets/WidgetInteraction.h"
#include "tst_gui_support.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStandardPaths>

using namespace scv;
using namespace scv::fill;
using namespace WindowManagerProbe;

namespace {

// Wraps the text in single quotes and doubles each quote inside it, so O'Brien becomes 'O''Brien'.
// The text is taken by value, so replace changes only the copy.
QString sqlLiteral(QString text) {
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

} // namespace

class TestGuiPostgresWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lookupOnTheServerToTheLetter();
};

// A non-empty result from missingWindowManager is the reason the whole test is skipped.
void TestGuiPostgresWindowManager::initTestCase() {
    const QString missing = WindowManagerProbe::missingWindowManager();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
}

void TestGuiPostgresWindowManager::lookupOnTheServerToTheLetter() {
    PostgresServer server;
    QVERIFY2(server.isValid(), qPrintable(server.error()));
    // The column names are quoted so that PostgreSQL keeps them as Name and City; unquoted, they
    // would be folded to lower case.
    QString sql = QStringLiteral("CREATE TABLE people (\"Name\" text, \"City\" text);");
    // Each person adds one INSERT to the same script, so a single exec creates and fills the
    // table.
    for (const LookupPerson& person : LookupPeople())
        sql += QStringLiteral("INSERT INTO people VALUES (%1, %2);")
                   .arg(sqlLiteral(person.name), sqlLiteral(person.city));
    QVERIFY2(server.exec(sql), qPrintable(server.error()));

    GuiWindow w;
    // The look-up step is pointed at the server's connection string with the PostgreSQL type, not
    // at an SQLite file.
    QVERIFY(
        w.form->start({makeLookupStepForm(w.dir, server.connectionString(), tdf::PostgresType)}));
    QVERIFY(managed(w.form.get()));
    auto* memo = w.get<QPlainTextEdit>(QStringLiteral("Memo_tbxData"));
    QTRY_COMPARE(QApplication::focusWidget(), memo);

    WidgetInteraction real;
    InteractionScope realDialogs(&real);
    QStringList offered;
    // The watch is made before Alt+A, so it is already waiting when the choice dialog opens. The
    // offered names are collected into offered, and Down then Return take the second one.
    const ModalWatch choice = chooseByKeys(offered, {"Down", "Return"});
    // The three letters typed into the memo are what "&Approximate" searches for; Smith and
    // SMITHERS both match them.
    typeKeys({"s", "m", "i", "alt+a"});
    QTRY_COMPARE(offered, (QStringList{"Smith", "SMITHERS"}));
    QTRY_COMPARE(w.shownValue(), QStringLiteral("SMITHERS"));
    QTRY_COMPARE(QApplication::focusWidget(), memo);

    // The next step shows Leeds, the city of the row that was chosen.
    typeKeys({"alt+n"});
    QTRY_COMPARE(w.shownValue(), QStringLiteral("Leeds"));
    {
        // Within this scope, what the trigger shows or starts goes to w.ui, whose boxes are
        // checked once the scope ends.
        InteractionScope scripted(&w.ui);
        w.trigger(QStringLiteral("mnuFileItem_9"));
    }
    QVERIFY2(w.ui.boxes.isEmpty(), qPrintable(w.ui.boxTexts().join('\n')));
    const QByteArray letter = w.dir.read(QStringLiteral("temp.rtf"));
    // In the RTF the fields are separated by \par, so the name and the town appear in that order.
    QVERIFY2(letter.contains("Name: SMITHERS\\par Town: Leeds\\par }"), letter.constData());
}

QTEST_MAIN(TestGuiPostgresWindowManager)
#include "tst_gui_postgres_wm.moc"
