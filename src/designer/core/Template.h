#pragma once

#include "designer/core/TemplateChecker.h"

#include "shared/tdf/LetterLanguage.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace scv::designer {

class Designer;

// The Template tab: the path of the RTF template (the Template field of the single
// Templates row), creating it from new.rtf, editing it in the word processor and checking it.
class Template {
public:
    explicit Template(Designer& designer);

    // The text of the File Source box.
    QString tbxFileSource;
    // The Letter Language list: the tag of the language chosen, "" for none (the letters'
    // dates in English, as a form without a language has them).
    QString cboLanguage;
    // What the list offers after its first entry, none.
    static const QList<LetterLanguage::Choice>& LanguageChoices();

    // Every change of the box, typed, chosen or set by a load: writes the text into the
    // Templates row and sets the changed flag.
    void tbxFileSource_Change(const QString& text);
    // A load: the box shows the stored Template as text. Only a value that is not already
    // that text (null, a number) is written back, as a change of the box would.
    void Fill(const QVariant& stored);
    void cmdSelectFile_Click();
    void cmdEditFile_Click();
    void cmdCheck_Click();
    // A language chosen in the list: stored in the working copy (the form gets the table
    // Letter only once a language is chosen) and the changed flag set.
    void cboLanguage_Click(const QString& tag);

    // The box's path, a relative one taken below the program directory.
    QString ResolvedPath() const;
    // The check of the template against the working copy's declarations, with the warnings
    // of the template and the steps.
    CheckReport Check(bool all) const;

private:
    Designer& m_designer;
};

} // namespace scv::designer
