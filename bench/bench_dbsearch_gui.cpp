// The look-up of a memo step on the real main window (offscreen), from the press of
// "&Approximate" to the choice dialog shown with its list filled and painted, beside the bare
// read it cannot do without: the SQLite query of the same pattern on a 1,000,000-row table
// ("smi" finds 100,000 rows; also with one of them not ASCII, which the sort must meet), and
// reading a 100,000-record dBASE table with shapelib alone. The ratios are printed at the end.
// Run it in the user's language (LC_ALL=en_US.UTF-8, which scripts/deps makes): the language
// the lists were sorted in is printed first; where none is set the lists sort as in American
// English.
#include "BenchForm.h"
#include "RatioReporter.h"
#include "ScriptedInteraction.h"
#include "SearchFixtures.h"
#include "fill/core/FillController.h"
#include "fill/gui/MainForm.h"
#include "fill/gui/TooManyForm.h"
#include "shared/store/LookupKinds.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/ListOrder.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

using namespace scv;
using namespace scv::fill;

namespace {

constexpr int SqliteRows = 1000000;
constexpr int DbaseRecords = 100000;
QString g_appDir;
QString g_dataDir; // holds lookup.db and people.dbf

// A program directory with a form whose one memo step looks its text up in the fixture.
QString makeProgram(const QTemporaryDir& dir, bool dbase, const QString& sqliteFile) {
    const QString programDir = dir.path() + QLatin1Char('/');
    for (const char* name : {"OnExec.mdb", "settings.txt"})
        QFile::copy(g_appDir + QLatin1String(name), programDir + QLatin1String(name));
    QFile::setPermissions(programDir + QStringLiteral("OnExec.mdb"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString form = MakeBenchForm(g_appDir, dir.path(), 1, QStringLiteral("new.rtf"));
    Database db;
    db.open(form);
    auto declarations = db.openTable(tdf::DeclarationsTable);
    declarations->moveFirst();
    declarations->edit();
    declarations->setField(tdf::DatabaseFilenameField, dbase ? g_dataDir : g_dataDir + sqliteFile);
    declarations->setField(tdf::DatabaseTypeField, dbase ? LookupKinds::DbaseType : QString());
    declarations->setField(tdf::DatabaseTableField, QStringLiteral("People"));
    declarations->setField(tdf::DatabaseFieldField,
                           dbase ? QStringLiteral("LASTNAME") : QStringLiteral("Last Name"));
    declarations->setField(tdf::DatabaseUpdatesField,
                           dbase ? QStringLiteral("\"CITY<referenced to>V0\"")
                                 : QStringLiteral("\"City<referenced to>V0\""));
    declarations->update();
    db.close();
    return form;
}

// Press to dialog on show: the time runs from the click to the moment the dialog, shown with
// its list filled, has painted; then it is cancelled (nothing more to apply).
void LookupToDialog(benchmark::State& state, bool dbase, const char* text,
                    const char* sqliteFile = "lookup.db") {
    QTemporaryDir dir;
    const QString form = makeProgram(dir, dbase, QString::fromUtf8(sqliteFile));
    ScriptedInteraction scripted;
    MainForm window(dir.path() + QLatin1Char('/'));
    if (!window.start({form})) {
        state.SkipWithError("the form did not load");
        return;
    }
    QApplication::processEvents();
    FillController& core = window.controller();
    core.Memo.tbxData_Change(QString::fromUtf8(text));
    WidgetInteraction real;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        double seconds = 0;
        rows = -1;
        // Polled: the search runs in its own thread while the window's events go on, so a
        // single check at the first pass of the event loop comes before the dialog and the
        // dialog would then wait for ever.
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* choices = qobject_cast<TooManyForm*>(modal);
            if (choices) {
                poll.stop();
                choices->repaint();
                seconds = double(timer.nsecsElapsed()) / 1e9;
                rows = choices->findChild<QListView*>(QStringLiteral("lbxChoices"))
                           ->model()
                           ->rowCount();
                choices->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
            } else if (modal) {
                modal->close();
            }
        });
        poll.start();
        timer.start();
        core.Memo.Search.cmdApprox_Click();
        poll.stop();
        state.SetIterationTime(seconds);
    }
    state.counters["rows"] = rows;
    if (rows <= 0 || !scripted.boxes.isEmpty())
        state.SkipWithError("the choice dialog did not show");
}

