#pragma once

#include "fill/core/FillView.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QListView;
class QModelIndex;
class QPushButton;
class QStringListModel;

namespace scv::fill {

// The choice among the records a look-up found: their values in a sorted list, "&Ok" (the
// default button) and "&Cancel". A list over a model, so hundreds of thousands of entries
// show at once.
class TooManyForm : public QDialog {
    Q_OBJECT
public:
    explicit TooManyForm(QWidget* parent = nullptr);

    // Fills lbxChoices with the matches sorted by their values (equal ones in the order
    // given), each with what it fills in beside it, and selects the first.
    void setChoices(const QList<LookupMatch>& matches);

    // 1 after "&Ok", 2 after "&Cancel" (0 while the dialog is open).
    int ReturnValue() const { return m_returnValue; }
    // The value of the entry chosen with "&Ok".
    const QString& ListValue() const { return m_listValue; }
    // The position of the entry chosen with "&Ok" among the matches given (-1 before).
    int ListIndex() const { return m_listIndex; }

    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    // Esc and the window manager's close count as "&Cancel".
    void reject() override;

private:
    // Widens the dialog so that the longest rows show whole, within the screen.
    void widenFor(const QStringList& rows);

    QListView* m_lbxChoices = nullptr;
    QStringListModel* m_choices = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QList<LookupMatch> m_matches;
    std::vector<qsizetype> m_order; // the match shown on each row
    int m_returnValue = 0;
    QString m_listValue;
    int m_listIndex = -1;
};

} // namespace scv::fill
