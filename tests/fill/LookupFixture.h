#pragma once

#include "fill/core/FillView.h"

#include <QList>
#include <QString>
#include <QStringList>

class TestDir;

// A look-up table of people written for a test, as a SQLite file or as a dBASE IV table.
struct LookupPerson {
    QString name;
    QString city;
    QString phone;
};

// Matches of a look-up, with nothing filled in beside their values.
QList<scv::fill::LookupMatch> LookupMatches(const QStringList& values);

// The people of the memo search tests, in table order.
QList<LookupPerson> LookupPeople();

// Writes the table People (fields Name, City, Phone) as a SQLite file at path.
void WriteSqliteLookup(const QString& path, const QList<LookupPerson>& people);
// Writes People.dbf (fields NAME, CITY, PHONE) into directory, which must exist.
void WriteDbaseLookup(const QString& directory, const QList<LookupPerson>& people);

// A form in dir of two memo steps: "Name" looks its text up in the table People of lookup (a
// file, or a connection string for type) and copies Name and City into Name and "Town"; it
// also offers the defaults "Zeta" and "Alpha" and file insertion from dir. Its letter,
// letter.rtf beside it, reads "Name: <Name>\par Town: <Town>\par ". Gives the form's path.
QString makeLookupStepForm(const TestDir& dir, const QString& lookup, const QString& type);
