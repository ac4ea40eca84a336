/*
 * Places and sizes controls laid out in twips so that screen fonts never clip their captions, and
 * builds the labels, buttons and lines of forms. PlaceControl converts the twips rectangle with
 * TwipsRect and widens it to what CaptionSize reports. KeepFieldsClearOfLabels moves a column of
 * fields to the right of its labels' captions.
 */
#include "shared/widgets/ControlPlacement.h"

#include "shared/widgets/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace scv {

int TitleBarWidth(const QWidget* window) {
    QFont font = window->font();
    font.setBold(true);
    const int caption = QFontMetrics(font).horizontalAdvance(window->windowTitle());
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    // Five title-bar heights allow for the icon and buttons beside the caption: a caption of 120
    // pixels with a 24-pixel bar needs 240.
    return caption + 5 * bar;
}

// A push button's own size hint adds the style's minimum button width, which is not about its
// caption, so only its text and a small frame are counted.
QSize CaptionSize(QWidget* control) {
    if (qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control))
        return control->sizeHint();
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        const QFontMetrics metrics = button->fontMetrics();
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        constexpr int Frame = 6;
        return QSize(metrics.horizontalAdvance(caption) + 2 * Frame, metrics.height() + Frame);
    }
    // Any other control yields an invalid size of width and height -1, so PlaceControl keeps the
    // twips rectangle as it is.
    return QSize();
}

void PlaceControl(QWidget* control, int left, int top, int width, int height) {
    QRect rect = TwipsRect(left, top, width, height);
    const QSize needed = CaptionSize(control);
    rect.setWidth(qMax(rect.width(), needed.width()));
    rect.setHeight(qMax(rect.height(), needed.height()));
    control->setGeometry(rect);
}

} // namespace scv

namespace scv {

void KeepFieldsClearOfLabels(const QList<QLabel*>& labels, const QList<QWidget*>& fields) {
    constexpr int Gap = 4;
    int left = 0;
    for (const QWidget* field : fields)
        left = qMax(left, field->x());
    for (const QLabel* label : labels)
        left = qMax(left, label->x() + label->sizeHint().width() + Gap);
    for (QWidget* field : fields) {
        QRect rect = field->geometry();
        rect.setLeft(left);
        field->setGeometry(rect);
    }
    for (QLabel* label : labels) {
        QRect rect = label->geometry();
        // right() is inclusive, so subtracting one more leaves exactly Gap pixels: with left 94
        // the label ends at 89, and pixels 90 to 93 stay empty.
        rect.setRight(qMin(rect.right(), left - Gap - 1));
        label->setGeometry(rect);
    }
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, bool wordWrap) {
    auto* label = MakeControl<QLabel>(parent, name);
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    label->setWordWrap(wordWrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = MakeControl<QPushButton>(parent, name);
    button->setText(caption);
    return button;
}

QFrame* MakeLine(QWidget* parent, const QString& name) {
    auto* line = MakeControl<QFrame>(parent, name);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace scv
