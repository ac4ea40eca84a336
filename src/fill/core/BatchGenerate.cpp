#include "fill/core/BatchGenerate.h"

#include "fill/core/BatchLedger.h"
#include "fill/core/BatchProgress.h"
#include "fill/core/CommandLine.h"
#include "fill/core/CsvReader.h"
#include "fill/core/HeadlessSession.h"
#include "fill/core/LetterNames.h"
#include "fill/core/PdfCombiner.h"
#include "fill/core/ProgramEnd.h"
#include "fill/core/QueryRowSource.h"
#include "fill/core/SpreadsheetRows.h"
#include "shared/core/AtomicFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/office/OfficeConverter.h"
#include "shared/office/OfficeSession.h"
#include "shared/seam/Interaction.h"
#include "shared/store/KeyFold.h"
#include "shared/store/WriteBatch.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/LineBreaks.h"

#include <QDir>
#include <QDirIterator>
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
        BatchProgress progress(BatchProgress::UnknownTotal);
        makeLetters(progress);
        if (converting())
            convertLetters(progress);
        if (m_combiner)
            combineLetters(progress);
        QString summary = QStringLiteral("%1 of %2 letters written").arg(m_written).arg(m_rowsRead);
        if (converting())
            summary += QStringLiteral(", %1 of them as %2").arg(m_converted).arg(formatName());
        if (m_combiner)
            summary += m_combinedWritten ? QStringLiteral("; %1 of them in %2")
                                               .arg(m_inCombined)
                                               .arg(m_arguments.combined)
                                         : QStringLiteral("; no combined PDF");
        progress.finish(summary + QLatin1Char('.'));
        const bool all = !m_sourceFailed && m_written == m_rowsRead &&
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
            if (converting() || !m_arguments.combined.isEmpty()) {
                OfficeConverter(); // throws, naming the package, when LibreOffice is missing
                m_office = std::make_unique<OfficeSession>(m_paths.cache(QString()));
            }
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
        try {
            m_ledger.emplace();
        } catch (const ScvError& error) {
            ShowError(errorMessage(LetterError, error));
            return false;
        }
        if (!openRows())
            return false;
        m_names.emplace(m_arguments.name);
        m_names->setTaker([this](const QString& key) { return m_ledger->take(key); });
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
        // One LibreOffice for the whole run, started now: its start, which costs more than
        // many letters, goes on while the letters are made.
        if (m_office)
            m_office->warmUp();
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

    // The source's rows, checked up to the first few before anything is written: a source
    // that cannot be read, a header or a column naming no variable, stops the run here.
    bool openRows() {
        if (!m_arguments.answersDir.isEmpty())
            return readAnswersDir();
        try {
            m_source = openSource();
            if (!mapColumns(m_source->header()))
                return false;
            Row row;
            while (m_ahead.size() < ReadAhead && nextTableRow(row))
                m_ahead.append(std::move(row));
        } catch (const ScvError& error) {
            ShowError(errorMessage(sourceError(), error));
            return false;
        }
        return true;
    }

    std::unique_ptr<RowSource> openSource() const {
        if (!m_arguments.db.isEmpty())
            return std::make_unique<QueryRowSource>(m_arguments.db, m_arguments.query);
        if (SpreadsheetRows::isSpreadsheet(m_arguments.data))
            return std::make_unique<SpreadsheetRows>(m_arguments.data, m_arguments.sheet);
        if (!m_arguments.sheet.isEmpty())
            throw ScvError::sheetOfCsv();
        return std::make_unique<CsvReader>(m_arguments.data);
    }

    QString sourceError() const {
        if (!m_arguments.db.isEmpty())
            return QStringLiteral("Error in the query: ");
        return QStringLiteral("Error reading %1: ")
            .arg(m_arguments.data.isEmpty() ? m_arguments.answersDir : m_arguments.data);
    }

    // Each column's variable, matched as every name of the program is.
    bool mapColumns(const QStringList& header) {
        const QString what = m_arguments.db.isEmpty()
                                 ? QStringLiteral("The header of %1").arg(m_arguments.data)
                                 : QStringLiteral("The query's result");
        QStringList unknown;
        QHash<int, QString> seen;
        for (const QString& heading : header) {
            const int variable = m_declared.value(FoldKey(heading), -1);
            if (variable < 0) {
                unknown << QLatin1Char('"') + heading + QLatin1Char('"');
            } else if (seen.contains(variable)) {
                ShowError(
                    QStringLiteral("%1 names %2 twice (as \"%3\" and \"%4\").")
                        .arg(what, m_variables.at(variable).name, seen.value(variable), heading));
                return false;
            }
            seen.insert(variable, heading);
            m_columns << variable;
        }
        if (!unknown.isEmpty()) {
            ShowError(QStringLiteral("%1 names what the form does not declare: %2.")
                          .arg(what, unknown.join(QStringLiteral(", "))));
            return false;
        }
        return true;
    }

    // The next row of the table as a letter to make; false at the end. Throws ScvError.
    bool nextTableRow(Row& row) {
        QStringList fields;
        if (!m_source->next(fields))
            return false;
        ++m_rowsRead;
        row.label = QStringLiteral("Row %1").arg(m_rowsRead);
        row.apply = [this, fields = std::move(fields)] {
            if (fields.size() != m_columns.size()) {
                ShowError(QStringLiteral("The row has %1 %2 where the header has %3.")
                              .arg(fields.size())
                              .arg(fields.size() == 1 ? QStringLiteral("field")
                                                      : QStringLiteral("fields"))
                              .arg(m_columns.size()));
                return;
            }
            for (qsizetype c = 0; c < m_columns.size(); ++c)
                m_values[m_columns.at(c)] = ToStoredText(fields.at(c));
        };
        return true;
    }

    // The next letter to make, read ahead or from the source; false when the rows are
    // through. A source that fails on the way is told, and its later rows make no letters.
    bool nextRow(Row& row, BatchProgress& progress) {
        if (m_next < m_ahead.size()) {
            row = std::move(m_ahead[m_next++]);
            return true;
        }
        m_ahead.clear();
        m_next = 0;
        try {
            return m_source ? nextTableRow(row) : nextAnswerFile(row);
        } catch (const ScvError& error) {
            m_sourceFailed = true;
            progress.message(
                errorMessage(sourceError(), error) +
                QStringLiteral(" The rows after row %1 make no letters.").arg(m_rowsRead));
            return false;
        }
    }

    // The folder's answer files, listed into the ledger, which gives them back by name.
    bool readAnswersDir() {
        if (!QFileInfo(m_arguments.answersDir).isDir()) {
            ShowError(QStringLiteral("The folder %1 doesn't exist.").arg(m_arguments.answersDir));
            return false;
        }
        try {
            QDirIterator files(m_arguments.answersDir, {QStringLiteral("*.ans")}, QDir::Files);
            while (files.hasNext())
                m_ledger->addAnswerFile(files.nextFileInfo().fileName());
        } catch (const ScvError& error) {
            ShowError(errorMessage(sourceError(), error));
            return false;
        }
        return true;
    }

    bool nextAnswerFile(Row& row) {
        const std::optional<QString> file = m_ledger->nextAnswerFile();
        if (!file)
            return false;
        const QString path = QDir(m_arguments.answersDir).filePath(*file);
        row = {*file, [this, path] { loadAnswerFile(path); }};
        ++m_rowsRead;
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
        m_session.controller().Answers.LoadAnswerFile(path);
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
        Row row;
        for (qint64 r = 0; nextRow(row, progress); ++r) {
            m_messages.beginRow();
            try {
                m_values.clear();
                for (const Variable& variable : std::as_const(m_variables))
                    m_values << variable.defaultValue;
                row.apply();
                std::optional<QString> name;
                if (m_messages.clean()) {
                    name = m_names->nameFor(
                        r + 1, [this](const QString& variable) { return value(variable); });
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
            progress.step(r + 1);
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
            if (!m_office)
                continue;
            try {
                m_ledger->addLetter({letter.label, letter.files.source, letter.files.target});
            } catch (const ScvError& error) {
                progress.message(letter.label + QStringLiteral(": ") +
                                 errorMessage(LetterError, error));
            }
        }
        m_pending.clear();
    }

    // The letters converted through the run's LibreOffice; one entry per letter: "" when it was
    // written, otherwise why not (already reported with its row).
    QStringList convert(const QList<OfficeConverter::Letter>& letters, const QStringList& labels,
                        LetterFormat format, BatchProgress& progress) {
        QStringList reasons;
        try {
            reasons = m_office->convertAll(letters, format, LinkPolicy::Refuse);
        } catch (const ScvError& error) {
            for (qsizetype k = 0; k < letters.size(); ++k)
                reasons << error.description();
        }
        for (qsizetype k = 0; k < letters.size(); ++k) {
            if (!reasons.at(k).isEmpty())
                progress.message(labels.at(k) + QStringLiteral(": ") + LetterError + reasons.at(k));
        }
        return reasons;
    }

    // Hands the letters in place to take a group at a time, in row order: the paths of a long
    // run stay on disk. A failure of the ledger is reported and ends the walk.
    void forEachGroup(BatchProgress& progress,
                      const std::function<void(const QList<BatchLedger::Letter>&)>& take) {
        try {
            const qint64 count = m_ledger->letterCount();
            for (qint64 done = 0; done < count; done += ConversionGroupSize)
                take(m_ledger->letters(done, ConversionGroupSize));
        } catch (const ScvError& error) {
            progress.message(errorMessage(LetterError, error));
        }
    }

    // Converts the letters in place to format, each as made by target (the letter's path in
    // the ledger and its number in the run); calls done with each letter converted.
    void convertAll(BatchProgress& progress, LetterFormat format,
                    const std::function<QString(const BatchLedger::Letter&, qint64)>& target,
                    const std::function<void(const QString&)>& done) {
        qint64 count = 0;
        try {
            count = m_ledger->letterCount();
        } catch (const ScvError& error) {
            progress.message(errorMessage(LetterError, error));
            return;
        }
        if (count == 0)
            return;
        progress.stage(QStringLiteral("Converting %1 %2 to %3 with LibreOffice...")
                           .arg(count)
                           .arg(count == 1 ? QStringLiteral("letter") : QStringLiteral("letters"))
                           .arg(LetterFormats::name(format).toUpper()));
        qint64 number = 0;
        forEachGroup(progress, [&](const QList<BatchLedger::Letter>& group) {
            QList<OfficeConverter::Letter> letters;
            QStringList labels;
            for (const BatchLedger::Letter& letter : group) {
                letters.append({letter.rtf, target(letter, number++)});
                labels << letter.label;
            }
            const QStringList reasons = convert(letters, labels, format, progress);
            for (qsizetype k = 0; k < letters.size(); ++k) {
                if (reasons.at(k).isEmpty())
                    done(letters.at(k).target);
            }
        });
    }

    void convertLetters(BatchProgress& progress) {
        convertAll(
            progress, m_arguments.format,
            [](const BatchLedger::Letter& letter, qint64) { return letter.target; },
            [this](const QString& target) {
                ++m_converted;
                if (m_combiner && m_arguments.format == LetterFormat::Pdf)
                    m_pdfs << target;
            });
    }

    // Every letter made as PDF into the one file, in row order. When the letters' own format
    // is not PDF, their PDFs are made for it in a scratch folder and go with it.
    void combineLetters(BatchProgress& progress) {
        QTemporaryDir scratch(
            ScratchDirTemplate(QDir::tempPath(), QStringLiteral("scvfill-combine-letters")));
        if (m_arguments.format != LetterFormat::Pdf) {
            if (!scratch.isValid()) {
                ShowError(errorMessage(LetterError,
                                       ScvError::cannotMakeTemporary(QStringLiteral("folder"))));
                return;
            }
            convertAll(
                progress, LetterFormat::Pdf,
                [&scratch](const BatchLedger::Letter&, qint64 number) {
                    return scratch.filePath(QString::number(number) + QStringLiteral(".pdf"));
                },
                [this](const QString& target) { m_pdfs << target; });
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
    std::unique_ptr<OfficeSession> m_office;
    std::optional<PdfCombiner> m_combiner;
    std::optional<LetterNames> m_names;
    QList<Variable> m_variables;
    QStringList m_values; // of the letter being made, in m_variables' order
    QString m_template;
    QHash<QString, int> m_declared; // folded name -> index in m_variables
    // The rows: from a table source (its columns' variables) or a folder of answer files.
    std::unique_ptr<RowSource> m_source;
    QList<int> m_columns;
    // Rows read before anything is written, so that an error at the start stops the run.
    static constexpr qsizetype ReadAhead = 64;
    QList<Row> m_ahead;
    qsizetype m_next = 0; // in m_ahead
    qint64 m_rowsRead = 0;
    bool m_sourceFailed = false;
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
    // Letters in place, converted this many to a LibreOffice run.
    static constexpr int ConversionGroupSize = 1000;
    std::optional<BatchLedger> m_ledger;
    qsizetype m_written = 0;
    qsizetype m_converted = 0;
    // The letters' PDFs in row order, only for the combined file, which needs them all at once.
    QStringList m_pdfs;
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
