#include "fill/core/BatchGenerate.h"

#include "fill/core/BatchProgress.h"
#include "fill/core/CommandLine.h"
#include "fill/core/CsvTable.h"
#include "fill/core/HeadlessSession.h"
#include "fill/core/LetterNames.h"
#include "fill/core/PdfCombiner.h"
#include "fill/core/ProgramEnd.h"
#include "shared/core/AtomicFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/office/OfficeConverter.h"
#include "shared/seam/Interaction.h"
#include "shared/store/KeyFold.h"
#include "shared/store/WriteBatch.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/LineBreaks.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <optional>

namespace scv::fill {

namespace {

const QString LetterError = QStringLiteral("Error creating generated letter: ");

// The console seam of the run. While a letter is made, what the core reports is kept for
// that letter instead, so that each message is told with its row; a question then gets the
// answer that changes nothing, as nobody is there to answer it.
class RowMessages : public ConsoleInteraction {
public:
    MessageResult messageBox(const QString& text, const QString& title, MessageIcon icon,
                             MessageButtons buttons) override {
        if (!m_inRow)
            return ConsoleInteraction::messageBox(text, title, icon, buttons);
        m_messages << text;
        switch (buttons) {
        case MessageButtons::Ok:
            return MessageResult::Ok;
        case MessageButtons::YesNo:
            return MessageResult::No;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel:
            break;
        }
        return MessageResult::Cancel;
    }

    void beginRow() {
        m_inRow = true;
        m_messages.clear();
    }
    bool clean() const { return m_messages.isEmpty(); }
    QStringList endRow() {
        m_inRow = false;
        return std::exchange(m_messages, {});
    }

private:
    bool m_inRow = false;
    QStringList m_messages;
};

// One letter to make: how it is told in messages, and how its values are put in place.
struct Row {
    QString label;
    std::function<void()> apply;
};

struct Variable {
    QString name;
    QString defaultValue;
};

class Batch {
public:
    Batch(const ProgramPaths& paths, const CommandLine::BatchArguments& arguments,
          RowMessages& messages)
        : m_paths(paths), m_arguments(arguments), m_messages(messages), m_session(paths) {}

    int run() {
        if (!prepare())
            return BatchGenerate::CouldNotRun;
        BatchProgress progress(int(m_rows.size()));
        makeLetters(progress);
        if (converting())
            convertLetters(progress);
        if (m_combiner)
            combineLetters(progress);
        QString summary =
            QStringLiteral("%1 of %2 letters written").arg(m_written).arg(m_rows.size());
        if (converting())
            summary += QStringLiteral(", %1 of them as %2").arg(m_converted).arg(formatName());
        if (m_combiner)
            summary += m_combinedWritten ? QStringLiteral("; %1 of them in %2")
                                               .arg(m_inCombined)
                                               .arg(m_arguments.combined)
                                         : QStringLiteral("; no combined PDF");
        progress.finish(summary + QLatin1Char('.'));
        const bool all = m_written == m_rows.size() &&
                         (!converting() || m_converted == m_written) &&
                         (!m_combiner || (m_combinedWritten && m_inCombined == m_written));
        return all ? BatchGenerate::AllWritten : BatchGenerate::SomeNotWritten;
    }

private:
    FillController& controller() { return m_session.controller(); }
    bool converting() const { return LetterFormats::converted(m_arguments.format); }
    QString formatName() const { return LetterFormats::name(m_arguments.format).toUpper(); }

