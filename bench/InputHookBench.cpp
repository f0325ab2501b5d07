// The X11 input hook on a private Xvfb: how long a key sent through XTest
// takes to reach the hook's sink, where the record gets its time stamp
// (median and 99th percentile), and what the reader thread costs at 100
// events a second and while nothing happens (CPU time and wake-ups).
#include "keys/InputHookBackend.h"
#include "keys/linux/XInputHook.h"
#include "tests/ui_qt/XvfbSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
// Last: Xlib defines names (None, Bool) the headers above use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr unsigned kKeycodeA = 38; // "a" on the server's default keymap

// Counts the events and notes when the last one came.
class TimingSink : public InputHookSink {
public:
    bool OnHookKey(uint32_t, bool, bool) override
    {
        std::lock_guard lock(mutex_);
        ++count_;
        last_ = SteadyClock::now();
        arrived_.notify_all();
        return true;
    }
    void OnHookButton(int, bool, ui::Point) override {}

    // Waits for the event after the first `count` ones; when it came.
    SteadyClock::time_point WaitBeyond(int count)
    {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return count_ > count; });
        return last_;
    }
    int Count()
    {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    int count_ = 0;
    SteadyClock::time_point last_;
};

std::set<std::string> Threads()
{
    std::set<std::string> threads;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                threads.insert(entry->d_name);
        closedir(tasks);
    }
    return threads;
}

struct ThreadUse {
    double cpuMs = 0;
    long wakeUps = 0;
};

ThreadUse UseOf(const std::string& thread)
{
    ThreadUse use;
    std::ifstream stat("/proc/self/task/" + thread + "/stat");
    std::string line;
    std::getline(stat, line);
    // Fields after the name in parentheses: state is the 3rd, utime the
    // 14th and stime the 15th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::vector<std::string> values;
    for (std::string value; fields >> value;)
        values.push_back(value);
    if (values.size() > 12)
        use.cpuMs = (std::stod(values[11]) + std::stod(values[12])) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream status("/proc/self/task/" + thread + "/status");
    for (std::string entry; std::getline(status, entry);)
        if (entry.starts_with("voluntary_ctxt_switches:"))
            use.wakeUps = std::stol(entry.substr(entry.find(':') + 1));
    return use;
}

// The hook running on a private server with a second connection that sends
// XTest keys, and the hook's reader thread found among the process's threads.
class HookOnXvfb {
public:
    bool Start(benchmark::State& state)
    {
        if (!XvfbSession::Have("Xvfb") || !xvfb_.Start()) {
            state.SkipWithError("Xvfb is not there or did not start");
            return false;
        }
        sender_ = XOpenDisplay(nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        if (!sender_ || !XTestQueryExtension(sender_, &event, &error, &major, &minor)) {
            state.SkipWithError("no XTest on the server");
            return false;
        }
        const std::set<std::string> before = Threads();
        if (!hook_.Start({}, sink_)) {
            state.SkipWithError("the input hook did not start");
            return false;
        }
        for (const std::string& thread : Threads())
            if (!before.contains(thread))
                reader_ = thread;
        return !reader_.empty();
    }
    ~HookOnXvfb()
    {
        hook_.Stop();
        if (sender_)
            XCloseDisplay(sender_);
    }
    // Sends a press or release of A; returns when it was sent.
    SteadyClock::time_point Send(bool press)
    {
        XTestFakeKeyEvent(sender_, kKeycodeA, press ? True : False, CurrentTime);
        const SteadyClock::time_point sent = SteadyClock::now();
        XFlush(sender_);
        return sent;
    }
    TimingSink& Sink() { return sink_; }
    ThreadUse ReaderUse() const { return UseOf(reader_); }

private:
    XvfbSession xvfb_;
    Display* sender_ = nullptr;
    TimingSink sink_;
    XInputHook hook_;
    std::string reader_;
};

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

void KeyToRecordLatency(benchmark::State& state)
{
    HookOnXvfb hook;
    if (!hook.Start(state))
        return;
    std::vector<double> latencies;
    for (auto _ : state) {
        latencies.clear();
        for (int i = 0; i < 2000; ++i) {
            const int seen = hook.Sink().Count();
            const SteadyClock::time_point sent = hook.Send(i % 2 == 0);
            const SteadyClock::time_point arrived = hook.Sink().WaitBeyond(seen);
            latencies.push_back(std::chrono::duration<double, std::milli>(arrived - sent).count());
        }
    }
    state.counters["median_ms"] = Percentile(latencies, 0.5);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
}
BENCHMARK(KeyToRecordLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100 events a second for 5 s, then 5 s of nothing.
void ReaderCpu(benchmark::State& state)
{
    HookOnXvfb hook;
    if (!hook.Start(state))
        return;
    ThreadUse busy;
    ThreadUse idle;
    for (auto _ : state) {
        const ThreadUse start = hook.ReaderUse();
        SteadyClock::time_point next = SteadyClock::now();
        for (int i = 0; i < 500; ++i) {
            hook.Send(i % 2 == 0);
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
        const ThreadUse middle = hook.ReaderUse();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const ThreadUse end = hook.ReaderUse();
        busy = {middle.cpuMs - start.cpuMs, middle.wakeUps - start.wakeUps};
        idle = {end.cpuMs - middle.cpuMs, end.wakeUps - middle.wakeUps};
    }
    state.counters["busy_cpu_pct"] = busy.cpuMs / 5000.0 * 100.0;
    state.counters["idle_cpu_ms"] = idle.cpuMs;
    state.counters["idle_wakeups"] = static_cast<double>(idle.wakeUps);
    state.counters["events_seen"] = hook.Sink().Count();
}
BENCHMARK(ReaderCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
