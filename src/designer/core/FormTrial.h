#pragma once

#include <QDate>
#include <QHash>
#include <QString>

namespace scv {
class Database;
struct UserSettings;
} // namespace scv

namespace scv::designer {

class Designer;

// "Try This Form": the letter of the form being edited, merged as the fill-in program merges
// it before any answer is given, so that an author sees the template filled in.
namespace FormTrial {
// Each declared variable's value before any answer, keyed by its folded name (FoldKey): its
// Default Value, or today in the letter's long date form for a date.
QHash<QString, QString> DefaultValues(Database& form, const QDate& today, const QString& language);
// The letter file's bytes: the template at templatePath (a Word or OpenDocument one as its
// RTF, converted below cacheDir) merged with values. Throws ScvError.
QByteArray Letter(const QString& templatePath, const QHash<QString, QString>& values,
                  const UserSettings& settings, const QDate& today, const QString& language,
                  const QString& cacheDir);
// The letter of the designer's working copy, with the user's settings read anew, written to
// path. Throws ScvError.
void WriteLetter(Designer& designer, const QString& path, const QDate& today);
} // namespace FormTrial

} // namespace scv::designer
