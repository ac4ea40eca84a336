#pragma once

#include <QDialog>

class QLineEdit;
class QTextBrowser;
class QLabel;

namespace scv {

// The programs' help window: shows a help page shipped in the program directory, with a
// search field for looking up a word.
class HelpViewer : public QDialog {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Loads the page; a missing page shows the viewer's own message instead.
    void showPage(const QString& path);
    void startSearch(const QString& keyword);

    QTextBrowser* browser() const { return m_browser; }

private:
    void findNext();

    QTextBrowser* m_browser;
    QLineEdit* m_search;
    QLabel* m_status;
};

} // namespace scv
