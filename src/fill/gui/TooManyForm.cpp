/*
 * Shows the records a look-up found in a modal list and reports which one the user took.
 * setChoices keeps the matches and sorts their values into m_order, so row r of the model shows
 * match m_order[r]. cmdOk_Click maps the selected row back through m_order to a position in
 * m_matches. Cancel, Esc and closing the window all end in cmdCancel_Click.
 */
#include "fill/gui/TooManyForm.h"

#include "shared/text/ListOrder.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/Twips.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <algorithm>
#include <numeric>

namespace scv::fill {

TooManyForm::TooManyForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("TooManyForm"));
    setWindowTitle(QStringLiteral("More than one entry found..."));
    setModal(true);
    setSizeGripEnabled(true);

    m_choices = new QStringListModel(this);
    m_lbxChoices = MakeControl<QListView>(this, QStringLiteral("lbxChoices"));
    m_lbxChoices->setModel(m_choices);
    // Every entry is one line: the view need not measure each of them.
    m_lbxChoices->setUniformItemSizes(true);
    m_lbxChoices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lbxChoices->setSelectionMode(QAbstractItemView::SingleSelection);
    m_cmdOk = MakeButton(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    m_cmdOk->setDefault(true);
    m_cmdCancel = MakeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));

    const int margin = TwipsToPixelsX(120);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);
    layout->addWidget(m_lbxChoices, 0, 0, 1, 2);
    layout->addWidget(m_cmdOk, 1, 0);
    layout->addWidget(m_cmdCancel, 1, 1);
    // Starts at 4680 by 3600 twips and widens to TitleBarWidth(this) when that is wider; the
    // height is left alone because the minimum height is 0.
    resize(TwipsRect(0, 0, 4680, 3600).size().expandedTo(QSize(TitleBarWidth(this), 0)));

    connect(m_cmdOk, &QPushButton::clicked, this, &TooManyForm::cmdOk_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &TooManyForm::cmdCancel_Click);
    // A double click presses Ok, so it takes the same path, including the check for an empty
    // selection.
    connect(m_lbxChoices, &QListView::doubleClicked, m_cmdOk, &QPushButton::click);
}

void TooManyForm::setChoices(const QList<LookupMatch>& matches) {
    m_matches = matches;
    QStringList values;
    values.reserve(matches.size());
    for (const LookupMatch& match : matches)
        values.append(match.value);
    // If the sort is by value with equal values kept in the order given, values {"Smith", "Adams",
    // "Smith"} give m_order {1, 0, 2}.
    m_order = ListBoxOrder(values);
    // Only m_order is needed from here on, so the copy of every value is released before the rows
    // are built.
    values.clear();
    QStringList rows;
    rows.reserve(matches.size());
    for (const qsizetype index : m_order) {
        const LookupMatch& match = matches.at(index);
        // The separator and the fill text are added only when the match has something to fill in.
        rows.append(match.fills.isEmpty() ? match.value
                                          : match.value + QStringLiteral(" \u2014 ") + match.fills);
    }
    widenFor(rows);
    m_choices->setStringList(rows);
    // An empty list leaves nothing selected, and Ok then does nothing.
    if (!rows.isEmpty())
        m_lbxChoices->setCurrentIndex(m_choices->index(0));
}

void TooManyForm::widenFor(const QStringList& rows) {
    // The longest entries by their length are measured, not all of a long list.
    constexpr qsizetype Measured = 100;
    // These are the indices 0 to n-1. partial_sort moves the up to 100 rows with the most
    // characters to the front, so only those are measured with font metrics.
    std::vector<qsizetype> longest(size_t(rows.size()));
    std::iota(longest.begin(), longest.end(), qsizetype(0));
    const auto end = longest.begin() + std::min<qsizetype>(Measured, rows.size());
    std::partial_sort(longest.begin(), end, longest.end(), [&](qsizetype a, qsizetype b) {
        return rows.at(a).size() > rows.at(b).size();
    });
    const QFontMetrics metrics = m_lbxChoices->fontMetrics();
    int widest = 0;
    for (auto it = longest.begin(); it != end; ++it)
        widest = std::max(widest, metrics.horizontalAdvance(rows.at(*it)));
    // Room for the list's frame, its item margins and scroll bar, and the dialog's margins.
    const int chrome = width() - m_lbxChoices->width() + 2 * m_lbxChoices->frameWidth() +
                       m_lbxChoices->verticalScrollBar()->sizeHint().width() +
                       2 * metrics.horizontalAdvance(QLatin1Char('M'));
    int wanted = widest + chrome;
    if (const QScreen* shown = screen())
        wanted = std::min(wanted, shown->availableGeometry().width() * 9 / 10);
    // The dialog only ever grows; it never narrows to fit a shorter list.
    if (wanted > width())
        resize(wanted, height());
}

void TooManyForm::cmdOk_Click() {
    const QModelIndexList selected = m_lbxChoices->selectionModel()->selectedIndexes();
    // With nothing selected, the dialog stays open and ReturnValue stays 0.
    if (selected.isEmpty())
        return;
    m_returnValue = 1;
    // The row is converted through m_order into a position in the matches as they were given.
    m_listIndex = int(m_order.at(size_t(selected.constFirst().row())));
    m_listValue = m_matches.at(m_listIndex).value;
    accept();
}

void TooManyForm::cmdCancel_Click() {
    m_returnValue = 2;
    // This calls the base class directly, because reject() is overridden to call this method.
    QDialog::reject();
}

void TooManyForm::reject() {
    // Esc and closing the window record Cancel (2), just as the button does.
    cmdCancel_Click();
}

} // namespace scv::fill
