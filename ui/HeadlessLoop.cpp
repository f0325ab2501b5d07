/*
 * Runs an event loop with no display against a virtual clock, so a test can decide when time
 * passes. Other threads may append posted tasks to a locked queue and wake the loop through a
 * condition variable; the timers are kept in a map used on the loop side. Each run drains tasks
 * first, then fires the earliest due timer, moving the clock forward to its due time, and then
 * drains again. RunUntil and Run give up after a real-time idle limit or a virtual-time budget,
 * and Quit only sets a flag that the next pass sees.
 */
#include "ui/HeadlessLoop.h"

#include "base/Trace.h"

#include <algorithm>
#include <chrono>

namespace ui {

HeadlessLoop::HeadlessLoop(std::shared_ptr<VirtualClock> clock)
    : clock_(std::move(clock)), thread_(std::this_thread::get_id())
{
}

HeadlessLoop::~HeadlessLoop() = default;

void HeadlessLoop::Post(std::function<void()> task)
{
    {
        // The lock is released before notifying, so a woken loop does not block on it at once.
        std::lock_guard guard(lock_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

EventLoop::TimerId HeadlessLoop::StartTimer(uint32_t intervalMs, std::function<void()> fire)
{
    TimerId id = nextTimer_++;
    // A zero interval would reschedule a timer at the same instant forever, and AdvanceBy would
    // never end; it is raised to 1 ms.
    const uint32_t interval = intervalMs == 0 ? 1 : intervalMs;
    // The start order breaks ties among timers with equal due times.
    timers_[id] = Timer{interval, NowMs() + interval, nextOrder_++, std::move(fire)};
    return id;
}

void HeadlessLoop::StopTimer(TimerId id) { timers_.erase(id); }

size_t HeadlessLoop::PendingTasks() const
{
    std::lock_guard guard(lock_);
    return tasks_.size();
}

bool HeadlessLoop::RunOneTask()
{
    std::function<void()> task;
    {
        std::lock_guard guard(lock_);
        if (tasks_.empty())
            return false;
        // The task is moved out under the lock but run after releasing it, so it may itself Post
        // without deadlocking.
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    task();
    return true;
}

void HeadlessLoop::RunPending()
{
    while (RunOneTask()) {
    }
}

bool HeadlessLoop::NextDue(uint64_t& due) const
{
    bool found = false;
    for (const auto& [id, timer] : timers_) {
        // Scans every timer for the smallest due time; the tie order does not matter here.
        if (!found || timer.due < due) {
            due = timer.due;
            found = true;
        }
    }
    return found;
}

bool HeadlessLoop::FireNextTimer(uint64_t limit)
{
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        // Timers due after `limit` are skipped, so AdvanceBy never fires past its target.
        if (it->second.due > limit)
            continue;
        if (best == timers_.end() || it->second.due < best->second.due ||
            (it->second.due == best->second.due && it->second.order < best->second.order))
            best = it;
    }
    if (best == timers_.end())
        return false;
    // The clock only moves forward; a timer already overdue fires at the current time.
    if (best->second.due > NowMs())
        clock_->Set(best->second.due);
    const TimerId id = best->first;
    // The timer is rescheduled before it fires, from the time it fired: interval 30 fired at 60
    // becomes due at 90.
    best->second.due = NowMs() + best->second.interval;
    // A fresh order puts this timer behind others due at the same next time.
    best->second.order = nextOrder_++;
    // The timer may stop itself or others while firing: call a copy.
    auto fire = best->second.fire;
    fire();
    (void)id;
    return true;
}

void HeadlessLoop::AdvanceBy(uint64_t ms)
{
    // Example: at 0 with a 30 ms timer, AdvanceBy(100) fires at 30, 60 and 90 and then sets the
    // clock to 100.
    const uint64_t target = NowMs() + ms;
    RunPending();
    while (FireNextTimer(target))
        RunPending();
    // Time reaches the target even when no timer fell due on the way.
    if (NowMs() < target)
        clock_->Set(target);
    RunPending();
}

bool HeadlessLoop::WaitUntil(const std::function<bool()>& ready, int realTimeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realTimeoutMs);
    while (true) {
        RunPending();
        if (ready())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // Another thread may make ready() true without posting a task (a
        // worker storing what a sent message returned): look again soon.
        std::unique_lock guard(lock_);
        // Waits at most 10 ms of real time per pass, returning sooner when a task arrives, so
        // readiness is looked at again often.
        wake_.wait_until(guard, std::min(deadline, now + std::chrono::milliseconds(10)),
                         [&] { return !tasks_.empty(); });
    }
}

void HeadlessLoop::SetLimits(int idleRealMs, uint64_t maxVirtualMs)
{
    idleRealMs_ = idleRealMs;
    maxVirtualMs_ = maxVirtualMs;
}

void HeadlessLoop::RunUntil(const std::function<bool()>& finished)
{
    // The virtual-time budget is counted from where this run started.
    const uint64_t start = NowMs();
    while (!quitting_) {
        if (RunOneTask()) {
            // Finishing is checked after each task, so a run stops as soon as the awaited effect
            // happens.
            if (finished())
                return;
            continue;
        }
        if (finished())
            return;
        uint64_t due = 0;
        if (NextDue(due)) {
            // A timer due beyond the budget ends the run instead of jumping the clock there, which
            // stops a repeating timer from running forever.
            if (due - start > maxVirtualMs_) {
                Trace("headless loop: ran %llu ms of virtual time without finishing",
                      static_cast<unsigned long long>(maxVirtualMs_));
                return;
            }
            FireNextTimer(due);
            continue;
        }
        std::unique_lock guard(lock_);
        // With no task and no timer, only another thread can bring work; after idleRealMs_ of real
        // time with none, the run ends.
        if (!wake_.wait_for(guard, std::chrono::milliseconds(idleRealMs_), [&] { return !tasks_.empty(); })) {
            Trace("headless loop: idle with nothing scheduled, giving up");
            return;
        }
    }
}

int HeadlessLoop::Run()
{
    // Clearing the flag first means a Quit made before Run does not end it; the flag is read at
    // the top of each pass.
    quitting_ = false;
    RunUntil([] { return false; });
    // Cleared again so that IsQuitting is false afterwards and a later Run works.
    quitting_ = false;
    return quitCode_;
}

void HeadlessLoop::Quit(int code)
{
    // Quit does not interrupt the current task; the run stops at its next pass and Run answers
    // this code.
    quitting_ = true;
    quitCode_ = code;
}

} // namespace ui
