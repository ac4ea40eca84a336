#pragma once

#include <QBasicTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace scv::fill {

// The tool windows of a memo step, in a column from the top right corner of the main window's
// frame (TagLayout::ToolColumnOrigin). Each step closes them. A window manager tells the frames
// it draws only after it has taken the windows on; until then the column is placed again as
// they become known.
class ToolColumn : public QObject {
    Q_OBJECT
public:
    explicit ToolColumn(QWidget& mainWindow);

    void add(QWidget* window);
    // Places and shows the windows added; false when there are none.
    bool show();
    // Closes every window of the column (the Defaults window records its size as it closes).
    void close();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void place();
    bool framesKnown() const;

    QWidget& m_mainWindow;
    QList<QPointer<QWidget>> m_windows;
    QBasicTimer m_frameTimer;
    int m_framesPending = 0;
};

} // namespace scv::fill
