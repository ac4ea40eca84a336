#pragma once

#include "shared/core/AtomicFile.h"
#include "shared/office/LetterFormat.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QLockFile;
class QTemporaryDir;

namespace scv {

class CancelFlag;
class OfficeConversion;

// Letters as PDF, DOCX or ODT through LibreOffice without a window: every letter of a run goes
// through one process (its start costs more than a letter), which runs on a profile of its own
// so that it neither hands the work to nor waits for a LibreOffice the user has open.
class OfficeConverter {
public:
    // The program that shows a PDF on this system.
    static inline const QString Viewer = QStringLiteral("xdg-open");
    static inline const QString OfficePackage = QStringLiteral("libreoffice-writer-nogui");
    // Seconds LibreOffice may go without converting a letter before it is stopped, instead of
    // the default idle limit; for runs that know their letters are slow or tests of the limit.
    static inline const char* const IdleLimitVariable = "SCVFILL_PDF_IDLE_SECONDS";

    struct Letter {
        QString source; // an RTF letter, or a template to convert to RTF
        QString target; // where the converted letter goes
    };

    // What a run makes of its inputs when it is not a letter format: LibreOffice's --convert-to
    // argument, the extension LibreOffice tells an input's kind by (with its dot), what it appends
    // to an input's base name for the output, the output's name in messages, and whether an
    // output is whole.
    struct Export {
        QString convertTo;
        QString inputSuffix;
        QString outputSuffix;
        QString name;
        std::function<bool(const QString& path)> whole;
    };
    // The export of a letter format: the RTF letter (or Word or OpenDocument template) as it.
    static Export exportOf(LetterFormat format);

    // Finds soffice on the PATH; throws ScvError (53) naming the package when it is missing.
    // LibreOffice runs on the profile in profileDir, kept between runs (a new profile costs
    // seconds at every start), unless another run holds it: then, as without profileDir, on a
    // new one in the run's scratch folder.
    explicit OfficeConverter(const QString& profileDir = QString());
    QString program() const { return m_program; }

    // Converts the letters to format and writes each atomically at its place, waiting for the
    // end, or until cancel is requested. Returns one entry per letter: "" when it was written,
    // otherwise why not.
    QStringList convert(const QList<Letter>& letters, LetterFormat format = LetterFormat::Pdf,
                        LinkPolicy links = LinkPolicy::Follow,
                        const CancelFlag* cancel = nullptr) const;
    // The same without waiting: the conversion runs on under the caller's event loop and
    // signals its end. Throws ScvError when its scratch folder cannot be made.
    std::unique_ptr<OfficeConversion> start(const QList<Letter>& letters,
                                            LetterFormat format = LetterFormat::Pdf,
                                            LinkPolicy links = LinkPolicy::Follow) const;
    // A run to another kind of file, for instance a spreadsheet's sheet as CSV.
    std::unique_ptr<OfficeConversion> start(const QList<Letter>& inputs, const Export& format,
                                            LinkPolicy links) const;
    // The folder of the user's kept profile below the user's cache folder.
    static QString profileBelow(const QString& cacheDir);

    // How long LibreOffice may go without converting a letter: two minutes (a cold start with
    // a new profile takes a good part of that), or what IdleLimitVariable says.
    static int idleLimitMs();

private:
    QString m_program;
    QString m_profileDir;
};

// One run of LibreOffice over a list of letters. It runs in a session of its own, so that
// stopping it ends every process it started, not only the first. It is stopped when no letter
// has been converted for idleLimitMs(): a run of many letters is bounded by its progress, not
// by its length. A letter counts as converted only when LibreOffice ended normally and its PDF
// is whole.
class OfficeConversion : public QObject {
    Q_OBJECT
public:
    OfficeConversion(const QString& program, const QString& profileDir,
                     const QList<OfficeConverter::Letter>& letters,
                     const OfficeConverter::Export& format, LinkPolicy links);
    // Ends a run still going, every process of it.
    ~OfficeConversion() override;

    bool running() const { return m_state != State::Done; }
    // Ends a run still going at the user's request, every process of it; finished() follows.
    void cancel();
    bool cancelled() const { return m_cancelled; }
    // Blocks until the run has ended (for the programs without a window, or on a thread of a
    // window's long work); a request on cancel cancels it.
    void wait(const CancelFlag* cancel = nullptr);
    // One entry per letter once the run has ended: "" when its PDF was written, else why not.
    QStringList reasons() const { return m_reasons; }
    // Whether LibreOffice ended normally without writing the output of input k at all.
    bool outputMissing(qsizetype k) const { return m_missing.value(k); }

signals:
    void finished();

private:
    enum class State { Running, Terminating, Done };

    void launch(const QString& program, const QString& profileDir, const QStringList& inputs);
    // The kept profile when no other run holds it, else "" for a new one.
    QString takeProfile(const QString& profileDir);
    void tick();
    qsizetype convertedCount() const;
    void stop();
    void terminate(const QString& reason);
    // SIGTERM, or SIGKILL when force, to every process of the run.
    void signalGroup(bool force);
    void officeFinished();
    void complete();

    QList<OfficeConverter::Letter> m_letters;
    OfficeConverter::Export m_format;
    LinkPolicy m_links;
    QList<bool> m_missing;
    std::unique_ptr<QLockFile> m_profileLock;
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

} // namespace scv
