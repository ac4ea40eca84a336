#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace scv::fill {

// Builds the auto-save path below the base directory from the values of the auto-save
// variables: one folder per value, the last value naming the file.
namespace AutoSaveNaming {
using ValueLookup = std::function<std::optional<QString>(const QString& name)>;

enum class Outcome { Ready, NoBaseDirectory, Unmatched, EmptyValue, UnsafeValue };
struct Result {
    Outcome outcome = Outcome::Ready;
    QString path;                    // without ".ans"
    QStringList directoriesToCreate; // outermost first, only those that do not exist
    QString variable;                // the variable of an empty or unsafe value
};

Result build(const QString& baseDirectory, const QStringList& entries, const ValueLookup& lookup);
// A value names one folder or file below the base directory: no separator and no control
// character, not "." or "..", not only blanks.
bool isSafeComponent(const QString& value);
// What isSafeComponent asks of a value, as the messages that refuse one say it.
QString SafeComponentRule();
} // namespace AutoSaveNaming

} // namespace scv::fill
