#include "designer/core/TemplateChecker.h"

#include "designer/core/TemplateWarnings.h"

#include "shared/core/ScvError.h"
#include "shared/office/OfficeTemplate.h"
#include "shared/text/GrabText.h"
#include "shared/text/TextCodecs.h"

#include <QFileInfo>
#include <QRegularExpression>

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

// The brackets of one kind of pair, found left to right. Each kind is searched for again only
// once the walk has passed the one found before, so the walk reads the text once however many
// brackets it holds.
class BracketScan {
public:
    BracketScan(QStringView text, QChar open, QChar close)
        : m_text(text), m_open(open), m_close(close) {}
    // The nearer of the next open and close character at or after from (0-based); -1 for none.
    qsizetype next(qsizetype from, bool& isOpen) {
        refresh(m_nextOpen, m_open, from);
        refresh(m_nextClose, m_close, from);
        const qsizetype l = m_nextOpen;
        const qsizetype r = m_nextClose;
        if (l < 0 && r < 0)
            return -1;
        isOpen = r < 0 || (l >= 0 && l < r);
        return isOpen ? l : r;
    }

private:
    void refresh(qsizetype& found, QChar what, qsizetype from) {
        if (found == NotSearched || (found >= 0 && found < from))
            found = m_text.indexOf(what, from);
    }
    static constexpr qsizetype NotSearched = -2;
    QStringView m_text;
    QChar m_open;
    QChar m_close;
    qsizetype m_nextOpen = NotSearched; // -1 once there is none left
    qsizetype m_nextClose = NotSearched;
};

// How many "\\par" begin before a position. Problems come in template order, so counting goes
// on from the position asked before: every problem of a long template costs only the text
// between it and the one before.
class LineCounter {
public:
    explicit LineCounter(const QString& text) : m_text(text) {}
    int lineOf(qsizetype sstart) {
        static const QString Par = QStringLiteral("\\par");
        if (m_at == NotSearched || sstart < m_sstart) {
            m_at = m_text.indexOf(Par);
            m_count = 0;
        }
        for (; m_at >= 0 && m_at + 1 < sstart; m_at = m_text.indexOf(Par, m_at + Par.size()))
            ++m_count;
        m_sstart = sstart;
        return m_count;
    }

private:
    static constexpr qsizetype NotSearched = -2;
    const QString& m_text;
    qsizetype m_at = NotSearched; // the next "\\par" not counted yet, -1 for none
    qsizetype m_sstart = 0;
    int m_count = 0;
};

QString problemText(const QString& msg, int line) {
    return msg + QStringLiteral("\nOn Line: ") + QString::number(line);
}

} // namespace

QList<TemplateProblem> TemplateChecker::Check(const QString& text, const IsDeclared& isDeclared,
                                              bool all) {
    QList<TemplateProblem> problems;
    BracketScan brackets(text, u'[', u']');
    Previous previous = Previous::None;
    qsizetype previousAt = 0; // 0-based position of the previous bracket
    qsizetype from = 0;
    while (true) {
        bool isOpen = false;
        const qsizetype at = brackets.next(from, isOpen);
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

namespace {

// The name a placeholder split by formatting was typed as: the RTF's braces and control words
// taken out of it; "" when the name holds none.
QString SplitName(const QString& name) {
    // A name may hold an escaped character (\'e9) of its own; a group or a control word is
    // formatting.
    static const QRegularExpression formatting(QStringLiteral("[{}]|\\\\[a-zA-Z]"));
    if (!name.contains(formatting))
        return QString();
    static const QRegularExpression rtf(QStringLiteral("\\\\[a-zA-Z]+-?[0-9]* ?|[{}]"));
    // Line ends in the RTF are no text.
    return QString(name).remove(rtf).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

} // namespace

bool TemplateChecker::CheckVar(const QString& section, qsizetype lbpos,
                               const IsDeclared& isDeclared, bool all,
                               QList<TemplateProblem>& problems) {
    const qsizetype before = problems.size();
    BracketScan angles(section, u'<', u'>');
    Previous previous = Previous::None;
    qsizetype previousAt = 0;
    qsizetype from = 0;
    while (true) {
        bool isOpen = false;
        const qsizetype at = angles.next(from, isOpen);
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
            if (const QString split = SplitName(name); !split.isEmpty()) {
                problems << TemplateProblem{
                    QStringLiteral("The placeholder <%1> is split by formatting (\"<%2>\" in "
                                   "the RTF): retype it in one go, in one font and style.")
                        .arg(split, QString(name)
                                        .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                        .remove(QLatin1Char('\r'))),
                    lbpos + previousAt + 2};
                if (!all)
                    return false;
            } else if (!isDeclared(name)) {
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
    return LineCounter(text).lineOf(sstart);
}

QString TemplateChecker::DoMessedUp(const QString& msg, qsizetype sstart, const QString& text) {
    return problemText(msg, LineOf(text, sstart));
}

CheckReport CheckTemplateFile(const QString& path, const TemplateChecker::IsDeclared& isDeclared,
                              bool all, const FormVariables* form, const QString& cacheDir) {
    CheckReport report;
    // No file chosen (a form without a template names a folder); a pipe or a device is refused
    // by the reading, saying so.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir()) {
        report.boxTexts << SelectFileFirst;
        return report;
    }
    try {
        const QString text =
            GrabText(cacheDir.isEmpty() ? path : OfficeTemplate::rtfFor(path, cacheDir));
        const QList<TemplateProblem> problems = TemplateChecker::Check(text, isDeclared, all);
        if (form) {
            LineCounter lines(text);
            for (const TemplateProblem& warning : TemplateWarnings::Find(text, *form))
                report.warnings << TemplateWarnings::Text(
                    warning, warning.position > 0 ? lines.lineOf(warning.position) : 0);
        }
        if (problems.isEmpty()) {
            report.status = CheckReport::Status::Good;
            report.boxTexts << LooksGood;
            return report;
        }
        report.status = CheckReport::Status::Problem;
        LineCounter lines(text);
        for (const TemplateProblem& problem : problems)
            report.boxTexts << problemText(problem.message, lines.lineOf(problem.position));
    } catch (const ScvError& error) {
        report.status = CheckReport::Status::CouldNotRun;
        report.errorBox = true;
        report.boxTexts = {errorMessage(QStringLiteral("Error during check: "), error)};
    }
    return report;
}

} // namespace scv::designer
