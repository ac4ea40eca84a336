/*
 * Builds the resizable Defaults window. The list and prompt are placed through AnchoredControls,
 * and ResizeTracker keeps the size at or above the minimum. The opening size comes from the shared
 * geometry array. Startup fills the list from DefaultChoices. Double-click and Enter go through
 * DoChoice to the core, and Escape goes to core.Escape. Every resize passes through Form_Resize,
 * and closing writes the size in twips back to the array.
 */
#include "fill/gui/DefaultForm.h"

#include "fill/core/DefaultChoices.h"
#include "fill/gui/ButtonToolWindow.h"
#include "shared/settings/Settings.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace scv::fill {

DefaultForm::DefaultForm(DefaultChoices& core, std::array<int, 6>& geometry, QWidget* parent)
    : QWidget(parent, ToolWindowFlags()), m_core(core), m_geometry(geometry),
      m_resize(QSize(MinimumWidth, MinimumHeight)) {
    setObjectName(QStringLiteral("DefaultForm"));
    setWindowTitle(QStringLiteral("Defaults - Alt + D"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);

    // The hidden container covers the client area during resizing passes.
    m_picContainer = MakeControl<QWidget>(this, QStringLiteral("picContainer"));
    m_picContainer->hide();
    m_lbxChoices = MakeControl<QListWidget>(this, QStringLiteral("lbxChoices"));
    // The filter takes Enter and Escape before the list handles them.
    m_lbxChoices->installEventFilter(this);
    m_layout.place(m_lbxChoices,
                   ControlPlacement::control(QStringLiteral("0011"), 60, 60, 2880, 1560));
    m_lblMessage = MakeLabel(this, QStringLiteral("lblMessage"),
                             QStringLiteral("Double click on a list entry to select it."), true);
    m_layout.place(m_lblMessage,
                   ControlPlacement::control(QStringLiteral("0100"), 60, 1680, 2880, 660));
    connect(m_lbxChoices, &QListWidget::itemDoubleClicked, this, [this] { DoChoice(); });

    // Form_Load: the design size is the last size seen.
    resize(TwipsToPixelsX(DesignWidth), TwipsToPixelsY(DesignHeight));
    // The design size is the tracker's starting point, so the first pass moves the controls by
    // their distance from the design.
    m_resize.load(sizeTwips());
    // The smallest whole number of pixels that is not below the minimum in twips.
    int minimumWidth = TwipsToPixelsX(MinimumWidth);
    int minimumHeight = TwipsToPixelsY(MinimumHeight);
    // Pixels are rounded up. If 133 pixels converted back to 1995 twips with a 2000 twip minimum,
    // 134 pixels would be used.
    minimumWidth += PixelsToTwipsX(minimumWidth) < MinimumWidth ? 1 : 0;
    minimumHeight += PixelsToTwipsY(minimumHeight) < MinimumHeight ? 1 : 0;
    // Never so narrow that the window manager cuts the title short.
    setMinimumSize(std::max(minimumWidth, TitleBarWidth(this)), minimumHeight);
    fitMessage();

    int& width = m_geometry[UserSettings::DefaultsWidth];
    int& height = m_geometry[UserSettings::DefaultsHeight];
    // An unset (negative) size falls back to the design size. That size is written into the
    // settings array through the reference.
    if (width < 0)
        width = DesignWidth;
    if (height < 0)
        height = DesignHeight;
    resizeTwips(QSize(width, height));
}

void DefaultForm::Startup() {
    m_lbxChoices->clear();
    m_lbxChoices->addItems(m_core.lbxChoices());
    const int first = m_core.initialSelection();
    // A negative selection leaves no row selected.
    if (first >= 0)
        m_lbxChoices->setCurrentRow(first);
}

void DefaultForm::DoChoice() {
    const QList<QListWidgetItem*> selected = m_lbxChoices->selectedItems();
    // With nothing selected the row is -1, and the core receives it as it is.
    const int row = selected.isEmpty() ? -1 : m_lbxChoices->row(selected.first());
    // No current entry either: the list would keep the chosen one current, unselected, and the
    // first arrow key would go on from it, passing over the entry a person expects next.
    m_lbxChoices->setCurrentIndex(QModelIndex());
    m_lbxChoices->clearSelection();
    forward([&] { m_core.DoChoice(row); });
}

QSize DefaultForm::sizeTwips() const {
    return QSize(PixelsToTwipsX(width()), PixelsToTwipsY(height()));
}

void DefaultForm::resizeTwips(const QSize& size) {
    resize(TwipsToPixelsX(size.width()), TwipsToPixelsY(size.height()));
    // Equal sizes raise no resize event; the pass from the design size must still run.
    Form_Resize();
}

void DefaultForm::AdjustControls(int difWidth, int difHeight) {
    m_layout.AdjustControls(this, m_picContainer, difWidth, difHeight);
    fitMessage();
}

void DefaultForm::fitMessage() {
    QRect rect = m_lblMessage->geometry();
    // The label stays inside equal margins on both sides: at left 4 in a 200-pixel window it is at
    // most 192 wide, and never below 1.
    rect.setWidth(qMax(1, qMin(rect.width(), width() - 2 * rect.left())));
    m_lblMessage->setGeometry(rect);
}

void DefaultForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void DefaultForm::Form_Resize() {
    // A minimised window's size is not taken as a resize.
    if (isMinimized())
        return;
    const QSize size = sizeTwips();
    const ResizeTracker::Outcome outcome =
        m_resize.resized(ResizeTracker::WindowState::Normal, size);
    // The tracker can return another size, for example the minimum; resizing to it can bring a
    // further resize event back here.
    if (outcome.size != size)
        resize(TwipsToPixelsX(outcome.size.width()), TwipsToPixelsY(outcome.size.height()));
    // Controls move only when the tracker reports a change.
    if (outcome.difWidth != 0 || outcome.difHeight != 0)
        AdjustControls(outcome.difWidth, outcome.difHeight);
}

void DefaultForm::closeEvent(QCloseEvent* event) {
    // The size is recorded before the base close, since WA_DeleteOnClose deletes the window once
    // the close is accepted.
    Form_Unload();
    QWidget::closeEvent(event);
}

void DefaultForm::Form_Unload() {
    const QSize size = sizeTwips();
    m_geometry[UserSettings::DefaultsWidth] = size.width();
    m_geometry[UserSettings::DefaultsHeight] = size.height();
}

bool DefaultForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lbxChoices && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DoChoice();
            // Returning true keeps the list from also acting on the key.
            return true;
        }
        if (key == Qt::Key_Escape) {
            forward([this] { m_core.Escape(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace scv::fill
