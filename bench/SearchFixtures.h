#pragma once

// The look-up tables of the search benchmarks and the bare reads they are measured against.
#include "shared/store/PrefixPattern.h"
#include "shared/store/RecordStore.h"

#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <shapefil.h>
#include <sqlite3.h>
#include <string>

// The last name and the city of row i. One row in ten is a Smith, so "smi" finds a tenth of
// the rows; the others spread over the alphabet.
inline void FixtureRow(int i, char (&name)[64], char (&city)[64]) {
    if (i % 10 == 0)
        std::snprintf(name, sizeof name, "Smith %07d", i);
    else
        std::snprintf(name, sizeof name, "%c%c name %07d", 'A' + (i * 7) % 26, 'a' + (i * 13) % 26,
                      i);
    std::snprintf(city, sizeof city, "City %d", i % 977);
}

// The rows a search found, all of them fetched as the look-up does.
inline int SearchedRows(scv::Recordset& rs) {
    if (!rs.eof()) {
        rs.moveLast();
        rs.moveFirst();
    }
    return rs.recordCount();
}

// SQLite: the table People ([Last Name], City, Age).
inline void MakeSqliteSearchFixture(const QString& path, int rows) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE People ([Last Name] TEXT NOT NULL DEFAULT '', City TEXT NOT NULL "
                 "DEFAULT '', Age INTEGER); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO People VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    char name[64];
    char city[64];
    for (int i = 0; i < rows; ++i) {
        FixtureRow(i, name, city);
        sqlite3_bind_text(insert, 1, name, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, city, -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, i % 90);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The same rows as people.dbf (LASTNAME, CITY, AGE) in directory.
inline void MakeDbaseSearchFixture(const QString& directory, int records) {
    DBFHandle dbf =
        DBFCreate(QFile::encodeName(directory + QStringLiteral("/people.dbf")).constData());
    DBFAddField(dbf, "LASTNAME", FTString, 30, 0);
    DBFAddField(dbf, "CITY", FTString, 20, 0);
    DBFAddField(dbf, "AGE", FTInteger, 3, 0);
    char name[64];
    char city[64];
    for (int i = 0; i < records; ++i) {
        FixtureRow(i, name, city);
        DBFWriteStringAttribute(dbf, i, 0, name);
        DBFWriteStringAttribute(dbf, i, 1, city);
        DBFWriteIntegerAttribute(dbf, i, 2, i % 90);
    }
    DBFClose(dbf);
}

// The bare query of the look-up: prepare, bind the GLOB pattern of text, step every row (in
// the order every engine gives a search's rows) reading its columns. Returns the rows found.
inline int BareSqliteSearch(sqlite3* db, const QString& text) {
    const QByteArray pattern = scv::PrefixPattern(text).glob().toUtf8();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT * FROM \"People\" WHERE \"Last Name\" GLOB ?1 ORDER BY \"Last "
        "Name\" COLLATE BINARY, 1 COLLATE BINARY, 2 COLLATE BINARY, 3 COLLATE BINARY",
        -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
    int found = 0;
    size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++found;
        const int columns = sqlite3_column_count(statement);
        for (int i = 0; i < columns; ++i) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
            bytes += size_t(sqlite3_column_bytes(statement, i));
        }
    }
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(bytes);
    return found;
}

// Reads every field of every record of a dBASE table with shapelib alone.
inline void BareShapelibTableRead(const QString& path) {
    DBFHandle dbf = DBFOpen(QFile::encodeName(path).constData(), "rb");
    const int records = DBFGetRecordCount(dbf);
    const int fields = DBFGetFieldCount(dbf);
    size_t bytes = 0;
    for (int record = 0; record < records; ++record) {
        for (int field = 0; field < fields; ++field) {
            const char* value = DBFReadStringAttribute(dbf, record, field);
            bytes += value ? std::char_traits<char>::length(value) : 0;
        }
    }
    DBFClose(dbf);
    benchmark::DoNotOptimize(bytes);
}
