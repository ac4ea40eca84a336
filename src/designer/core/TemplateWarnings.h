#pragma once

#include "designer/core/TemplateChecker.h"
#include "shared/store/RecordStore.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace scv::designer {

// What a form declares and asks for, beside its template: the warnings' other half.
struct FormVariables {
    // The declared variables.
    QStringList declared;
    // The variable of each step in Field Order (the message marker for a message step).
    QStringList steps;
};

// What an author most likely did not mean, though the letter can be made: a placeholder
// outside every section (it stays in the letter as typed), a declared variable that neither
// the template nor any step uses, and a step whose variable is not declared. Names are
// compared without case, as the merge compares them.
namespace TemplateWarnings {
// The warnings in that order; a placeholder's with its position (1-based) in the text, the
// others with position 0. Linear in the text's length.
QList<TemplateProblem> Find(const QString& text, const FormVariables& form);
// The text of a warning: "Warning: " and the message, and for a placeholder a line break,
// "On Line: " and its line.
QString Text(const TemplateProblem& warning, int line);
// The declared variables and the steps of a form, through cursors of their own.
FormVariables ReadFormVariables(Database& form);
} // namespace TemplateWarnings

} // namespace scv::designer
