// A memo step whose look-up is on a PostgreSQL server (tests/support/with-postgres starts one),
// used under a real window manager as a person would: Alt+A presses "&Approximate", two
// matches are offered, the one chosen with the keys fills the memo and the next step, and the
// letter is generated with both.
#include "FillTestSupport.h"
#include "LookupFixture.h"
#include "ModalWidget.h"
#include "PostgresServer.h"
#include "WindowManagerProbe.h"
#include "fill/gui/TooManyForm.h"
#include "shared/widgets/WidgetInteraction.h"
#include "tst_gui_support.h"

#include <QGuiApplication>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

using namespace scv;
using namespace scv::fill;
using namespace WindowManagerProbe;

namespace {

void typeKeys(const QStringList& keys) {
    for (const QString& key : keys) {
        run("xdotool", {"key", "--clearmodifiers", key});
        QTest::qWait(150);
    }
}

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

void TestGuiPostgresWindowManager::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager (tests/support/with-openbox)");
    for (const char* tool : {"xprop", "xdotool"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
}

void TestGuiPostgresWindowManager::lookupOnTheServerToTheLetter() {
    PostgresServer server;
    QVERIFY2(server.isValid(), qPrintable(server.error()));
    QString sql = QStringLiteral("CREATE TABLE clients (\"Name\" text, \"City\" text);");
    for (const LookupPerson& person : LookupPeople())
        sql += QStringLiteral("INSERT INTO clients VALUES (%1, %2);")
                   .arg(sqlLiteral(person.name), sqlLiteral(person.city));
    QVERIFY2(server.exec(sql), qPrintable(server.error()));

    GuiWindow w;
    w.dir.write(QStringLiteral("letter.rtf"), "{\\rtf1 [Name: <Name>\\par ][Town: <Town>\\par ]}");
    FormContent content;
    FormVariable name{QStringLiteral("Name"), tdf::KindMemoOverwrite, QString(), QString()};
    name.fields = databaseLink(server.connectionString(), tdf::PostgresType,
                               QStringLiteral("clients"), QStringLiteral("Name"),
                               {Pair{QStringLiteral("Name"), QStringLiteral("Name")},
                                Pair{QStringLiteral("City"), QStringLiteral("Town")}});
    content.variables << name
                      << FormVariable{QStringLiteral("Town"), tdf::KindMemoInsert, QString(),
                                      QString()};
    content.steps << FormStep{QStringLiteral("Name"), QStringLiteral("Who?")}
                  << FormStep{QStringLiteral("Town"), QStringLiteral("Where?")};
    content.templateField = w.dir.filePath(QStringLiteral("letter.rtf"));
    QVERIFY(w.form->start({makeForm(w.dir, QStringLiteral("server.tdf"), content)}));
    QVERIFY(managed(w.form.get()));
    auto* memo = w.get<QPlainTextEdit>(QStringLiteral("Memo_tbxData"));
    QTRY_COMPARE(QApplication::focusWidget(), memo);

    WidgetInteraction real;
    InteractionScope realDialogs(&real);
    QStringList offered;
    const ModalWatch choice = onNextModal<TooManyForm>([&](TooManyForm* shown) {
        if (!shown)
            return;
        managed(shown);
        const auto* list = shown->findChild<QListView*>(QStringLiteral("lbxChoices"));
        for (int row = 0; row < list->model()->rowCount(); ++row)
            offered << list->model()->index(row, 0).data().toString();
        typeKeys({"Down", "Return"});
        if (!QTest::qWaitFor([&] { return !shown->isVisible(); }, 5000))
            shown->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    typeKeys({"s", "m", "i", "alt+a"});
    QTRY_COMPARE(offered, (QStringList{"Smith", "SMITHERS"}));
    QTRY_COMPARE(w.shownValue(), QStringLiteral("SMITHERS"));
    QTRY_COMPARE(QApplication::focusWidget(), memo);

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

QTEST_MAIN(TestGuiPostgresWindowManager)
#include "tst_gui_postgres_wm.moc"
