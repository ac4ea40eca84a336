#pragma once

#include "shared/widgets/ProgramIcon.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace scv {

// The version line every program of the suite shows.
QString ProgramVersionText();

// What an about box shows; each program passes its own.
struct AboutTexts {
    QString title;   // the caption
    QString name;    // the program's name, large and italic
    QString version; // the version line
    ProgramEmblem emblem = ProgramEmblem::Pen;
};

// The about box of a program: its name, version and icon, shown modally.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutForm(const AboutTexts& texts, QWidget* parent = nullptr);

    QLabel* lblVersion() const { return m_lblVersion; }
    QPushButton* cmdOk() const { return m_cmdOk; }

private:
    void Form_Load();

    QString m_version;
    QLabel* m_lblVersion;
    QPushButton* m_cmdOk;
};

} // namespace scv
