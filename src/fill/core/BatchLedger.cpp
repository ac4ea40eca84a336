/*
 * Keeps a bulk run's bookkeeping in a temporary SQLite database instead of memory. The constructor
 * opens the database, registers the scv_name collation and creates three tables: taken for keys,
 * answers for answer-file names and letters for finished letters. Each method then runs one
 * prepared statement through SqliteStatement. nextAnswerFile walks answers in collation order by
 * remembering the last name it returned, so every name should be added before the walk starts.
 * Letters get increasing ids as they are added, and letters() pages through them by id.
 */
#include "fill/core/BatchLedger.h"

#include "shared/core/ScvError.h"
#include "shared/store/SqliteStatement.h"

#include <sqlite3.h>

namespace scv::fill {

namespace {

// Names in QDir::Name's order: their UTF-16 code units compared.
int compareNames(void*, int leftSize, const void* left, int rightSize, const void* right) {
    // Both byte runs are decoded as UTF-8 and compared with QString::compare, which is
    // case-sensitive and orders by UTF-16 code unit. So "B" (0x42) sorts before "a" (0x61).
    return QString::fromUtf8(static_cast<const char*>(left), leftSize)
        .compare(QString::fromUtf8(static_cast<const char*>(right), rightSize));
}

} // namespace

BatchLedger::BatchLedger() {
    ConfigureSqlite();
    // "": a private database in a temporary file, removed when it is closed.
    const int code =
        sqlite3_open_v2("", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // sqlite3_open_v2 can hand back a handle even when it fails, so that handle is closed before
    // the throw.
    if (code != SQLITE_OK) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw ScvError(ErrorNumber::PathFileAccess,
                       QStringLiteral("Cannot make the run's temporary list of letters: %1")
                           .arg(QString::fromUtf8(sqlite3_errstr(code))));
    }
    try {
        // The collation must exist before the answers table is created, because that table's
        // column names it.
        sqlite3_create_collation(m_db, "scv_name", SQLITE_UTF8, nullptr, compareNames);
        // Nothing of it outlives the run: no journal, no waiting for the disk.
        run("PRAGMA journal_mode = OFF");
        run("PRAGMA synchronous = OFF");
        run("CREATE TABLE taken (key TEXT PRIMARY KEY) WITHOUT ROWID");
        run("CREATE TABLE answers (name TEXT PRIMARY KEY COLLATE scv_name) WITHOUT ROWID");
        run("CREATE TABLE letters (id INTEGER PRIMARY KEY, label TEXT, rtf TEXT, target TEXT)");
    } catch (const ScvError&) {
        // A constructor that throws never reaches the destructor, so the open handle is closed
        // here before the error is rethrown.
        sqlite3_close_v2(m_db);
        throw;
    }
}

BatchLedger::~BatchLedger() {
    sqlite3_close_v2(m_db);
}

void BatchLedger::run(const char* sql) {
    SqliteStatement(m_db, QString::fromLatin1(sql)).run();
}

bool BatchLedger::take(const QString& key) {
    SqliteStatement insert(m_db, QStringLiteral("INSERT OR IGNORE INTO taken VALUES (?1)"));
    insert.bind(1, key);
    insert.run();
    // sqlite3_changes counts the rows the last insert changed. It is 0 when OR IGNORE skipped a
    // key already present and 1 for a new key, so a second take("x") returns false.
    return sqlite3_changes(m_db) == 1;
}

void BatchLedger::addAnswerFile(const QString& name) {
    // A name added twice is stored once and given back once.
    SqliteStatement insert(m_db, QStringLiteral("INSERT OR IGNORE INTO answers VALUES (?1)"));
    insert.bind(1, name);
    insert.run();
}

std::optional<QString> BatchLedger::nextAnswerFile() {
    // This is a keyset walk. The first call reads the smallest name; each later call reads the
    // smallest name greater than the last one returned, compared under scv_name.
    SqliteStatement next(m_db, m_answersStarted
                                   ? QStringLiteral("SELECT name FROM answers WHERE name > ?1 "
                                                    "ORDER BY name LIMIT 1")
                                   : QStringLiteral("SELECT name FROM answers ORDER BY name "
                                                    "LIMIT 1"));
    if (m_answersStarted)
        next.bind(1, m_lastAnswer);
    if (!next.step())
        return std::nullopt;
    // This is set only when a row was found. After the walk runs out, m_lastAnswer keeps the last
    // name and later calls return nothing.
    m_answersStarted = true;
    m_lastAnswer = next.text(0);
    return m_lastAnswer;
}

void BatchLedger::addLetter(const Letter& letter) {
    SqliteStatement insert(
        m_db, QStringLiteral("INSERT INTO letters (label, rtf, target) VALUES (?1, ?2, ?3)"));
    insert.bind(1, letter.label);
    insert.bind(2, letter.rtf);
    insert.bind(3, letter.target);
    insert.run();
}

qint64 BatchLedger::letterCount() {
    SqliteStatement count(m_db, QStringLiteral("SELECT count(*) FROM letters"));
    // count(*) is read back as text and converted. A missing row gives 0.
    return count.step() ? count.text(0).toLongLong() : 0;
}

QList<BatchLedger::Letter> BatchLedger::letters(qint64 skip, int count) {
    // Letters are numbered from 1 as they are added and never removed: skipping by number reads
    // only the group, where an OFFSET would step over every letter before it.
    SqliteStatement select(m_db, QStringLiteral("SELECT label, rtf, target FROM letters WHERE id > "
                                                "?2 ORDER BY id LIMIT ?1"));
    select.bind(1, count);
    select.bind(2, skip);
    QList<Letter> letters;
    while (select.step())
        letters.append({select.text(0), select.text(1), select.text(2)});
    return letters;
}

} // namespace scv::fill
