/*
 * A top-level window that shows a PDF in a multi-page view, with a toolbar of refresh, page and
 * zoom actions and a word-wrapped status line. The view's page navigator and the page spin box
 * follow each other, each update blocking the other's signal. pagesChanged resets the spin box
 * range and the navigation actions whenever the page count changes. showPdf reloads the document
 * while keeping the page and the zoom; setBusy and showFailure report progress in the status line;
 * follow connects all of it to a LetterPreview.
 */
#include "shared/widgets/PreviewWindow.h"

#include "shared/office/LetterPreview.h"

#include <QAction>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace scv {

namespace {
// Each zoom step multiplies or divides by 1.25: a factor of 1.0 becomes 1.25 when zooming in, or
// 0.8 when zooming out.
constexpr double ZoomStep = 1.25;
constexpr double MinimumZoom = 0.25;
constexpr double MaximumZoom = 4.0;
const QString MakingText = QStringLiteral("Making the preview...");
} // namespace

PreviewWindow::PreviewWindow(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(new QPdfDocument(this)), m_view(new QPdfView(this)),
      m_page(new QSpinBox(this)), m_status(new QLabel(this)), m_tools(new QToolBar(this)) {
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(title);
    makeTools();

    m_view->setObjectName(QStringLiteral("pdfView"));
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setPageSpacing(12);
    // The page the view scrolls to is the page the spin box shows.
    connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            [this](int page) {
                const QSignalBlocker blocker(m_page);
                // The navigator counts pages from 0 and the spin box from 1; blocking the box's
                // signals keeps this setValue from calling goToPage again.
                m_page->setValue(page + 1);
            });
    connect(m_document, &QPdfDocument::pageCountChanged, this, &PreviewWindow::pagesChanged);

    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setContentsMargins(6, 0, 6, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(m_tools);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_status);
    // This runs once here for the empty document, which has sent no change: the spin box shows 0
    // of 0 and is disabled, along with both page actions.
    pagesChanged();
    // Every tool on show, none folded into the toolbar's overflow menu.
    setMinimumWidth(m_tools->sizeHint().width());
    resize(std::max(640, minimumWidth()), 800);
}

void PreviewWindow::makeTools() {
    m_tools->setObjectName(QStringLiteral("tlbPreview"));
    addTool("actRefresh", QStringLiteral("&Refresh"), QKeySequence(Qt::Key_F5),
            [this] { emit refreshRequested(); });
    m_tools->addSeparator();
    addTool("actPreviousPage", QStringLiteral("&Previous Page"),
            QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { goToPage(currentPage() - 1); });
    m_page->setObjectName(QStringLiteral("spnPage"));
    m_page->setPrefix(QStringLiteral("Page "));
    // Without keyboard tracking, typing 12 jumps once to page 12 when the user presses Enter or
    // leaves the box, rather than to page 1 on the way.
    m_page->setKeyboardTracking(false);
    connect(m_page, &QSpinBox::valueChanged, this, [this](int page) { goToPage(page - 1); });
    m_tools->addWidget(m_page);
    addTool("actNextPage", QStringLiteral("&Next Page"), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
            [this] { goToPage(currentPage() + 1); });
    m_tools->addSeparator();
    addTool("actZoomOut", QStringLiteral("Zoom &Out"), QKeySequence::ZoomOut,
            [this] { zoomBy(1 / ZoomStep); });
    addTool("actZoomIn", QStringLiteral("Zoom &In"), QKeySequence::ZoomIn,
            [this] { zoomBy(ZoomStep); });
    addTool("actFitWidth", QStringLiteral("Fit &Width"), QKeySequence(Qt::CTRL | Qt::Key_2),
            [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
    addTool("actFitPage", QStringLiteral("Whole P&age"), QKeySequence(Qt::CTRL | Qt::Key_1),
            [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitInView); });
}

PreviewWindow::~PreviewWindow() {
    // The document closes as a child, after this window is gone: it must not call back.
    m_document->disconnect(this);
    m_view->setDocument(nullptr);
}

void PreviewWindow::addTool(const char* name, const QString& caption, const QKeySequence& key,
                            const std::function<void()>& handler) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    QString tip = caption;
    tip.remove(QLatin1Char('&'));
    // The tooltip is the caption without its accelerator sign, followed by the key in the
    // platform's notation, as in Refresh (F5).
    action->setToolTip(tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                       QLatin1Char(')'));
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
    m_tools->addAction(action);
}

