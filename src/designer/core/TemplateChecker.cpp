#include "designer/core/TemplateChecker.h"

#include "shared/core/ScvError.h"
#include "shared/text/GrabText.h"
#include "shared/text/TextCodecs.h"

#include <QFileInfo>
#include <QLocale>

namespace scv::designer {

namespace {

const QString NoTrailingBracket = QStringLiteral("No trailing \"]\" found.");
const QString NoLeadingBracket = QStringLiteral("No leading \"[\" found.");
const QString NoTrailingAngle = QStringLiteral("No trailing \">\" found.");
const QString NoLeadingAngle = QStringLiteral("No leading \"<\" found.");
const QString LooksGood = QStringLiteral("Look's good.");
const QString SelectFileFirst = QStringLiteral("Select a file first.");

// The kind of the last bracket the walk passed.
enum class Previous { None, Open, Close };

// The nearer of the next open and close character at or after from (0-based); -1 for none.
qsizetype nextBracket(const QString& text, qsizetype from, QChar open, QChar close, bool& isOpen) {
    const qsizetype l = text.indexOf(open, from);
    const qsizetype r = text.indexOf(close, from);
    if (l < 0 && r < 0)
        return -1;
    isOpen = r < 0 || (l >= 0 && l < r);
    return isOpen ? l : r;
}

// One failure for every template too long to check: the file may pass the reader's limit
// of bytes, or its text the check's limit of characters.
ScvError templateTooLong(const QString& path) {
    return ScvError(ErrorNumber::Overflow,
                    QStringLiteral("The template ") + path + QStringLiteral(" is longer than ") +
                        TemplateLengthLimit() + QStringLiteral(" characters"));
}

} // namespace

QString TemplateLengthLimit() {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(MaxTextLength);
}

QList<TemplateProblem> TemplateChecker::Check(const QString& text, const IsDeclared& isDeclared,
                                              bool all) {
    if (text.size() > MaxTextLength)
        throw ScvError::overflow();
    QList<TemplateProblem> problems;
    Previous previous = Previous::None;
    qsizetype previousAt = 0; // 0-based position of the previous bracket
    qsizetype from = 0;
    while (true) {
        bool isOpen = false;
        const qsizetype at = nextBracket(text, from, u'[', u']', isOpen);
        if (at < 0) {
            if (previous == Previous::Open)
                problems << TemplateProblem{NoTrailingBracket, previousAt + 1};
            return problems;
        }
        if (isOpen) {
            if (previous == Previous::Open) {
                problems << TemplateProblem{NoTrailingBracket, previousAt + 1};
                if (!all)
                    return problems;
            }
        } else if (previous == Previous::Open) {
            const QString section = text.mid(previousAt + 1, at - previousAt - 1);
            if (!CheckVar(section, previousAt + 1, isDeclared, all, problems) && !all)
                return problems;
        } else {
            problems << TemplateProblem{NoLeadingBracket, at + 1};
            if (!all)
                return problems;
        }
        previous = isOpen ? Previous::Open : Previous::Close;
        previousAt = at;
        from = at + 1;
    }
}

bool TemplateChecker::CheckVar(const QString& section, qsizetype lbpos,
                               const IsDeclared& isDeclared, bool all,
                               QList<TemplateProblem>& problems) {
    const qsizetype before = problems.size();
    Previous previous = Previous::None;
    qsizetype previousAt = 0;
    qsizetype from = 0;
    while (true) {
        bool isOpen = false;
        const qsizetype at = nextBracket(section, from, u'<', u'>', isOpen);
        if (at < 0) {
            if (previous == Previous::Open)
                problems << TemplateProblem{NoTrailingAngle, lbpos + previousAt + 1};
            return problems.size() == before;
        }
        if (isOpen) {
            if (previous == Previous::Open) {
                problems << TemplateProblem{NoTrailingAngle, lbpos + previousAt + 1};
                if (!all)
                    return false;
            }
        } else if (previous == Previous::Open) {
            const QString name = section.mid(previousAt + 1, at - previousAt - 1);
            if (!isDeclared(name)) {
                problems << TemplateProblem{QStringLiteral("The variable \"") + name +
                                                QStringLiteral("\" does not exist!"),
                                            lbpos + previousAt + 2};
                if (!all)
                    return false;
            }
        } else {
            problems << TemplateProblem{NoLeadingAngle, lbpos + at + 1};
            if (!all)
                return false;
        }
        previous = isOpen ? Previous::Open : Previous::Close;
        previousAt = at;
        from = at + 1;
    }
}

int TemplateChecker::LineOf(const QString& text, qsizetype sstart) {
    static const QString Par = QStringLiteral("\\par");
    int n = 0;
    for (qsizetype at = text.indexOf(Par); at >= 0 && at + 1 < sstart;
         at = text.indexOf(Par, at + Par.size()))
        ++n;
    return n;
}

QString TemplateChecker::DoMessedUp(const QString& msg, qsizetype sstart, const QString& text) {
    return msg + QStringLiteral("\nOn Line: ") + QString::number(LineOf(text, sstart));
}

CheckReport CheckTemplateFile(const QString& path, const TemplateChecker::IsDeclared& isDeclared,
                              bool all) {
    CheckReport report;
    // No file chosen (a form without a template names a folder); a pipe or a device is refused
    // by the reading, saying so.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir()) {
        report.boxTexts << SelectFileFirst;
        return report;
    }
    try {
        const QString text = GrabText(path);
        const QList<TemplateProblem> problems = TemplateChecker::Check(text, isDeclared, all);
        if (problems.isEmpty()) {
            report.status = CheckReport::Status::Good;
            report.boxTexts << LooksGood;
            return report;
        }
        report.status = CheckReport::Status::Problem;
        for (const TemplateProblem& problem : problems)
            report.boxTexts << TemplateChecker::DoMessedUp(problem.message, problem.position, text);
    } catch (const ScvError& error) {
        report.status = CheckReport::Status::CouldNotRun;
        report.errorBox = true;
        report.boxTexts = {
            errorMessage(QStringLiteral("Error during check: "),
                         error.number() == ErrorNumber::Overflow ? templateTooLong(path) : error)};
    }
    return report;
}

} // namespace scv::designer