void BareSqlite(benchmark::State& state, const char* text, const char* sqliteFile = "lookup.db") {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(g_dataDir + QString::fromUtf8(sqliteFile)).constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    int found = 0;
    for (auto _ : state)
        found = BareSqliteSearch(db, QString::fromUtf8(text));
    state.counters["rows"] = found;
    sqlite3_close(db);
}

// The choice dialog's sorting alone, 100,000 names of the fixture: all ASCII (sorted by the
// characters' weights), one name with an umlaut (the folded texts compared through the
// collator), and the ASCII names compared two by two through the collator, for scale.
QStringList fixtureNames(bool umlaut) {
    QStringList names;
    for (int i = 0; i < 100000; ++i) {
        names << (i % 10 == 0 ? QStringLiteral("Smith %1").arg(i, 7, 10, QLatin1Char('0'))
                              : QStringLiteral("%1%2 name %3")
                                    .arg(QChar('A' + (i * 7) % 26))
                                    .arg(QChar('a' + (i * 13) % 26))
                                    .arg(i, 7, 10, QLatin1Char('0')));
    }
    if (umlaut)
        names[1] = QString::fromUtf8("Ärger");
    return names;
}

void SortChoices(benchmark::State& state, int how) {
    const QStringList names = fixtureNames(how == 1);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        QStringList sorted = names;
        if (how == 2)
            std::stable_sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) {
                return collator.compare(a, b) < 0;
            });
        else
            SortLikeListBox(sorted);
        benchmark::DoNotOptimize(sorted);
    }
}

void BareShapelib(benchmark::State& state) {
    for (auto _ : state)
        BareShapelibTableRead(g_dataDir + QStringLiteral("people.dbf"));
}

} // namespace

BENCHMARK_CAPTURE(LookupToDialog, sqlite_smi, false, "smi")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareSqlite, smi, "smi")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LookupToDialog, sqlite_smi_one_umlaut, false, "smi", "umlaut.db")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareSqlite, smi_one_umlaut, "smi", "umlaut.db")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LookupToDialog, dbase_smi, true, "smi")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LookupToDialog, dbase_every_record, true, "")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareShapelib)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortChoices, ascii_weights, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortChoices, one_umlaut, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortChoices, compare_each_two, 2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    g_appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    QTemporaryDir data;
    g_dataDir = data.path() + QLatin1Char('/');
    MakeSqliteSearchFixture(g_dataDir + QStringLiteral("lookup.db"), SqliteRows);
    // The same rows and one Smith more whose name is not ASCII.
    QFile::copy(g_dataDir + QStringLiteral("lookup.db"), g_dataDir + QStringLiteral("umlaut.db"));
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(g_dataDir + QStringLiteral("umlaut.db")).constData(), &db);
        sqlite3_exec(db, "INSERT INTO People VALUES ('Smith \xc3\x84rger', 'City 1', 40)", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
    }
    std::printf("lists sorted in the language of %s\n", qPrintable(ListOrderLocale().name()));
    MakeDbaseSearchFixture(data.path(), DbaseRecords);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* ours, const char* bare) {
        if (const auto value = reporter.ratio(ours, bare))
            std::printf("ratio %s / %s = %.2f\n", ours, bare, *value);
    };
    ratio("LookupToDialog/sqlite_smi/manual_time", "BareSqlite/smi");
    ratio("LookupToDialog/sqlite_smi_one_umlaut/manual_time", "BareSqlite/smi_one_umlaut");
    ratio("LookupToDialog/dbase_smi/manual_time", "BareShapelib");
    ratio("LookupToDialog/dbase_every_record/manual_time", "BareShapelib");
    benchmark::Shutdown();
    return 0;
}
