#include "device/catalogue/DetectionPass.h"
#include "device/catalogue/DetectionThread.h"
#include "device/hid/HidPlatform.h"
#include "sim/SimCatalogue.h"
#include "sim/SimDescriptors.h"
#include "sim/SimDevices.h"
#include "tests/device/RecordingBackend.h"
#include "tests/device/TraceCapture.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

enum class Event { Arrived, Removed };

struct Heard {
    Event event;
    size_t row;
    std::string path; // the entry's path while the owner handled it
    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& heard, std::ostream* out)
{
    *out << "{" << (heard.event == Event::Arrived ? "arrived" : "removed") << ", row " << heard.row << ", "
         << heard.path << "}";
}

constexpr Event kArrived = Event::Arrived;
constexpr Event kRemoved = Event::Removed;

// Stands where the main window will: hears arrivals, removals and the end of
// the first pass and looks at the shared entry table while it does.
class ListenerStandIn : public DetectionListener {
public:
    explicit ListenerStandIn(std::shared_ptr<DeviceEntryTable> entries) : entries_(std::move(entries)) {}

    void InterfaceArrived(size_t row) override { Record({kArrived, row, (*entries_)[row].devicePath}); }
    void InterfaceRemoved(size_t row) override { Record({kRemoved, row, (*entries_)[row].devicePath}); }
    void FirstPassDone() override
    {
        std::lock_guard lock(mutex_);
        ++activations_;
        changed_.notify_all();
    }

    // Each waits at most 20 s.
    bool WaitUntilHeard(size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 20s, [&] { return heard_.size() >= count; });
    }
    bool WaitUntilActivated()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 20s, [&] { return activations_ > 0; });
    }
    std::vector<Heard> Events() const
    {
        std::lock_guard lock(mutex_);
        return heard_;
    }
    void Clear()
    {
        std::lock_guard lock(mutex_);
        heard_.clear();
    }
    int Activations() const
    {
        std::lock_guard lock(mutex_);
        return activations_;
    }

private:
    void Record(Heard heard)
    {
        std::lock_guard lock(mutex_);
        heard_.push_back(std::move(heard));
        changed_.notify_all();
    }

    std::shared_ptr<DeviceEntryTable> entries_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Heard> heard_;
    int activations_ = 0;
};

class Detection : public ::testing::TestWithParam<bool> {
protected:
    Detection()
    {
        // The machine's own interfaces stay out of it.
        HidBackendRegistry::SetPlatformBackend(CreatePlatformHidBackend("/nonexistent-sysfs", "/nonexistent-dev"));
        recorder = RecordingBackend::Install(SimHidBackend::kPrefix, devices.Backend().shared_from_this());
    }
    ~Detection() override
    {
        if (thread)
            thread->Stop();
        recorder.reset();
        HidBackendRegistry::SetPlatformBackend(nullptr);
    }

    void Start()
    {
        thread = StartDetection(listener, std::make_shared<StopEvent>(), entries, DetectionOptions{GetParam()});
        ASSERT_NE(thread, nullptr);
        ASSERT_TRUE(listener->WaitUntilActivated());
    }

    // Checks ready() until it holds or 20 s have passed.
    static bool Eventually(const std::function<bool()>& ready)
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!ready()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    // Waits for a pass that began after this call (and wakes the thread, so
    // the hot-plug wait needs no event of its own).
    bool WaitFreshPass()
    {
        const int listed = (*recorder)->Listings();
        return Eventually([&] {
            HidBackendRegistry::NotifyChanged();
            return (*recorder)->Listings() >= listed + 2;
        });
    }

    // The path of a collection of interface 1 of a plugged product; a second
    // copy of a catalogue product names the product it copies.
    std::string Path(const std::string& product, const char* collection, const char* copies = nullptr) const
    {
        const SimProductInfo& info = *SimCatalogue::Find(copies ? copies : product);
        char fields[64];
        std::snprintf(fields, sizeof(fields), "&vid_%04x&pid_%04x&mi_01%s", info.vendorId, info.productId,
                      collection);
        return std::string(SimHidBackend::kPrefix) + product + fields;
    }

    SimDevices devices;
    std::unique_ptr<RecordingBackend::Installed> recorder;
    std::shared_ptr<DeviceEntryTable> entries = std::make_shared<DeviceEntryTable>();
    std::shared_ptr<ListenerStandIn> listener = std::make_shared<ListenerStandIn>(entries);
    std::unique_ptr<WorkerThread> thread;
};

TEST_P(Detection, IdlePassesListEveryTimeAndActivateOnce)
{
    Start();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(WaitFreshPass());
    EXPECT_EQ(listener->Activations(), 1);
    EXPECT_TRUE(listener->Events().empty());
    EXPECT_TRUE((*recorder)->Opened().empty());
}

