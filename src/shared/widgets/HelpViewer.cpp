/*
 * A non-modal help window: a text browser showing a local HTML page, a search row above it and a
 * status line below. showPage loads the file or, when it is missing, an escaped message naming it.
 * startSearch fills the search field and runs findNext, which searches forward from the browser's
 * cursor and wraps to the top once.
 */
#include "shared/widgets/HelpViewer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace scv {

HelpViewer::HelpViewer(QWidget* parent)
    : QDialog(parent), m_browser(new QTextBrowser(this)), m_search(new QLineEdit(this)),
      m_status(new QLabel(this)) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(tr("Help"));
    setModal(false);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    // External links are not handed to the desktop's handlers.
    m_browser->setOpenExternalLinks(false);
    m_search->setObjectName(QStringLiteral("helpSearch"));
    m_search->setPlaceholderText(tr("Search for a word"));
    auto* find = new QPushButton(tr("&Find"), this);
    auto* close = new QPushButton(tr("&Close"), this);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(find);
    searchRow->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_browser, 1);
    layout->addWidget(m_status);

    connect(find, &QPushButton::clicked, this, &HelpViewer::findNext);
    connect(m_search, &QLineEdit::returnPressed, this, &HelpViewer::findNext);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(640, 520);
}

void HelpViewer::showPage(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_browser->setHtml(
            QStringLiteral("<h3>%1</h3><p>%2</p>")
                .arg(tr("Help is not available"),
                     tr("The help file %1 could not be found.").arg(path.toHtmlEscaped())));
        m_status->clear();
        return;
    }
    m_browser->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? tr("Help") : title);
    m_status->clear();
}

void HelpViewer::startSearch(const QString& keyword) {
    m_search->setText(keyword);
    m_search->setFocus();
    m_search->selectAll();
    // An empty keyword only prepares the field for typing.
    if (!keyword.isEmpty())
        findNext();
}

void HelpViewer::findNext() {
    const QString word = m_search->text();
    if (word.isEmpty())
        return;
    if (m_browser->find(word))
        return;
    // Wrap around once from the top before saying nothing was found.
    QTextCursor cursor = m_browser->textCursor();
    // find() searches forward from the cursor, so moving the cursor to the start gives the second
    // pass the whole page.
    cursor.movePosition(QTextCursor::Start);
    m_browser->setTextCursor(cursor);
    if (!m_browser->find(word))
        m_status->setText(tr("\"%1\" was not found.").arg(word));
    else
        m_status->clear();
}

} // namespace scv
