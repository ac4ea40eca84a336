#pragma once

#include "shared/core/AtomicFile.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QTemporaryDir;

namespace scv::fill {

class PdfConversion;

// Letters as PDF through LibreOffice without a window: every letter of a run goes through
// one process (its start costs more than a letter), which runs on a profile of its own so
// that it neither hands the work to nor waits for a LibreOffice the user has open.
class PdfConverter {
public:
    // The program that shows a PDF on this system.
    static inline const QString Viewer = QStringLiteral("xdg-open");
    static inline const QString OfficePackage = QStringLiteral("libreoffice-writer-nogui");
    // Seconds LibreOffice may go without converting a letter before it is stopped, instead of
    // the default idle limit; for runs that know their letters are slow or tests of the limit.
    static inline const char* const IdleLimitVariable = "SCVFILL_PDF_IDLE_SECONDS";

    struct Letter {
        QString rtf;
        QString pdf;
    };

    // What a run makes of its inputs, PDF of RTF unless told otherwise: the name under which
    // LibreOffice gets an input, its --convert-to argument, what it appends to an input's
    // base name for the output, and whether an output is whole.
    struct Format {
        QString inputSuffix = QStringLiteral(".rtf");
        QString convertTo = QStringLiteral("pdf");
        QString outputSuffix = QStringLiteral(".pdf");
        QString name = QStringLiteral("PDF");
        std::function<bool(const QString& path)> whole;
    };

    // Finds soffice on the PATH; throws ScvError (53) naming the package when it is missing.
    PdfConverter();
    QString program() const { return m_program; }

    // Converts the letters and writes each PDF atomically at its place, waiting for the end.
    // Returns one entry per letter: "" when its PDF was written, otherwise why not.
    QStringList convert(const QList<Letter>& letters, LinkPolicy links = LinkPolicy::Follow) const;
    // The same without waiting: the conversion runs on under the caller's event loop and
    // signals its end. Throws ScvError when its scratch folder cannot be made.
    std::unique_ptr<PdfConversion> start(const QList<Letter>& letters,
                                         LinkPolicy links = LinkPolicy::Follow) const;
    // A run to another format: each input (Letter::rtf, of any kind LibreOffice reads) is
    // converted to its Letter::pdf.
    std::unique_ptr<PdfConversion> start(const QList<Letter>& inputs, const Format& format,
                                         LinkPolicy links) const;

    // How long LibreOffice may go without converting a letter: two minutes (a cold start with
    // a new profile takes a good part of that), or what IdleLimitVariable says.
    static int idleLimitMs();

private:
    QString m_program;
};

// One run of LibreOffice over a list of letters (or other inputs, to a Format). It runs in a
// session of its own, so that stopping it ends every process it started, not only the first. It is
// stopped when no letter has been converted for idleLimitMs(): a run of many letters is bounded by
// its progress, not by its length. A letter counts as converted only when LibreOffice ended
// normally and its PDF is whole.
class PdfConversion : public QObject {
    Q_OBJECT
public:
    PdfConversion(const QString& program, const QList<PdfConverter::Letter>& letters,
                  LinkPolicy links, const PdfConverter::Format& format = {});
    // Ends a run still going, every process of it.
    ~PdfConversion() override;

    bool running() const { return m_state != State::Done; }
    // Ends a run still going at the user's request, every process of it; finished() follows.
    void cancel();
    bool cancelled() const { return m_cancelled; }
    // Blocks until the run has ended (for the programs without a window).
    void wait();
    // One entry per letter once the run has ended: "" when its PDF was written, else why not.
    QStringList reasons() const { return m_reasons; }
    // Whether LibreOffice ended normally without writing the output of input k at all.
    bool outputMissing(qsizetype k) const { return m_missing.value(k); }

signals:
    void finished();

private:
    enum class State { Running, Terminating, Done };

    void launch(const QString& program, const QStringList& inputs);
    void tick();
    qsizetype convertedCount() const;
    void stop();
    void terminate(const QString& reason);
    // SIGTERM, or SIGKILL when force, to every process of the run.
    void signalGroup(bool force);
    void officeFinished();
    void complete();

    QList<PdfConverter::Letter> m_letters;
    LinkPolicy m_links;
    PdfConverter::Format m_format;
    QList<bool> m_missing;
    std::unique_ptr<QTemporaryDir> m_scratch;
    QStringList m_outputs;
    QStringList m_reasons;
    QString m_runFailure;
    QByteArray m_output; // the end of what LibreOffice wrote
    QProcess m_office;
    qint64 m_group = 0;
    QTimer m_ticker;
    QElapsedTimer m_sinceProgress;
    QElapsedTimer m_sinceTerminate;
    qsizetype m_converted = 0;
    int m_idleLimitMs = 0;
    State m_state = State::Running;
    bool m_cancelled = false;
};

} // namespace scv::fill
