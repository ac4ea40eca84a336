#pragma once

#include <QList>
#include <QString>

// A look-up table of people written for a test, as a SQLite file or as a dBASE IV table.
struct LookupPerson {
    QString name;
    QString city;
    QString phone;
};

// The people of the memo search tests, in table order.
QList<LookupPerson> LookupPeople();

// Writes the table People (fields Name, City, Phone) as a SQLite file at path.
void WriteSqliteLookup(const QString& path, const QList<LookupPerson>& people);
// Writes People.dbf (fields NAME, CITY, PHONE) into directory, which must exist.
void WriteDbaseLookup(const QString& directory, const QList<LookupPerson>& people);
