#pragma once

#include <QDialog>

namespace scv::designer {

// The editor's about box: the program's name and version, shown modally; Ok closes it.
class EditorAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit EditorAboutForm(QWidget* parent = nullptr);
};

} // namespace scv::designer
