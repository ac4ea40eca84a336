#pragma once

#include <QColor>
#include <QWidget>

namespace scv::fill {

// A rectangle shape with a solid fill and a thin border, as the progress bar is drawn.
class ShapeRect : public QWidget {
    Q_OBJECT
public:
    explicit ShapeRect(const QColor& fill, QWidget* parent = nullptr);

    QColor fillColour() const { return m_fill; }
    void setFillColour(const QColor& fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
};

} // namespace scv::fill
