#pragma once

#include "designer/core/TemplateChecker.h"

#include <QString>

namespace scv::designer {

class Designer;

// The Template tab: the path of the RTF template (the Template field of the single
// Templates row), creating it from new.rtf, editing it in the word processor and checking it.
class Template {
public:
    explicit Template(Designer& designer);

    // The text of the File Source box.
    QString tbxFileSource;

    // Every change of the box, typed, chosen or set by a load: writes the text into the
    // Templates row and sets the changed flag.
    void tbxFileSource_Change(const QString& text);
    void cmdSelectFile_Click();
    void cmdEditFile_Click();
    void cmdCheck_Click();

    // The box's path, a relative one taken below the program directory.
    QString ResolvedPath() const;
    // The check of the template against the working copy's declarations.
    CheckReport Check(bool all) const;

private:
    Designer& m_designer;
};

} // namespace scv::designer
