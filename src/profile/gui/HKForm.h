#pragma once

#include "profile/gui/StoredTextBox.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace scv::profile {

// The hot-key dialog: one combination of Control, Alt and Shift with a letter or digit, and
// the text it inserts. The caller reads keydata and textdata after it closes; an empty
// keydata means the user cancelled.
class HKForm : public QDialog {
    Q_OBJECT
public:
    // Shows the combination and text of keydata and textdata.
    HKForm(const QString& keydata, const QString& textdata, QWidget* parent = nullptr);

    QString keydata;
    QString textdata;

    // Whatever closes the dialog other than cmdOk (Escape, the window manager) is a cancel.
    void reject() override;

private:
    void cmdOk_Click();
    void cmdCancel_Click();
    void fillKeyList();
    void notice(const QString& text);

    QCheckBox* m_chkControl;
    QCheckBox* m_chkAlt;
    QCheckBox* m_chkShift;
    QListWidget* m_lbxTheKey;
    QPlainTextEdit* m_tbxTextdata;
    StoredTextBox m_text{nullptr};
    QPushButton* m_cmdOk;
    QPushButton* m_cmdCancel;
};

} // namespace scv::profile
