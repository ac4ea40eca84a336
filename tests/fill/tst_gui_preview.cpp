// File > "Pre&view" with the real LibreOffice: the letter of the answers so far, as it prints.
#include "BatchTestSupport.h"
#include "FileSizeLimit.h"
#include "tst_gui_support.h"

#include "shared/office/LetterPreview.h"
#include "shared/widgets/PreviewWindow.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfView>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>

using namespace scv;
using namespace scv::fill;

namespace {

// LibreOffice's first run on a new profile takes long on a busy machine.
constexpr int ConversionTimeout = 180000;

// Joins the text of every page, each followed by a newline; an empty document gives an empty
// string. The const_cast is there because getAllText is not a const member of QPdfDocument.
QString allText(const QPdfDocument& document) {
    QString text;
    for (int page = 0; page < document.pageCount(); ++page)
        text += const_cast<QPdfDocument&>(document).getAllText(page).text() + QLatin1Char('\n');
    return text;
}

// Puts text into the answer of the memo step k, as typed.
void answer(GuiWindow& w, int k, const QString& text) {
    // Jumping to step k first makes the memo show that step's answer. selectAll then makes the
    // typed text replace the old answer instead of adding to it, so answering Miller and then
    // Okonkwo leaves only Okonkwo.
    w.form->controller().cbxJumplist_Click(k);
    auto* memo = w.get<QPlainTextEdit>("Memo_tbxData");
    memo->selectAll();
    QTest::keyClicks(memo, text);
}

} // namespace

class TestGuiPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void previewShowsTheLettersPages();
    void refreshShowsTheNewAnswer();
    void newerRequestReplacesOlder();
    void missingLibreOfficeIsAMessage();
    void failedWriteKeepsTheLastLetter();
    void pagesAndZoom();

private:
    // Triggers the preview menu item and returns the PreviewForm window, or null if none is open.
    PreviewWindow* openPreview(GuiWindow& w);
    // Waits up to ConversionTimeout for the status to stop starting with "Making". A failure
    // message also ends the wait, but then there are no pages, so the result is false.
    static bool waitForPages(PreviewWindow* preview);

    // One LibreOffice profile for the whole run, outside the user's own cache.
    QTemporaryDir m_cache;
};

void TestGuiPreview::initTestCase() {
    // Each test needs soffice on PATH, so without it the whole run is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QVERIFY(m_cache.isValid());
    // Set before any test runs, so every conversion in the run uses the profile in m_cache, which
    // lives as long as the test object.
    qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
}

PreviewWindow* TestGuiPreview::openPreview(GuiWindow& w) {
    w.trigger(QStringLiteral("mnuFileItemPreview"));
    return w.window<PreviewWindow>(QStringLiteral("PreviewForm"));
}

bool TestGuiPreview::waitForPages(PreviewWindow* preview) {
    return QTest::qWaitFor([&] { return !preview->statusText().startsWith("Making"); },
                           ConversionTimeout) &&
           preview->document()->pageCount() > 0;
}

