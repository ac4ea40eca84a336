/*
 * Runs work on a separate thread while a nested event loop keeps the windows repainting, and
 * swallows the user's input meanwhile. BusyInput sets the busy cursor and filters every
 * application event for as long as it lives. The thread's finished signal ends the loop, and an
 * exception from work is carried back in an exception_ptr and rethrown on the calling thread.
 */
#include "shared/widgets/LongWork.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QThread>
#include <exception>
#include <memory>

namespace scv {

namespace {

// While installed on the application: the user's input goes nowhere but to Escape.
class BusyInput : public QObject {
public:
    explicit BusyInput(const std::function<void()>& cancel) : m_cancel(cancel) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        qApp->installEventFilter(this);
    }
    ~BusyInput() override {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
    BusyInput(const BusyInput&) = delete;
    BusyInput& operator=(const BusyInput&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
                m_cancel();
            // Every key press is eaten, Escape included, after cancel has been called; holding
            // Escape down calls cancel only once.
            return true;
        }
        case QEvent::ShortcutOverride:
            // Taken here, so that no shortcut or menu accelerator fires.
            event->accept();
            return true;
        case QEvent::Close:
            event->ignore();
            return true;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
        }
    }

private:
    // A reference to the caller's cancel, which stays alive for as long as RunLongWork keeps the
    // filter.
    const std::function<void()>& m_cancel;
};

} // namespace

void RunLongWork(const std::function<void()>& work, const std::function<void()>& cancel) {
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // The connection is queued, so a thread that ends before exec() starts still leaves a quit
    // waiting in the event queue instead of losing it.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    {
        const BusyInput busy(cancel);
        thread->start();
        loop.exec();
        // Waiting makes sure the thread has wholly returned before the unique_ptr deletes the
        // thread object.
        thread->wait();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace scv