void PreviewWindow::follow(LetterPreview& preview) {
    connect(this, &PreviewWindow::refreshRequested, &preview, &LetterPreview::request);
    connect(&preview, &LetterPreview::busyChanged, this, &PreviewWindow::setBusy);
    connect(&preview, &LetterPreview::ready, this, &PreviewWindow::showPdf);
    connect(&preview, &LetterPreview::failed, this, &PreviewWindow::showFailure);
}

void PreviewWindow::showPdf(const QString& path) {
    // The page is read before the old document closes, and goToPage then clamps it to the new
    // count: index 4 in a three-page PDF becomes index 2.
    const int page = currentPage();
    m_document->close();
    if (m_document->load(path) != QPdfDocument::Error::None) {
        showFailure(QStringLiteral("The preview %1 could not be read.").arg(path));
        return;
    }
    const int pages = m_document->pageCount();
    m_status->setText(pages == 1 ? QStringLiteral("1 page.")
                                 : QStringLiteral("%1 pages.").arg(pages));
    // goToPage jumps with the view's present zoom factor, so the zoom stays as it was.
    goToPage(page);
}

void PreviewWindow::setBusy(bool busy) {
    // Only the pages wait: the window, and the one behind it, go on taking input.
    if (busy) {
        m_view->viewport()->setCursor(Qt::BusyCursor);
        m_status->setText(MakingText);
    } else {
        m_view->viewport()->unsetCursor();
        // Only the text this method set is cleared, so a failure or a page count shown meanwhile
        // stays.
        if (m_status->text() == MakingText)
            m_status->clear();
    }
}

void PreviewWindow::showFailure(const QString& message) {
    m_status->setText(message);
}

int PreviewWindow::currentPage() const {
    return m_view->pageNavigator()->currentPage();
}

void PreviewWindow::goToPage(int page) {
    const int count = m_document->pageCount();
    // With no pages there is nothing to show, and the range for clamping would be empty.
    if (count == 0)
        return;
    page = std::clamp(page, 0, count - 1);
    // The empty location is the page's top-left corner, and passing the current zoom factor leaves
    // the zoom unchanged.
    m_view->pageNavigator()->jump(page, {}, m_view->zoomFactor());
    const QSignalBlocker blocker(m_page);
    m_page->setValue(page + 1);
}

QString PreviewWindow::statusText() const {
    return m_status->text();
}

void PreviewWindow::zoomBy(double factor) {
    double zoom = m_view->zoomFactor();
    if (m_view->zoomMode() != QPdfView::ZoomMode::Custom && m_document->pageCount() > 0) {
        // A fitted page has no stored factor: start from the one that fits it now.
        const double pageWidth =
            m_document->pagePointSize(currentPage()).width() * logicalDpiX() / 72.0;
        if (pageWidth > 0)
            zoom = m_view->viewport()->width() / pageWidth;
    }
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    // The result stays between a quarter of the page's size at factor 1.0 and four times that
    // size.
    m_view->setZoomFactor(std::clamp(zoom * factor, MinimumZoom, MaximumZoom));
}

void PreviewWindow::pagesChanged() {
    const int count = m_document->pageCount();
    const QSignalBlocker blocker(m_page);
    // With pages the range runs from 1 to the count; with none it is 0 to 0, so the box can show 0
    // of 0.
    m_page->setRange(count > 0 ? 1 : 0, count);
    m_page->setSuffix(QStringLiteral(" of %1").arg(count));
    // A single page leaves nothing to move between, so the box and both page actions are turned
    // off.
    m_page->setEnabled(count > 1);
    for (const char* name : {"actPreviousPage", "actNextPage"})
        findChild<QAction*>(QLatin1String(name))->setEnabled(count > 1);
}

} // namespace scv
