/*
 * Writes the look-up tables that the memo search tests query, as a SQLite file or a dBASE table,
 * plus a form whose Name step looks its text up there. LookupPeople gives seven rows with cases
 * the search must handle: names sharing a prefix in different case, two Joneses, an apostrophe,
 * leading spaces and non-ASCII letters. makeLookupStepForm uses databaseLink and makeForm from the
 * fill support, so a chosen match fills both Name and Town from its row.
 */
#include "LookupFixture.h"

#include "FillTestSupport.h"

#include <QDir>
#include <QFile>
#include <shapefil.h>
#include <sqlite3.h>
#include <stdexcept>

QList<scv::fill::LookupMatch> LookupMatches(const QStringList& values) {
    QList<scv::fill::LookupMatch> matches;
    for (const QString& value : values)
        matches.append(scv::fill::LookupMatch{value, QString()});
    return matches;
}

QList<LookupPerson> LookupPeople() {
    return {
        {QStringLiteral("Smith"), QStringLiteral("London"), QStringLiteral("111")},
        {QStringLiteral("SMITHERS"), QStringLiteral("Leeds"), QStringLiteral("222")},
        {QStringLiteral("Jones"), QStringLiteral("York"), QStringLiteral("333")},
        {QStringLiteral("Jones"), QStringLiteral("Hull"), QStringLiteral("444")},
        {QStringLiteral("O'Neil"), QStringLiteral("Cork"), QStringLiteral("555")},
        {QStringLiteral("  Lead"), QStringLiteral("Dover"), QStringLiteral("666")},
        {QStringLiteral("Ärger"), QStringLiteral("Köln"), QStringLiteral("777")},
    };
}

void WriteSqliteLookup(const QString& path, const QList<LookupPerson>& people) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create the look-up file");
    // The table is created and a transaction opened in one call, so all the inserts are committed
    // together at the end.
    sqlite3_exec(db, "CREATE TABLE People (Name TEXT, City TEXT, Phone TEXT); BEGIN", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // One statement is prepared and reused. Resetting it after each step readies it for the next
    // row.
    sqlite3_prepare_v2(db, "INSERT INTO People VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    for (const LookupPerson& person : people) {
        int column = 0;
        for (const QString* value : {&person.name, &person.city, &person.phone}) {
            const QByteArray utf8 = value->toUtf8();
            // Placeholders are numbered from 1, so the pre-increment binds name, city and phone to
            // ?1, ?2 and ?3. SQLITE_TRANSIENT makes SQLite copy the bytes before utf8 is
            // destroyed.
            sqlite3_bind_text(insert, ++column, utf8.constData(), int(utf8.size()),
                              SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void WriteDbaseLookup(const QString& directory, const QList<LookupPerson>& people) {
    const QByteArray path =
        QFile::encodeName(QDir(directory).filePath(QStringLiteral("People.dbf")));
    DBFHandle dbf = DBFCreate(path.constData());
    if (!dbf)
        throw std::runtime_error("cannot create the dBASE table");
    // NAME and CITY hold 20 characters and PHONE holds 10. Fields are written by index 0, 1 and 2,
    // in this order.
    DBFAddField(dbf, "NAME", FTString, 20, 0);
    DBFAddField(dbf, "CITY", FTString, 20, 0);
    DBFAddField(dbf, "PHONE", FTString, 10, 0);
    for (int record = 0; record < people.size(); ++record) {
        const LookupPerson& person = people.at(record);
        int field = 0;
        for (const QString* value : {&person.name, &person.city, &person.phone}) {
            // Texts outside ASCII as Windows-1252, as dBASE programs write them.
            const QByteArray bytes = value->toLatin1();
            // Record numbers follow the list order, so row k of people becomes record k. Ä and ö
            // have the same byte in Latin-1 and Windows-1252.
            DBFWriteStringAttribute(dbf, record, field++, bytes.constData());
        }
    }
    DBFClose(dbf);
}

QString makeLookupStepForm(const TestDir& dir, const QString& lookup, const QString& type) {
    // The letter is written beside the form and is referenced by its absolute path below.
    dir.write(QStringLiteral("letter.rtf"), "{\\rtf1 [Name: <Name>\\par ][Town: <Town>\\par ]}");
    FormContent content;
    // The choices are in their stored form, with CRLF between "Zeta" and "Alpha".
    FormVariable name{QStringLiteral("Name"), scv::tdf::KindMemoInsert, QString(),
                      QStringLiteral("Zeta\r\nAlpha")};
    // City maps to the variable Town and Name maps to Name itself, so a chosen match fills both
    // steps.
    name.fields = databaseLink(lookup, type, QStringLiteral("People"), QStringLiteral("Name"),
                               {scv::Pair{QStringLiteral("Name"), QStringLiteral("Name")},
                                scv::Pair{QStringLiteral("City"), QStringLiteral("Town")}});
    // File insertion reads from dir itself.
    name.fields.append({scv::tdf::FileDirectoryField, dir.path()});
    content.variables << name
                      << FormVariable{QStringLiteral("Town"), scv::tdf::KindMemoInsert, QString(),
                                      QString()};
    content.steps << FormStep{QStringLiteral("Name"), QStringLiteral("Who?")}
                  << FormStep{QStringLiteral("Town"), QStringLiteral("Where?")};
    content.templateField = dir.filePath(QStringLiteral("letter.rtf"));
    return makeForm(dir, QStringLiteral("lookup.tdf"), content);
}
