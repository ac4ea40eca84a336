#pragma once

#include <QList>
#include <QString>
#include <optional>

struct sqlite3;

namespace scv {
class SqliteStatement;
}

namespace scv::fill {

// What a bulk run must remember of all its letters, kept on disk instead of in memory, so
// that the run's memory does not grow with its rows: the names its letters took, the answer
// files of a folder in name order, the letters to convert to PDF. A private SQLite database
// in a temporary file that the engine removes when the run ends.
class BatchLedger {
public:
    // Throws ScvError when the temporary database cannot be made.
    BatchLedger();
    ~BatchLedger();
    BatchLedger(const BatchLedger&) = delete;
    BatchLedger& operator=(const BatchLedger&) = delete;

    // Takes a key for the run: true when no letter had it. Throws ScvError.
    bool take(const QString& key);

    // Answer files by name, given back in the order of QDir::Name (by character code).
    void addAnswerFile(const QString& name);
    // The next answer file after the one given last; nothing after the last. Throws ScvError.
    std::optional<QString> nextAnswerFile();

    struct Letter {
        QString label;
        QString rtf;
        QString target; // the letter in the run's other format
    };
    void addLetter(const Letter& letter);
    qint64 letterCount();
    // Up to count letters after the first skip ones, in the order they were added.
    QList<Letter> letters(qint64 skip, int count);

private:
    void run(const char* sql);

    sqlite3* m_db = nullptr;
    bool m_answersStarted = false;
    QString m_lastAnswer;
};

} // namespace scv::fill
