#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the next modal dialog or box of type T once it shows. The action runs inside that
// dialog's own event loop and must end it; it gets nullptr when none came within ten seconds,
// and records what it sees for the test to check after the dialog has returned. A timer looks
// for the dialog without blocking, so the dialog may also open from events still to come (keys
// the X server has yet to deliver).
template <typename T> void onNextModal(std::function<void(T*)> action) {
    auto* poll = new QTimer(qApp);
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, waited, action] {
        T* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        const bool shown = widget && widget->isVisible();
        if (!shown && waited->elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        delete waited;
        action(shown ? widget : nullptr);
    });
    poll->start(20);
}
