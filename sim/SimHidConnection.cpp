/*
 * Implements one open handle on a simulated collection: a deque of input reports ordered by due
 * time, guarded by lock_ and signalled through changed_. Deliver, called by the interface, inserts
 * a report and wakes readers. Read blocks until the front report is due, the timeout passes, or
 * Cancel or Kill sets its flag. Writes go straight to the owning interface's DeliverOutput.
 * Pending, ReaderWaits and Readable read the same queue under the lock.
 */
#include "sim/SimHidConnection.h"

#include "sim/SimHidInterface.h"

#include <algorithm>
#include <cstring>

SimHidConnection::SimHidConnection(HidAttributes attributes, HidCollection collection, size_t collectionIndex,
                                   std::shared_ptr<SimHidInterface> owner, bool canRead, bool canWrite)
    : HidConnection(attributes, std::move(collection)), collectionIndex_(collectionIndex), owner_(std::move(owner)),
      canRead_(canRead), canWrite_(canWrite)
{
}

bool SimHidConnection::Read(uint8_t* buffer, size_t length, size_t& bytesRead, int timeoutMs)
{
    bytesRead = 0;
    if (!canRead_ || length == 0)
        return false;
    // A negative timeout means wait without end; it is clamped only so that the deadline
    // arithmetic stays valid, and it is tested separately below.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::unique_lock guard(lock_);
    for (;;) {
        if (cancelled_ || dead_)
            return false;
        const Clock::time_point now = Clock::now();
        // Only the front is checked: the queue is sorted by due time, so if the front is not due,
        // nothing is.
        if (!queue_.empty() && queue_.front().due <= now) {
            const std::vector<uint8_t>& report = queue_.front().report;
            // A report longer than the buffer is cut short, and its remainder is dropped with the
            // pop.
            bytesRead = std::min(report.size(), length);
            std::memcpy(buffer, report.data(), bytesRead);
            queue_.pop_front();
            return true;
        }
        if (timeoutMs >= 0 && now >= deadline)
            return false;
        // Example: with a 50 ms timeout and the front report due in 10 ms, the thread wakes at 10
        // ms and the next loop takes the report. Spurious wakeups just loop.
        Clock::time_point wake = timeoutMs >= 0 ? deadline : Clock::time_point::max();
        if (!queue_.empty())
            wake = std::min(wake, queue_.front().due);
        // Counted while parked, so ReaderWaits can tell a test that a reader is inside Read.
        ++waiting_;
        if (wake == Clock::time_point::max())
            changed_.wait(guard);
        else
            changed_.wait_until(guard, wake);
        --waiting_;
    }
}

bool SimHidConnection::Write(const uint8_t* buffer, size_t length, size_t& bytesWritten, int)
{
    bytesWritten = 0;
    {
        std::lock_guard guard(lock_);
        if (!canWrite_ || cancelled_ || dead_ || length == 0)
            return false;
    }
    // Called without lock_, so a handler that answers through SendInput, which reaches Deliver on
    // this connection, does not deadlock.
    if (!owner_->DeliverOutput(buffer, length))
        return false;
    bytesWritten = length;
    return true;
}

bool SimHidConnection::SetOutputReport(const uint8_t* buffer, size_t length)
{
    // The simulated interface has one way in for output reports: its handler.
    size_t written = 0;
    return Write(buffer, length, written, 0);
}

void SimHidConnection::Cancel()
{
    std::lock_guard guard(lock_);
    cancelled_ = true;
    changed_.notify_all();
}

void SimHidConnection::Kill()
{
    std::lock_guard guard(lock_);
    dead_ = true;
    // Emptied so that Pending and Readable drop to zero at once.
    queue_.clear();
    changed_.notify_all();
}

void SimHidConnection::Deliver(std::vector<uint8_t> report, Clock::time_point due)
{
    std::lock_guard guard(lock_);
    if (dead_ || cancelled_ || !canRead_)
        return;
    // Kept in order of due time; equal times keep their sending order.
    auto at = std::upper_bound(queue_.begin(), queue_.end(), due,
                               [](Clock::time_point time, const Queued& queued) { return time < queued.due; });
    queue_.insert(at, Queued{due, std::move(report)});
    changed_.notify_all();
}

size_t SimHidConnection::Pending() const
{
    std::lock_guard guard(lock_);
    return queue_.size();
}

bool SimHidConnection::ReaderWaits() const
{
    std::lock_guard guard(lock_);
    // A reader counts as waiting only when nothing at the front is due yet.
    return waiting_ > 0 && (queue_.empty() || queue_.front().due > Clock::now());
}

size_t SimHidConnection::Readable() const
{
    std::lock_guard guard(lock_);
    const Clock::time_point now = Clock::now();
    return static_cast<size_t>(
        std::count_if(queue_.begin(), queue_.end(), [&](const Queued& queued) { return queued.due <= now; }));
}
