#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the next modal dialog or box of type T once it shows. The action runs inside that
// dialog's own event loop and must end it; it gets nullptr when none came, and records what it
// sees for the test to check after the dialog has returned.
template <typename T> void onNextModal(std::function<void(T*)> action) {
    QTimer::singleShot(0, qApp, [action] {
        T* widget = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                widget = qobject_cast<T*>(QApplication::activeModalWidget());
                return widget && widget->isVisible();
            },
            10000);
        action(shown ? widget : nullptr);
    });
}
