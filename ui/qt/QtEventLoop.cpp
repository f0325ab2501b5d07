/*
 * Runs the toolkit's loop on Qt: posted tasks and timer callbacks are queued calls on one QObject
 * context, and after each one CheckNested ends the nested runs whose condition now holds. RunUntil
 * and Run both go through RunNested, which keeps a stack of (condition, QEventLoop) pairs pointing
 * at its own locals while it runs. Quit sets a flag that every later run and check sees, so
 * nothing new starts while quitting.
 */
#include "ui/qt/QtEventLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>

namespace ui {

QtEventLoop::QtEventLoop() : context_(std::make_unique<QObject>()), start_(std::chrono::steady_clock::now()) {}

QtEventLoop::~QtEventLoop()
{
    for (auto& [id, timer] : timers_)
        delete timer;
}

uint64_t QtEventLoop::NowMs() const
{
    // Milliseconds since construction plus 1000, so the first reading is already 1000.
    return static_cast<uint64_t>(
               std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count()) +
           1000;
}

void QtEventLoop::Post(std::function<void()> task)
{
    // The task runs on the context's thread on a later pass of the loop, never inside this call.
    QMetaObject::invokeMethod(
        context_.get(),
        [this, task = std::move(task)] {
            task();
            CheckNested();
        },
        Qt::QueuedConnection);
}

bool QtEventLoop::IsLoopThread() const { return QThread::currentThread() == context_->thread(); }

EventLoop::TimerId QtEventLoop::StartTimer(uint32_t intervalMs, std::function<void()> fire)
{
    const TimerId id = nextTimer_++;
    auto* timer = new QTimer(context_.get());
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(static_cast<int>(intervalMs));
    QObject::connect(timer, &QTimer::timeout, context_.get(), [this, fire = std::move(fire)] {
        fire();
        CheckNested();
    });
    // Kept in the map so StopTimer can find it and the destructor can delete it if it is still
    // running.
    timers_[id] = timer;
    timer->start();
    return id;
}

void QtEventLoop::StopTimer(TimerId id)
{
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    it->second->stop();
    // The timer may be the one firing right now.
    it->second->deleteLater();
    // Erased here so the destructor does not delete it a second time.
    timers_.erase(it);
}

void QtEventLoop::CheckNested()
{
    // Each nested run whose condition holds is told to quit, or every one while quitting; an outer
    // loop returns only after the runs inside it have returned.
    for (const Nested& nested : nested_)
        if (quitting_ || (*nested.finished)())
            nested.loop->quit();
}

void QtEventLoop::RunUntil(const std::function<bool()>& finished)
{
    RunNested(finished, true);
}

void QtEventLoop::RunNested(const std::function<bool()>& finished, bool recheck)
{
    if (quitting_ || finished())
        return;
    QEventLoop loop;
    // Both pointers are to this frame's locals, and they are popped before it returns.
    nested_.push_back({&finished, &loop});
    // The condition may also change on another thread; look again now and then.
    QTimer timer;
    if (recheck) {
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, &loop, [this] { CheckNested(); });
        timer.start();
    }
    loop.exec(QEventLoop::AllEvents);
    nested_.pop_back();
}

int QtEventLoop::Run()
{
    // Cleared at start and end, so a Run after an earlier Quit is not ended at once.
    quitting_ = false;
    // Only Quit() ends it: nothing to look at while the program idles.
    RunNested([] { return false; }, false);
    quitting_ = false;
    return quitCode_;
}

void QtEventLoop::Quit(int code)
{
    quitting_ = true;
    quitCode_ = code;
    // Every nested run, the main one included, is told to stop, and RunNested starts no new one
    // while quitting_ is set.
    for (const Nested& nested : nested_)
        nested.loop->quit();
}

} // namespace ui