void TestGuiPreview::previewShowsTheLettersPages() {
    GuiWindow w;
    QVERIFY(w.start());
    answer(w, 2, QStringLiteral("Miller"));
    PreviewWindow* preview = openPreview(w);
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Preview - Scrivana Wizard"));
    // Busy while LibreOffice converts, and the pages only show the busy cursor.
    QCOMPARE(preview->statusText(), QStringLiteral("Making the preview..."));
    QCOMPARE(preview->view()->viewport()->cursor().shape(), Qt::BusyCursor);
    // Only once the pages have arrived does the busy cursor go back to the arrow.
    QVERIFY(waitForPages(preview));
    QCOMPARE(preview->view()->viewport()->cursor().shape(), Qt::ArrowCursor);
    const QString text = allText(*preview->document());
    // The letter merged as Generate merges it: the answer, the defaults, the keywords.
    for (const char* expected : {"Harbourside Office Supplies", "Ms. Miller", "Re: Your enquiry",
                                 "January 15, 2027", "Ann Smith", "Yours sincerely"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    // The page box's suffix carries the page count; for a two-page letter it reads " of 2".
    QCOMPARE(preview->findChild<QSpinBox*>("spnPage")->suffix(),
             QStringLiteral(" of %1").arg(preview->document()->pageCount()));
    // The user's letter is not the preview's.
    QVERIFY(!QFile::exists(w.dir.filePath("temp.rtf")));
    QVERIFY(w.ui.boxes.isEmpty());
}

void TestGuiPreview::refreshShowsTheNewAnswer() {
    GuiWindow w;
    QVERIFY(w.start());
    answer(w, 2, QStringLiteral("Miller"));
    PreviewWindow* preview = openPreview(w);
    QVERIFY(waitForPages(preview));
    QVERIFY(allText(*preview->document()).contains("Miller"));

    answer(w, 2, QStringLiteral("Okonkwo"));
    // Refresh starts a new conversion straight away, so the status is "Making" again before the
    // wait.
    preview->findChild<QAction*>("actRefresh")->trigger();
    QCOMPARE(preview->statusText(), QStringLiteral("Making the preview..."));
    QVERIFY(waitForPages(preview));
    const QString text = allText(*preview->document());
    QVERIFY(text.contains("Okonkwo"));
    // The old answer was replaced, not added to, so Miller must be gone.
    QVERIFY(!text.contains("Miller"));
    // The answer box still writes into its own variable after the merge.
    QCOMPARE(w.shownValue(), QStringLiteral("Okonkwo"));
}

void TestGuiPreview::newerRequestReplacesOlder() {
    GuiWindow w;
    QVERIFY(w.start());
    // The spies are attached before any request, so every emission from all three requests is
    // counted.
    LetterPreview& core = w.form->controller().Preview();
    QSignalSpy ready(&core, &LetterPreview::ready);
    QSignalSpy failed(&core, &LetterPreview::failed);
    QSignalSpy busy(&core, &LetterPreview::busyChanged);
    answer(w, 2, QStringLiteral("Firstname"));
    PreviewWindow* preview = openPreview(w);
    answer(w, 2, QStringLiteral("Secondname"));
    // Three requests are made in a row: opening the window, this direct call and Refresh. Only the
    // newest one may give pages.
    core.request();
    answer(w, 2, QStringLiteral("Thirdname"));
    preview->findChild<QAction*>("actRefresh")->trigger();
    QVERIFY(core.busy());
    QVERIFY(waitForPages(preview));
    // Three requests, one answer, for the newest; busy went on and off once.
    QCOMPARE(ready.size(), 1);
    QCOMPARE(failed.size(), 0);
    // Two busy signals, on and then off, show that the three overlapping requests counted as one
    // busy spell.
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.at(0).at(0).toBool(), true);
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    const QString text = allText(*preview->document());
    QVERIFY(text.contains("Thirdname"));
    QVERIFY(!text.contains("Firstname"));
    QVERIFY(!text.contains("Secondname"));
    // Nothing of the older requests comes late.
    QTest::qWait(1000);
    QCOMPARE(ready.size(), 1);
    QCOMPARE(failed.size(), 0);
}

void TestGuiPreview::missingLibreOfficeIsAMessage() {
    GuiWindow w;
    QVERIFY(w.start());
    const QByteArray path = qgetenv("PATH");
    // PATH is emptied only while the window opens and is put back right after. The message is
    // checked with no waiting, so the failure is already reported when openPreview returns.
    qputenv("PATH", MakeEmptyPath(w.dir).toLocal8Bit());
    PreviewWindow* preview = openPreview(w);
    qputenv("PATH", path);
    QVERIFY(preview);
    QVERIFY2(preview->statusText().startsWith(
                 "The preview could not be made: LibreOffice is needed for PDF"),
             qPrintable(preview->statusText()));
    QVERIFY(preview->statusText().contains("libreoffice-writer-nogui"));
    QVERIFY(!w.form->controller().Preview().busy());
    QCOMPARE(preview->view()->viewport()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(preview->document()->pageCount(), 0);
    QVERIFY(w.ui.boxes.isEmpty());
}

void TestGuiPreview::failedWriteKeepsTheLastLetter() {
    GuiWindow w;
    QVERIFY(w.start());
    answer(w, 2, QStringLiteral("Miller"));
    PreviewWindow* preview = openPreview(w);
    QVERIFY(waitForPages(preview));
    // The letter that is converted lies in the same folder as the preview's PDF.
    const QString letter =
        QFileInfo(w.form->controller().Preview().pdfPath()).dir().filePath("letter.rtf");
    QFile file(letter);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    QVERIFY(old.contains("Miller"));

    answer(w, 2, QStringLiteral("Okonkwo"));
    {
        // The refresh runs only while limit, built with half the old letter's size, is alive; for
        // a 4000-byte letter that is 2000 bytes. The block ends the limit before the checks.
        const FileSizeLimit limit(old.size() / 2);
        preview->findChild<QAction*>("actRefresh")->trigger();
    }
    QVERIFY2(preview->statusText().startsWith("The preview could not be made: "),
             qPrintable(preview->statusText()));
    QVERIFY(!w.form->controller().Preview().busy());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The failed write left the previous letter byte for byte as it was.
    QCOMPARE(file.readAll(), old);
    // The pages of the last preview stay on show.
    QVERIFY(allText(*preview->document()).contains("Miller"));
}

// A new page is started only between pages, so the file has exactly three. The writer and the
// painter end with the block, which finishes the file before showPdf reads it.
void TestGuiPreview::pagesAndZoom() {
    TestDir dir;
    const QString path = dir.filePath("three.pdf");
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                writer.newPage();
            painter.drawText(QPointF(100, 100), QStringLiteral("Page number %1").arg(page));
        }
    }
    PreviewWindow window(QStringLiteral("Pages"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showPdf(path);
    QCOMPARE(window.document()->pageCount(), 3);
    QCOMPARE(window.statusText(), QStringLiteral("3 pages."));
    auto* page = window.findChild<QSpinBox*>("spnPage");
    QCOMPARE(page->suffix(), QStringLiteral(" of 3"));
    QCOMPARE(page->value(), 1);
    const auto trigger = [&](const char* name) { window.findChild<QAction*>(name)->trigger(); };
    trigger("actNextPage");
    // currentPage counts from zero and the page box from one, so the second page is 1 here and 2
    // in the box.
    QCOMPARE(window.currentPage(), 1);
    QCOMPARE(page->value(), 2);
    trigger("actNextPage");
    trigger("actNextPage"); // stays on the last page
    QCOMPARE(window.currentPage(), 2);
    trigger("actPreviousPage");
    QCOMPARE(window.currentPage(), 1);
    // Setting the box back to 1 moves the view to page 0.
    page->setValue(1);
    QCOMPARE(window.currentPage(), 0);

    // Zoom from the fitted width, in steps, and back to a fitted page.
    QCOMPARE(window.view()->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    // Any zoom step leaves the fitted width for a custom factor.
    trigger("actZoomIn");
    QCOMPARE(window.view()->zoomMode(), QPdfView::ZoomMode::Custom);
    const qreal zoomed = window.view()->zoomFactor();
    trigger("actZoomOut");
    QVERIFY(window.view()->zoomFactor() < zoomed);
    trigger("actFitPage");
    QCOMPARE(window.view()->zoomMode(), QPdfView::ZoomMode::FitInView);

    // A file that is no PDF: said so.
    dir.write("broken.pdf", "not a PDF");
    window.showPdf(dir.filePath("broken.pdf"));
    // A file that is not a PDF gives a message in the status and no error box.
    QVERIFY(window.statusText().contains("could not be read"));
}

QTEST_MAIN(TestGuiPreview)
#include "tst_gui_preview.moc"
