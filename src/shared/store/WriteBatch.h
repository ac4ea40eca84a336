#pragma once

namespace scv {

class Database;

// Groups many row writes into one commit, so that filling or resetting hundreds of rows
// costs one disk sync instead of one per row. On a database only read it holds one read for
// many seeks, which then skip taking and dropping the file's lock each. Writes are not undone on
// failure: whatever was written before an error is kept, as if each row had been written on its
// own.
class WriteBatch {
public:
    explicit WriteBatch(Database& database); // throws ScvError
    ~WriteBatch();                           // commits what is still open
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    void commit(); // throws ScvError

private:
    Database& m_database;
    bool m_open = true;
};

} // namespace scv