    // Everything that can stop the whole run is checked before the first letter is written.
    bool prepare() {
        try {
            if (converting() || !m_arguments.combined.isEmpty())
                m_converter.emplace(OfficeConverter::profileBelow(m_paths.cache(QString())));
            if (!m_arguments.combined.isEmpty())
                m_combiner.emplace();
        } catch (const ScvError& error) {
            ShowError(errorMessage(LetterError, error));
            return false;
        }
        if (!m_session.start())
            return false;
        try {
            m_session.openForm(m_arguments.tdf);
            readDefaults();
            // Read once for the whole run; a form whose template cannot be read makes no
            // letter at all.
            m_template = controller().Fn.ReadTemplate();
        } catch (const ProgramEnd&) {
            return false;
        } catch (const ScvError& error) {
            ShowError(errorMessage(LetterError, error));
            return false;
        }
        if (!(m_arguments.data.isEmpty() ? readAnswersDir() : readData()))
            return false;
        m_names.emplace(m_arguments.name, int(m_rows.size()));
        for (const QString& name : m_names->variables()) {
            if (!m_declared.contains(FoldKey(name))) {
                ShowError(QStringLiteral("The name pattern's placeholder <%1> names no variable "
                                         "of the form.")
                              .arg(name));
                return false;
            }
        }
        if (!QDir().mkpath(m_arguments.outputDir)) {
            ShowError(
                QStringLiteral("The output folder %1 cannot be made.").arg(m_arguments.outputDir));
            return false;
        }
        return true;
    }

    // The values each letter starts from, as loading the form set them (today for dates).
    void readDefaults() {
        Recordset& values = *m_session.controller().State.OnExecutionRst;
        values.moveFirst();
        while (!values.eof()) {
            const QString name = values.text(tdf::VariableField);
            m_declared.insert(FoldKey(name), int(m_variables.size()));
            m_variables.append({name, values.text(tdf::ValueField)});
            values.moveNext();
        }
    }

    bool readData() {
        CsvTable table;
        try {
            table = CsvTable::read(m_arguments.data);
        } catch (const ScvError& error) {
            ShowError(
                errorMessage(QStringLiteral("Error reading %1: ").arg(m_arguments.data), error));
            return false;
        }
        // Each column's variable, matched as every name of the program is.
        QList<int> columns;
        QStringList unknown;
        QHash<int, QString> seen;
        for (const QString& heading : table.header) {
            const int variable = m_declared.value(FoldKey(heading), -1);
            if (variable < 0) {
                unknown << QLatin1Char('"') + heading + QLatin1Char('"');
            } else if (seen.contains(variable)) {
                ShowError(QStringLiteral("The header of %1 names %2 twice (as \"%3\" and \"%4\").")
                              .arg(m_arguments.data, m_variables.at(variable).name,
                                   seen.value(variable), heading));
                return false;
            }
            seen.insert(variable, heading);
            columns << variable;
        }
        if (!unknown.isEmpty()) {
            ShowError(QStringLiteral("The header of %1 names what the form does not declare: %2.")
                          .arg(m_arguments.data, unknown.join(QStringLiteral(", "))));
            return false;
        }
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            const QStringList fields = table.rows.at(r);
            m_rows.append({QStringLiteral("Row %1").arg(r + 1), [this, fields, columns] {
                               if (fields.size() != columns.size()) {
                                   ShowError(
                                       QStringLiteral("The row has %1 %2 where the header has %3.")
                                           .arg(fields.size())
                                           .arg(fields.size() == 1 ? QStringLiteral("field")
                                                                   : QStringLiteral("fields"))
                                           .arg(columns.size()));
                                   return;
                               }
                               for (qsizetype c = 0; c < columns.size(); ++c)
                                   m_values[columns.at(c)] = ToStoredText(fields.at(c));
                           }});
        }
        return true;
    }

    bool readAnswersDir() {
        const QDir dir(m_arguments.answersDir);
        if (!QFileInfo(m_arguments.answersDir).isDir()) {
            ShowError(QStringLiteral("The folder %1 doesn't exist.").arg(m_arguments.answersDir));
            return false;
        }
        const QStringList files = dir.entryList({QStringLiteral("*.ans")}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            const QString path = dir.filePath(file);
            m_rows.append({file, [this, path] { loadAnswerFile(path); }});
        }
        return true;
    }

    // The answer file applied to the form's defaults as "&Open..." applies it, and the values
    // read back for the letter.
    void loadAnswerFile(const QString& path) {
        RunState& state = m_session.controller().State;
        Recordset& rows = *state.OnExecutionRst;
        {
            WriteBatch batch(state.RunStateDatabase);
            for (const Variable& variable : std::as_const(m_variables)) {
                rows.seek(QStringLiteral("="), variable.name);
                rows.edit();
                rows.setField(tdf::ValueField, variable.defaultValue);
                rows.update();
            }
            batch.commit();
        }
        m_session.controller().LoadAnswerFile(path);
        rows.moveFirst();
        while (!rows.eof()) {
            const int k = m_declared.value(FoldKey(rows.text(tdf::VariableField)), -1);
            if (k >= 0)
                m_values[k] = rows.text(tdf::ValueField);
            rows.moveNext();
        }
    }