TEST_P(Detection, WiredMouseArrivesCollectionByCollectionAndLeavesRowByRow)
{
    Start();
    devices.Plug("mouse");
    ASSERT_TRUE(listener->WaitUntilHeard(2));
    // col03 is listed before col04: row 5 (notifications) comes first.
    const std::vector<Heard> arrived = {{kArrived, 5, Path("mouse", "&col03")},
                                        {kArrived, 4, Path("mouse", "&col04")}};
    EXPECT_EQ(listener->Events(), arrived);
    EXPECT_TRUE((*entries)[4].connected);
    EXPECT_EQ((*entries)[4].devicePath, Path("mouse", "&col04"));

    // Only the two catalogued collections were ever opened, read-only while
    // matching and as a presence probe afterwards.
    for (const auto& record : (*recorder)->Opened()) {
        EXPECT_TRUE(record.path == Path("mouse", "&col03") || record.path == Path("mouse", "&col04"))
            << record.path;
        EXPECT_FALSE(record.mode.write) << record.path;
    }

    listener->Clear();
    devices.Unplug("mouse");
    ASSERT_TRUE(listener->WaitUntilHeard(2));
    // Probed in row order, unless the unplug fell between the two probes.
    EXPECT_THAT(listener->Events(), ::testing::UnorderedElementsAre(Heard{kRemoved, 4, ""}, Heard{kRemoved, 5, ""}));
    EXPECT_TRUE(entries->IsCandidate(DeviceIdentity(kSupportedDevices[4])));
}

TEST_P(Detection, SecondIdenticalMouseWaitsUntilTheFirstHasGone)
{
    Start();
    devices.Plug("mouse");
    ASSERT_TRUE(listener->WaitUntilHeard(2));
    auto second = std::make_shared<SimHidInterface>("mouse2", HidAttributes{0x320F, 0x7C1F, 0x0102},
                                                    SimCatalogue::kCommandInterface, SimDescriptors::CommandInterface());
    devices.Backend().Plug(second);
    ASSERT_TRUE(WaitFreshPass());
    EXPECT_EQ(listener->Events().size(), 2u);
    for (const auto& record : (*recorder)->Opened())
        EXPECT_EQ(record.path.find("mouse2"), std::string::npos) << record.path;

    // Once the first one goes, the second takes its rows.
    devices.Unplug("mouse");
    ASSERT_TRUE(listener->WaitUntilHeard(6));
    std::vector<Heard> heard = listener->Events();
    heard.erase(heard.begin(), heard.begin() + 2);
    const Heard removed4{kRemoved, 4, ""}, removed5{kRemoved, 5, ""};
    const Heard arrived5{kArrived, 5, Path("mouse2", "&col03", "mouse")};
    const Heard arrived4{kArrived, 4, Path("mouse2", "&col04", "mouse")};
    EXPECT_THAT(heard, ::testing::UnorderedElementsAre(removed4, removed5, arrived5, arrived4));
    // Each row is taken again only after it was given up; when the unplug
    // falls between the two probes of a pass, row 5 goes and comes back
    // before row 4 is found gone.
    auto at = [&](const Heard& event) { return std::find(heard.begin(), heard.end(), event) - heard.begin(); };
    EXPECT_LT(at(removed4), at(arrived4));
    EXPECT_LT(at(removed5), at(arrived5));
    EXPECT_LT(at(arrived5), at(arrived4)) << "a pass claims in enumeration order";
    devices.Backend().Unplug("mouse2");
}

TEST_P(Detection, HeadsetWithoutCollectionFieldTakesOnlyRow10)
{
    Start();
    devices.PlugHeadset();
    ASSERT_TRUE(listener->WaitUntilHeard(1));
    ASSERT_TRUE(WaitFreshPass());
    const std::vector<Heard> expected = {{kArrived, 10, SimDevices::CommandPath("headset")}};
    EXPECT_EQ(listener->Events(), expected);
}

TEST_P(Detection, ReceiverAndCableRoutesClaimTheirOwnRows)
{
    Start();
    devices.Plug("mouse-receiver");
    ASSERT_TRUE(listener->WaitUntilHeard(2));
    devices.Plug("mouse");
    ASSERT_TRUE(listener->WaitUntilHeard(4));
    std::vector<size_t> rows;
    for (const auto& heard : listener->Events())
        rows.push_back(heard.row);
    EXPECT_EQ(rows, (std::vector<size_t>{7, 6, 5, 4}));
}

TEST_P(Detection, StopEndsTheThreadWhileItWaits)
{
    TraceCapture trace;
    Start();
    // A thread that only waits ends well within the stop limit.
    EXPECT_EQ(thread->Stop(), WorkerThread::StopResult::Ended);
    EXPECT_TRUE(trace.Contains("抓取设备线程设定退出"));
}

TEST_P(Detection, FailedListingEndsTheThreadWithoutTheStopLine)
{
    TraceCapture trace;
    const auto failing = RecordingBackend::Install("broken:", nullptr, true);
    thread = StartDetection(listener, std::make_shared<StopEvent>(), entries, DetectionOptions{GetParam()});
    ASSERT_TRUE(Eventually([&] { return !thread->IsRunning(); }));
    EXPECT_EQ(listener->Activations(), 0);
    EXPECT_TRUE(listener->Events().empty());
    EXPECT_FALSE(trace.Contains("抓取设备线程设定退出"));
}

INSTANTIATE_TEST_SUITE_P(HotplugMonitor, Detection, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Monitor" : "Polling"; });

} // namespace
