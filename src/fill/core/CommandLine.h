#pragma once

#include "shared/office/LetterFormat.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace scv::fill {

// The command line of scvfill: the window's "/d/" and "/s/" markers (or conventional
// arguments), and the headless letter generation.
namespace CommandLine {
enum class Mode { Window, Generate, Batch, Help };

// Classifies the arguments (without the program name): a first argument "--generate",
// "--batch" or "--help" selects the headless command.
Mode modeOf(const QStringList& arguments);

// The text strictly between the first occurrence of marker and the next one, trimmed of
// blanks; "" without two occurrences. Throws ScvError (5) when the second occurrence
// overlaps the first.
QString CutSwitchValue(const QString& marker, const QString& commandLine);

// Whether the arguments joined by blanks hold a "/d/" or "/s/" marker; the conventional
// options are then not read.
bool hasMarkers(const QStringList& arguments);

// The form and answer file the window starts with: the markers over the arguments joined
// by blanks when a marker is present, else [FORM.tdf] [--answers FILE.ans]. Throws
// ScvError (5) for an unknown option, a missing value or a second form.
struct WindowArguments {
    QString tdf;
    QString ans;
};
WindowArguments parseWindow(const QStringList& arguments);

// --generate FORM.tdf [--answers FILE.ans] [--set NAME=VALUE]... [--output LETTER.rtf]
// [--pdf | --format FMT]
struct GenerateArguments {
    QString tdf;
    QString ans;
    QList<QPair<QString, QString>> sets;
    QString output; // "" = the user's temp.rtf
    // What LibreOffice makes of the letter beside it (--pdf is --format pdf); RTF alone is
    // rtf.
    LetterFormat format = LetterFormat::Rtf;
};
// Throws ScvError with a description of what is wrong.
GenerateArguments parseGenerate(const QStringList& arguments);

// --batch FORM.tdf (--data ROWS [--sheet NAME] | --db SOURCE --query SQL | --answers-dir DIR)
// --output-dir OUT [--name PATTERN] [--pdf | --format FMT] [--combined FILE.pdf]
struct BatchArguments {
    QString tdf;
    QString data;       // a CSV file or a spreadsheet; "" for the other sources
    QString sheet;      // of a spreadsheet; "" = the first
    QString db;         // a SQLite file or a PostgreSQL connection string; "" for the others
    QString query;      // on db
    QString answersDir; // "" for the other sources
    QString outputDir;
    QString name; // "" = the row number
    LetterFormat format = LetterFormat::Rtf;
    QString combined; // "" = no combined PDF
};
// Throws ScvError with a description of what is wrong.
BatchArguments parseBatch(const QStringList& arguments);

QString usage();
} // namespace CommandLine

} // namespace scv::fill
