#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace scv {

class OfficeSession;

// The requests behind a preview window: the letter merged into a scratch RTF of the user's
// own, converted to a scratch PDF through the session's LibreOffice. A newer request drops
// one still running, so the window always ends on the letter as it was last asked for.
class LetterPreview : public QObject {
    Q_OBJECT
public:
    // Writes the merged letter as RTF to the path given; throws ScvError.
    using WriteLetter = std::function<void(const QString& rtfPath)>;

    // cacheDir: the user's cache folder, below which the scratch folder is made.
    LetterPreview(OfficeSession& office, const QString& cacheDir, WriteLetter write,
                  QObject* parent = nullptr);
    ~LetterPreview() override;

    // Merges now and starts the conversion, dropping one that runs. The answer comes as
    // ready() or failed(); a failure to merge or a missing LibreOffice is answered at once.
    void request();
    bool busy() const { return m_busy; }
    // The PDF ready() names; "" when no scratch folder could be made.
    QString pdfPath() const;

    // The text of a failure: what the window shows.
    static QString failureText(const QString& reason);

signals:
    void busyChanged(bool busy);
    void ready(const QString& pdfPath);
    void failed(const QString& message);

private:
    // Writes the letter and asks for its PDF: the request's id, or 0 and why not.
    quint64 start(QString& failure);
    void converted(quint64 id, const QString& failure);

    OfficeSession& m_office;
    WriteLetter m_write;
    QTemporaryDir m_scratch;
    quint64 m_pending = 0; // the request running, 0 for none
    bool m_busy = false;   // as last told by busyChanged
};

} // namespace scv
