/*
 * Builds the "Try This Form" letter. Every declared variable gets its default value, or today's
 * long date when it is of the date kind. These values fill the form's template through the fill-in
 * program's letter merge. WriteLetter gathers the settings, language, template path and values
 * from the designer and writes the merged bytes atomically to path.
 */
#include "designer/core/FormTrial.h"

#include "designer/core/Designer.h"
#include "shared/core/AtomicFile.h"
#include "shared/merge/LetterMerge.h"
#include "shared/merge/LongDate.h"
#include "shared/office/OfficeTemplate.h"
#include "shared/settings/Settings.h"
#include "shared/store/KeyFold.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/TextDecoding.h"

namespace scv::designer {

QHash<QString, QString> FormTrial::DefaultValues(Database& form, const QDate& today,
                                                 const QString& language) {
    QHash<QString, QString> values;
    const QString date = LongDate::FormatLetterDate(today, language);
    const std::unique_ptr<Recordset> declarations = form.openTable(tdf::DeclarationsTable);
    for (; !declarations->eof(); declarations->moveNext()) {
        const bool isDate = declarations->text(tdf::KindOfVariableField) == tdf::KindDate;
        // Both the insert and the lookup in Letter fold names with FoldKey, so names are matched
        // in folded form. A variable declared twice keeps the value of its later row.
        values.insert(FoldKey(declarations->text(tdf::VariableField)),
                      isDate ? date : declarations->text(tdf::DefaultValueField));
    }
    return values;
}

QByteArray FormTrial::Letter(const QString& templatePath, const QHash<QString, QString>& values,
                             const UserSettings& settings, const QDate& today,
                             const QString& language, const QString& cacheDir) {
    const QString text =
        LetterMerge::ReadTemplateFile(OfficeTemplate::rtfFor(templatePath, cacheDir));
    const auto lookup = [&values](const QString& name) -> std::optional<QString> {
        const auto found = values.constFind(FoldKey(name));
        // A name that is not declared yields nullopt, which leaves it to the merge to decide what
        // is written for it.
        if (found == values.constEnd())
            return std::nullopt;
        return *found;
    };
    // The bytes the fill-in program writes for its letter.
    QByteArray bytes =
        EncodeRtfWindows1252(LetterMerge::MergeLetter(text, lookup, settings, today, language));
    bytes.append("\r\n");
    return bytes;
}

void FormTrial::WriteLetter(Designer& designer, const QString& path, const QDate& today) {
    UserSettings settings;
    // Only the letter settings are read into a default-built UserSettings. The language and
    // template path come from the Template tab as it currently stands.
    ReadLetterSettings(designer.Paths.settingsFile(), settings);
    const QString& language = designer.TemplateTab.cboLanguage;
    const QHash<QString, QString> values =
        DefaultValues(designer.WorkingCopy().database(), today, language);
    WriteFileAtomically(path, Letter(designer.TemplateTab.ResolvedPath(), values, settings, today,
                                     language, designer.Paths.cache(QString())));
}

} // namespace scv::designer
