#pragma once

#include <QWidget>

class QPushButton;

namespace scv::fill {

// A fixed tool window with one button, beside the main window while a memo step is on show:
// no control box, not in the task bar. The File Insertion and Database Search windows.
class ButtonToolWindow : public QWidget {
    Q_OBJECT
public:
    ButtonToolWindow(const QString& name, const QString& caption, const QString& buttonName,
                     const QString& buttonCaption, QWidget* parent);

    QPushButton* button() const { return m_button; }
    // The window's key in the memo: the window gets the focus and its button is pressed.
    void activate();

    // The client size every tool window of the column is designed for, in twips.
    static constexpr int DesignWidth = 3000;
    static constexpr int DesignHeight = 780;

protected:
    // Without a control box only a step closes the window, never the window manager.
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* m_button = nullptr;
};

// The window flags of the memo tool windows: a tool window (not in the task bar, kept above
// the main window) with a title but without control box.
Qt::WindowFlags ToolWindowFlags();

} // namespace scv::fill
