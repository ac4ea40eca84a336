#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace scv::designer {

// One problem of a template: the message and its position (1-based) in the template text.
struct TemplateProblem {
    QString message;
    qsizetype position = 0;
    bool operator==(const TemplateProblem&) const = default;
};

// The bracket and placeholder check of an RTF template. Sections are "[" ... "]"; a
// placeholder "<" name ">" inside a section must name a declared variable.
class TemplateChecker {
public:
    // Whether a name (every character between the angle brackets) is a declared variable.
    using IsDeclared = std::function<bool(const QString&)>;

    // The problems of text in template order: the first only, or every one when all is set
    // (the walk then goes on after each problem as if the bracket had been right). Linear in
    // the text's length, however many sections and problems it holds.
    static QList<TemplateProblem> Check(const QString& text, const IsDeclared& isDeclared,
                                        bool all);
    // The section strictly between a "[" at lbpos and its "]"; appends its problems with
    // positions in the whole text. False when it found a problem. A name that holds RTF's
    // braces or control words is a placeholder a word processor split with formatting, and
    // is told as such.
    static bool CheckVar(const QString& section, qsizetype lbpos, const IsDeclared& isDeclared,
                         bool all, QList<TemplateProblem>& problems);
    // How many "\par" begin before position sstart: the line of a problem.
    static int LineOf(const QString& text, qsizetype sstart);
    // The text of the box that reports a problem: msg, a line break, "On Line: " and the line.
    static QString DoMessedUp(const QString& msg, qsizetype sstart, const QString& text);
};

// The outcome of checking a template file, as the Template tab reports it and the headless
// check prints it.
struct CheckReport {
    enum class Status { Good, Problem, CouldNotRun };
    Status status = Status::CouldNotRun;
    // The texts of the boxes: "Look's good.", one per problem, "Select a file first.", or the
    // error text of a check that failed.
    QStringList boxTexts;
    // The failure was an error (shown in the error box) rather than a notice.
    bool errorBox = false;
    // The texts of the warnings ("Warning: ..."), when they were asked for and the template
    // could be read; they never change the status.
    QStringList warnings;
};

struct FormVariables;

// Checks the template file at path (already resolved) against the declarations. A file
// larger than MaxTemplateBytes is not read: the check fails with the reader's message, "The
// template PATH is too large: the limit is 64 MiB (67,108,864 bytes)". With form, also the
// warnings of TemplateWarnings. With cacheDir, a Word or OpenDocument template is checked as the
// RTF LibreOffice makes of it (OfficeTemplate::rtfFor), as the fill-in program merges it.
CheckReport CheckTemplateFile(const QString& path, const TemplateChecker::IsDeclared& isDeclared,
                              bool all, const FormVariables* form = nullptr,
                              const QString& cacheDir = QString());

} // namespace scv::designer