    // The value of a variable for the letter being made; nothing when it is not declared.
    std::optional<QString> value(const QString& name) const {
        const int k = m_declared.value(FoldKey(name), -1);
        return k < 0 ? std::nullopt : std::optional<QString>(m_values.at(k));
    }

    void makeLetters(BatchProgress& progress) {
        const QDir out(m_arguments.outputDir);
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            const Row& row = m_rows.at(r);
            m_messages.beginRow();
            try {
                m_values.clear();
                for (const Variable& variable : std::as_const(m_variables))
                    m_values << variable.defaultValue;
                row.apply();
                std::optional<QString> name;
                if (m_messages.clean()) {
                    name = m_names->nameFor(
                        int(r + 1), [this](const QString& variable) { return value(variable); });
                    if (!name)
                        ShowError(m_names->refusal());
                }
                QByteArray letter;
                if (m_messages.clean())
                    letter = m_session.controller().Fn.LetterFile(
                        m_template, [this](const QString& variable) { return value(variable); });
                // A letter that drew a message is not written: a half-merged letter among
                // many would go unnoticed.
                if (m_messages.clean()) {
                    const QString path = out.filePath(m_names->claim(*name));
                    m_group.add(path + QStringLiteral(".rtf"), letter);
                    const QString rtf = path + QStringLiteral(".rtf");
                    m_pending.append(
                        {row.label, {rtf, LetterFormats::beside(rtf, m_arguments.format)}});
                }
            } catch (const ScvError& error) {
                ShowError(errorMessage(LetterError, error));
            }
            for (const QString& message : m_messages.endRow())
                progress.message(row.label + QStringLiteral(": ") + message);
            if (m_group.pending() >= GroupSize)
                commitLetters(progress);
            progress.step(int(r + 1));
        }
        commitLetters(progress);
        try {
            m_session.controller().CloseDatabases();
        } catch (const ScvError&) {
            // The letters are written; the private run state goes with its folder.
        }
    }

    // Puts the letters written so far in place, with one flush to disk for all of them.
    void commitLetters(BatchProgress& progress) {
        QHash<QString, ScvError> failed;
        for (const AtomicWriteGroup::Failure& failure : m_group.commit())
            failed.insert(failure.path, failure.error);
        for (const Pending& letter : std::as_const(m_pending)) {
            const auto failure = failed.constFind(letter.files.source);
            if (failure != failed.constEnd()) {
                progress.message(letter.label + QStringLiteral(": ") +
                                 errorMessage(LetterError, *failure));
                continue;
            }
            ++m_written;
            m_letters.append(letter.files);
            m_letterLabels.append(letter.label);
        }
        m_pending.clear();
    }

    // The letters converted through one LibreOffice; one entry per letter: "" when it was
    // written, otherwise why not (already reported with its row).
    QStringList convert(const QList<OfficeConverter::Letter>& letters, LetterFormat format,
                        BatchProgress& progress) {
        progress.stage(
            QStringLiteral("Converting %1 %2 to %3 with LibreOffice...")
                .arg(letters.size())
                .arg(letters.size() == 1 ? QStringLiteral("letter") : QStringLiteral("letters"))
                .arg(LetterFormats::name(format).toUpper()));
        QStringList reasons;
        try {
            reasons = m_converter->convert(letters, format, LinkPolicy::Refuse);
        } catch (const ScvError& error) {
            for (qsizetype k = 0; k < letters.size(); ++k)
                reasons << error.description();
        }
        for (qsizetype k = 0; k < letters.size(); ++k) {
            if (!reasons.at(k).isEmpty())
                progress.message(m_letterLabels.at(k) + QStringLiteral(": ") + LetterError +
                                 reasons.at(k));
        }
        return reasons;
    }

