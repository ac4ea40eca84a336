#pragma once

#include "shared/settings/Settings.h"
#include "shared/text/GrabText.h"
#include "shared/text/TextCodecs.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace scv {

// The template syntax and the merge of values into a letter. Sections "[...<Name>...]" go in
// with their placeholder replaced when the variable's value is not empty; the keywords
// "/current date/", "/salutation/" and "/name/" are replaced afterwards in the whole letter.
namespace LetterMerge {
// A variable's value, or nothing when there is no such variable.
using ValueLookup = std::function<std::optional<QString>(const QString& name)>;

// The template's path: an absolute path as it stands, anything else below programDir or,
// where it is not there, beside the form.
QString TemplatePath(const QString& templateField, const QString& programDir,
                     const QString& formPath = QString());
using scv::MaxTemplateBytes;

// The template as one text (GrabText): line ends dropped, only a regular file no larger
// than MaxTemplateBytes.
QString ReadTemplateFile(const QString& path);
// The name between the section's first "<" and its first ">" (everything before ">"
// without a "<"). Throws ScvError (5) when ">" is missing or stands before "<".
QString ExtractVariableName(const QString& section);
// A value as it goes into the letter: each CR LF becomes CR LF + "\par ", a typed
// "<eoln>" a bare CR LF.
QString ValueLineBreaks(const QString& value);

// Merges the template text, in time linear in its length and the letter's. "No matching ]
// bracket!" and "Invalid Variable." are shown with ShowError and end the merge early with what
// was merged so far; other failures throw ScvError. A value, the salutation or the letter that
// would make the letter longer than MaxTextLength characters throws the overflow error "The
// letter would be longer than 67,108,864 characters".
// "/current date/" is written in the long date form of language (LongDate::FormatLetterDate).
QString MergeLetter(const QString& templateText, const ValueLookup& lookup,
                    const UserSettings& settings, const QDate& today,
                    const QString& language = QString());
} // namespace LetterMerge

} // namespace scv
