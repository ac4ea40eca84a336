#include "designer/core/TemplateWarnings.h"

#include "shared/store/KeyFold.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QSet>

namespace scv::designer {

namespace {

// The characters that end a placeholder's name before its ">": the next one of either
// bracket, so every character is looked at once.
bool endsName(QChar c) {
    return c == u'<' || c == u'>' || c == u'[' || c == u']';
}

// A name an author would have typed between angle brackets: no RTF markup, no line break,
// no blank at either end. Text such as "a < b > c" in a letter is not taken for one.
bool looksLikeName(QStringView name) {
    if (name.isEmpty() || name.front().isSpace() || name.back().isSpace())
        return false;
    for (const QChar c : name) {
        if (c == u'\\' || c == u'{' || c == u'}' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

struct Placeholders {
    QSet<QString> inSections; // folded names
    QList<TemplateProblem> outside;
};

// One walk over the text: a "[" opens a section, a "]" ends it, as the merge reads them.
Placeholders placeholdersOf(const QString& text) {
    Placeholders found;
    bool inSection = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'[' || c == u']') {
            inSection = c == u'[';
            ++i;
            continue;
        }
        if (c != u'<') {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && !endsName(text.at(end)))
            ++end;
        if (end < text.size() && text.at(end) == u'>') {
            const QStringView name = QStringView(text).sliced(i + 1, end - i - 1);
            if (inSection)
                found.inSections.insert(FoldKey(name.toString()));
            else if (looksLikeName(name))
                found.outside << TemplateProblem{
                    QStringLiteral("the placeholder \"<%1>\" is outside every section, so it "
                                   "stays in the letter as typed.")
                        .arg(name),
                    i + 1};
            i = end + 1;
        } else {
            i = end;
        }
    }
    return found;
}

} // namespace

QList<TemplateProblem> TemplateWarnings::Find(const QString& text, const FormVariables& form) {
    Placeholders placeholders = placeholdersOf(text);
    QList<TemplateProblem> warnings = std::move(placeholders.outside);
    QSet<QString> asked;
    for (const QString& step : form.steps)
        asked.insert(FoldKey(step));
    QSet<QString> declared;
    for (const QString& name : form.declared) {
        const QString key = FoldKey(name);
        declared.insert(key);
        if (!placeholders.inSections.contains(key) && !asked.contains(key))
            warnings << TemplateProblem{QStringLiteral("the variable \"%1\" is declared, but "
                                                       "neither the template nor any step uses it.")
                                            .arg(name),
                                        0};
    }
    for (qsizetype step = 0; step < form.steps.size(); ++step) {
        const QString& variable = form.steps.at(step);
        if (variable != tdf::MessageMarker && !declared.contains(FoldKey(variable)))
            warnings << TemplateProblem{
                QStringLiteral("step %1 of the Field Order asks for the variable \"%2\", which "
                               "is not declared.")
                    .arg(step + 1)
                    .arg(variable),
                0};
    }
    return warnings;
}

FormVariables TemplateWarnings::ReadFormVariables(Database& form) {
    FormVariables variables;
    const std::unique_ptr<Recordset> declarations = form.openTable(tdf::DeclarationsTable);
    for (; !declarations->eof(); declarations->moveNext())
        variables.declared << declarations->text(tdf::VariableField);
    const std::unique_ptr<Recordset> steps = form.openRecordset(tdf::FormOrderSql);
    for (; !steps->eof(); steps->moveNext())
        variables.steps << steps->text(tdf::VariableField);
    return variables;
}

QString TemplateWarnings::Text(const TemplateProblem& warning, int line) {
    QString text = QStringLiteral("Warning: ") + warning.message;
    if (warning.position > 0)
        text += QStringLiteral("\nOn Line: ") + QString::number(line);
    return text;
}

} // namespace scv::designer