    void convertLetters(BatchProgress& progress) {
        if (m_letters.isEmpty())
            return;
        const QStringList reasons = convert(m_letters, m_arguments.format, progress);
        for (qsizetype k = 0; k < m_letters.size(); ++k) {
            if (reasons.at(k).isEmpty()) {
                ++m_converted;
                if (m_arguments.format == LetterFormat::Pdf)
                    m_pdfs << m_letters.at(k).target;
            }
        }
    }

    // Every letter made as PDF into the one file, in row order. When the letters' own format
    // is not PDF, their PDFs are made for it in a scratch folder and go with it.
    void combineLetters(BatchProgress& progress) {
        QTemporaryDir scratch(
            ScratchDirTemplate(QDir::tempPath(), QStringLiteral("scvfill-combine-letters")));
        if (m_arguments.format != LetterFormat::Pdf && !m_letters.isEmpty()) {
            if (!scratch.isValid()) {
                ShowError(errorMessage(LetterError, ScvError(ErrorNumber::PathFileAccess,
                                                             QStringLiteral("Cannot make a "
                                                                            "temporary folder"))));
                return;
            }
            QList<OfficeConverter::Letter> letters;
            for (qsizetype k = 0; k < m_letters.size(); ++k)
                letters.append({m_letters.at(k).source,
                                scratch.filePath(QString::number(k) + QStringLiteral(".pdf"))});
            const QStringList reasons = convert(letters, LetterFormat::Pdf, progress);
            for (qsizetype k = 0; k < letters.size(); ++k) {
                if (reasons.at(k).isEmpty())
                    m_pdfs << letters.at(k).target;
            }
        }
        progress.stage(
            QStringLiteral("Combining %1 PDF %2 into %3...")
                .arg(m_pdfs.size())
                .arg(m_pdfs.size() == 1 ? QStringLiteral("letter") : QStringLiteral("letters"))
                .arg(m_arguments.combined));
        try {
            m_combiner->combine(m_pdfs, m_arguments.combined, LinkPolicy::Refuse);
            m_combinedWritten = true;
            m_inCombined = m_pdfs.size();
        } catch (const ScvError& error) {
            progress.message(errorMessage(
                QStringLiteral("Error creating %1: ").arg(m_arguments.combined), error));
        }
    }

    const ProgramPaths& m_paths;
    const CommandLine::BatchArguments& m_arguments;
    RowMessages& m_messages;
    HeadlessSession m_session;
    std::optional<OfficeConverter> m_converter;
    std::optional<PdfCombiner> m_combiner;
    std::optional<LetterNames> m_names;
    QList<Variable> m_variables;
    QStringList m_values; // of the letter being made, in m_variables' order
    QString m_template;
    QHash<QString, int> m_declared; // folded name -> index in m_variables
    QList<Row> m_rows;
    // Letters written to their temporaries and not yet in place.
    struct Pending {
        QString label;
        OfficeConverter::Letter files;
    };
    static constexpr qsizetype GroupSize = 250;
    // The output folder may be shared: a link planted there under a letter's name is refused,
    // never written through.
    AtomicWriteGroup m_group{LinkPolicy::Refuse};
    QList<Pending> m_pending;
    QList<OfficeConverter::Letter> m_letters; // in place
    QStringList m_letterLabels;
    qsizetype m_written = 0;
    qsizetype m_converted = 0;
    QStringList m_pdfs; // the letters' PDFs in row order, for the combined file
    bool m_combinedWritten = false;
    qsizetype m_inCombined = 0;
};

} // namespace

int BatchGenerate::run(const ProgramPaths& paths, const QStringList& arguments) {
    CommandLine::BatchArguments parsed;
    try {
        parsed = CommandLine::parseBatch(arguments);
    } catch (const ScvError& error) {
        std::fprintf(stderr, "%s\n%s",
                     qUtf8Printable(
                         errorMessage(QStringLiteral("Error in command-line arguments: "), error)),
                     qUtf8Printable(CommandLine::usage()));
        return CouldNotRun;
    }
    RowMessages messages;
    const InteractionScope scope(&messages);
    Batch batch(paths, parsed, messages);
    return batch.run();
}

} // namespace scv::fill
