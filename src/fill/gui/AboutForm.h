#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace scv::fill {

// The about box of the fill-in program: the program's name and version, shown modally.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutForm(QWidget* parent = nullptr);

    QLabel* lblVersion() const { return m_lblVersion; }
    QPushButton* cmdOk() const { return m_cmdOk; }

private:
    void Form_Load();

    QLabel* m_lblVersion;
    QPushButton* m_cmdOk;
};

} // namespace scv::fill
