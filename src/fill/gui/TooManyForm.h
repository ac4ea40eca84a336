#pragma once

#include <QDialog>
#include <QStringList>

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

    // Fills lbxChoices with entries, sorted as the list shows them, and selects the first.
    void setChoices(QStringList entries);

    // 1 after "&Ok", 2 after "&Cancel" (0 while the dialog is open).
    int ReturnValue() const { return m_returnValue; }
    // The entry chosen with "&Ok".
    const QString& ListValue() const { return m_listValue; }

    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    // Esc and the window manager's close count as "&Cancel".
    void reject() override;

private:
    QListView* m_lbxChoices = nullptr;
    QStringListModel* m_choices = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    int m_returnValue = 0;
    QString m_listValue;
};

} // namespace scv::fill
