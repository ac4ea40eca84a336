#pragma once

#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QPdfDocument;
class QPdfView;
class QSpinBox;
class QToolBar;

namespace scv {

class LetterPreview;

// A window that shows a PDF as it prints, page under page: Refresh (F5), page navigation,
// zoom, and a status line that tells whether a new preview is being made or why it could not
// be. It knows nothing of where the PDF comes from; follow() ties it to a LetterPreview.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(const QString& title, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Refresh asks preview for a new PDF; its answers are shown here.
    void follow(LetterPreview& preview);

    // The PDF at path replaces what is shown; the page and the zoom stay where they were.
    void showPdf(const QString& path);
    // A new preview is being made: the status says so and the pages show the busy cursor.
    void setBusy(bool busy);
    void showFailure(const QString& message);

    QPdfDocument* document() const { return m_document; }
    QPdfView* view() const { return m_view; }
    // The page on show, 0-based.
    int currentPage() const;
    void goToPage(int page);
    QString statusText() const;

signals:
    void refreshRequested();

private:
    void makeTools();
    // An action of the toolbar, with its key in the window and its tooltip.
    void addTool(const char* name, const QString& caption, const QKeySequence& key,
                 const std::function<void()>& handler);
    void zoomBy(double factor);
    void pagesChanged();

    QPdfDocument* m_document;
    QPdfView* m_view;
    QSpinBox* m_page;
    QLabel* m_status;
    QToolBar* m_tools;
};

} // namespace scv
