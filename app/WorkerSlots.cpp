/*
 * Keeps one stop event and argument per slot, made by Create, and at most one owned thread per
 * slot. A thread starts only in a created, in-range slot that holds no running thread. Stopping
 * signals the slot's event and then waits on its thread with a timeout.
 */
#include "app/WorkerSlots.h"

#include "base/Trace.h"

WorkerSlots::~WorkerSlots()
{
    StopAll();
}

void WorkerSlots::Create(ui::WindowHandle mainWindow)
{
    for (Slot& slot : slots_)
        slot.argument = {mainWindow, std::make_shared<StopEvent>()};
    created_ = true;
}

bool WorkerSlots::IsFree(size_t slot) const
{
    // A slot whose thread has ended counts as free even while the finished thread object is still
    // held; Start or Adopt then replaces it.
    return created_ && slot < kCount && !IsRunning(slot);
}

bool WorkerSlots::Start(size_t slot, WorkerThread::Body body)
{
    if (!IsFree(slot))
        return false;
    auto thread = std::make_unique<WorkerThread>();
    // The thread gets the slot's own event, the one Stop and StopAll signal.
    if (!thread->Start(std::move(body), kStopTimeoutMs, slots_[slot].argument.stop))
        return false;
    slots_[slot].thread = std::move(thread);
    return true;
}

bool WorkerSlots::Adopt(size_t slot, std::unique_ptr<WorkerThread> thread)
{
    if (!thread || !IsFree(slot))
        return false;
    slots_[slot].thread = std::move(thread);
    return true;
}

bool WorkerSlots::IsRunning(size_t slot) const
{
    return slot < kCount && slots_[slot].thread && slots_[slot].thread->IsRunning();
}

bool WorkerSlots::Stop(size_t slot, int timeoutMs)
{
    if (!created_ || slot >= kCount)
        return true;
    slots_[slot].argument.stop->Set();
    // The thread is moved out before the wait, so the slot no longer holds it whether or not it
    // ends in time.
    std::unique_ptr<WorkerThread> thread = std::move(slots_[slot].thread);
    if (thread && thread->Stop(timeoutMs) == WorkerThread::StopResult::TimedOut) {
        Trace("线程退出：：对象处于非激发状态，超时 (slot %zu)", slot);
        return false;
    }
    return true;
}

std::vector<size_t> WorkerSlots::StopAll(int timeoutMs)
{
    std::vector<size_t> leftBehind;
    if (!created_)
        return leftBehind;
    // Every event is set before any wait, so all threads begin winding down together and the waits
    // overlap for threads that end promptly.
    for (Slot& slot : slots_)
        slot.argument.stop->Set();
    for (size_t i = 0; i < kCount; ++i) {
        std::unique_ptr<WorkerThread> thread = std::move(slots_[i].thread);
        if (thread && thread->Stop(timeoutMs) == WorkerThread::StopResult::TimedOut) {
            Trace("线程退出：：对象处于非激发状态，超时 (slot %zu)", i);
            leftBehind.push_back(i);
        }
    }
    return leftBehind;
}
