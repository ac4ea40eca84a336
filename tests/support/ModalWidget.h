#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Looks for the next modal dialog or box for as long as it lives: an action never runs after
// the test code whose variables it refers to has returned, and never takes a later test's
// dialog.
class ModalWatch {
public:
    explicit ModalWatch(QTimer* poll) : m_poll(poll) {}
    ModalWatch(ModalWatch&& other) noexcept : m_poll(std::move(other.m_poll)) {
        other.m_poll = nullptr;
    }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;
    ModalWatch& operator=(ModalWatch&&) = delete;
    ~ModalWatch() { delete m_poll.data(); }

private:
    QPointer<QTimer> m_poll;
};

// Acts on the next modal dialog or box of type T once it shows, while the returned watch
// lives. The action runs inside that dialog's own event loop and must end it; it gets nullptr
// when none came within ten seconds, and records what it sees for the test to check after the
// dialog has returned. A timer looks for the dialog without blocking, so the dialog may also
// open from events still to come (keys the X server has yet to deliver).
template <typename T> [[nodiscard]] ModalWatch onNextModal(std::function<void(T*)> action) {
    auto* poll = new QTimer(qApp);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, action] {
        T* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        const bool shown = widget && widget->isVisible();
        if (!shown && waited.elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        action(shown ? widget : nullptr);
    });
    poll->start(20);
    return ModalWatch(poll);
}
