// The editor's template checker: any text gives problems in template order or the overflow
// error; the first problem is the first of all of them; and a template it finds good merges
// without an error.
#include "FuzzSupport.h"
#include "designer/core/TemplateChecker.h"
#include "designer/core/TemplateWarnings.h"
#include "shared/core/ScvError.h"
#include "shared/merge/LetterMerge.h"

using namespace scv;
using designer::TemplateChecker;
using designer::TemplateProblem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    // A name is declared when it begins with a letter: both outcomes are reached.
    const auto isDeclared = [](const QString& name) {
        return !name.isEmpty() && name.at(0).isLetter();
    };
    // Long texts made of repeated bytes: many sections and problems in one text.
    const QString text = size > 0 && data[0] == '*' ? QString::fromUtf8(bytes.mid(1)).repeated(10)
                                                    : QString::fromUtf8(bytes);

    // Any text is checked: there is no limit of characters to the check itself.
    const QList<TemplateProblem> first = TemplateChecker::Check(text, isDeclared, false);
    const QList<TemplateProblem> every = TemplateChecker::Check(text, isDeclared, true);
    FUZZ_CHECK(first.size() <= 1);
    FUZZ_CHECK(first.isEmpty() == every.isEmpty());
    if (!first.isEmpty())
        FUZZ_CHECK(first.first() == every.first());
    qsizetype previous = 0;
    for (const TemplateProblem& problem : every) {
        FUZZ_CHECK(!problem.message.isEmpty());
        FUZZ_CHECK_MSG(problem.position >= 1 && problem.position <= text.size() + 1,
                       QString::number(problem.position));
        FUZZ_CHECK_MSG(problem.position >= previous, text);
        previous = problem.position;
        const QString box = TemplateChecker::DoMessedUp(problem.message, problem.position, text);
        FUZZ_CHECK(box.startsWith(problem.message));
    }
    // The warnings: placeholders outside every section first, in template order, each at its
    // "<"; the declarations' and the steps' after them, with no position.
    const designer::FormVariables form{{QStringLiteral("Name"), QStringLiteral("Fax")},
                                       {QStringLiteral("Name"), QStringLiteral("Phone")}};
    qsizetype previousWarning = 0;
    bool placed = true;
    for (const TemplateProblem& warning : designer::TemplateWarnings::Find(text, form)) {
        FUZZ_CHECK(!warning.message.isEmpty());
        if (warning.position == 0) {
            placed = false;
            continue;
        }
        FUZZ_CHECK_MSG(placed && warning.position > previousWarning, text);
        FUZZ_CHECK(warning.position <= text.size() && text.at(warning.position - 1) == u'<');
        previousWarning = warning.position;
    }
    if (!every.isEmpty())
        return 0;
    // A section without a placeholder passes the check, yet the merge takes a section's
    // variable from its placeholder and fails on it: the two differ there by design.
    for (qsizetype open = text.indexOf(QLatin1Char('[')); open >= 0;
         open = text.indexOf(QLatin1Char('['), open + 1)) {
        const qsizetype close = text.indexOf(QLatin1Char(']'), open);
        if (!QStringView(text).mid(open, close - open).contains(QLatin1Char('<')))
            return 0;
    }

    // Found good: the fill-in program merges it with no error, whatever the values.
    fuzz::RecordingInteraction seam;
    const LetterMerge::ValueLookup lookup =
        [&isDeclared](const QString& name) -> std::optional<QString> {
        if (!isDeclared(name))
            return std::nullopt;
        return QStringLiteral("v");
    };
    try {
        LetterMerge::MergeLetter(text, lookup, UserSettings(), QDate(2024, 1, 1));
    } catch (const ScvError& error) {
        fuzz::fail(__FILE__, __LINE__, "a good template merges", error.description() + text);
    }
    FUZZ_CHECK_MSG(seam.boxes.isEmpty(),
                   seam.boxes.join(QLatin1Char('|')) + QLatin1Char(' ') + text);
    return 0;
}
