#include "fill/gui/ButtonToolWindow.h"

#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/Twips.h"

#include <QCloseEvent>
#include <QPushButton>

#include <algorithm>

namespace scv::fill {

Qt::WindowFlags ToolWindowFlags() {
    return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

ButtonToolWindow::ButtonToolWindow(const QString& name, const QString& caption,
                                   const QString& buttonName, const QString& buttonCaption,
                                   QWidget* parent)
    : QWidget(parent, ToolWindowFlags()) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    m_button = MakeButton(this, buttonName, buttonCaption);
    PlaceControl(m_button, 120, 120, DesignWidth - 240, DesignHeight - 240);
    // The button's caption or the title bar's may need more room than the design in the
    // screen's fonts: the window widens, and the button with it.
    const QRect button = m_button->geometry();
    const int width = std::max(
        {TwipsToPixelsX(DesignWidth), button.right() + 1 + button.left(), TitleBarWidth(this)});
    const int height = std::max(TwipsToPixelsY(DesignHeight), button.bottom() + 1 + button.top());
    m_button->setGeometry(button.left(), button.top(), width - 2 * button.left(), button.height());
    setFixedSize(width, height);
    // Opening beside the main window must not take the focus from the memo.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void ButtonToolWindow::closeEvent(QCloseEvent* event) {
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void ButtonToolWindow::activate() {
    raise();
    activateWindow();
    m_button->setFocus(Qt::ShortcutFocusReason);
    m_button->click();
}

} // namespace scv::fill
