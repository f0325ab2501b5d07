/*
 * Runs the recorder end to end on the headless UI. A tone source thread feeds it, its wake-up
 * message arrives at a test window, and the window pulls the pending spectra, which the recorder
 * sends back as copy-data records. The fixture's window handler counts wake-ups, calls
 * DeliverPending for each, and stores each record's tag, its size, whether it carried data and its
 * peak bin. Commands reach the recorder through Control, which acts only on its own key; the
 * receiver must be named before Start for any record to arrive.
 */
#include "lighting/capture/CAudioRecorImpl.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

// A source that plays a 1 kHz tone at 48 kHz stereo from its own thread, as
// much as the test asks for.
class ToneSource : public CaptureSource {
public:
    // `blocks` bounds how many blocks the thread plays before it ends on its own.
    explicit ToneSource(int blocks) : blocks_(blocks) {}
    bool Start(CaptureSink& sink) override
    {
        thread_ = std::thread([this, &sink] {
            sink.OnFormat(CaptureFormat{"tone", 2, 48000});
            // 960 values are 480 stereo frames, 10 ms at 48 kHz; a sine of frame/48 cycles gives 1
            // kHz.
            std::vector<int16_t> block(960);
            for (int b = 0, frame = 0; b < blocks_; ++b) {
                for (size_t i = 0; i < block.size(); i += 2, ++frame)
                    block[i] = block[i + 1] = static_cast<int16_t>(300 * std::sin(6.283185307179586 * frame / 48.0));
                sink.OnSamples(block.data(), block.size());
            }
        });
        return true;
    }
    void Stop() override
    {
        // Stop waits for the thread, which holds the sink by reference.
        if (thread_.joinable())
            thread_.join();
    }

private:
    int blocks_;
    std::thread thread_;
};

struct Received {
    uintptr_t dwData;
    uint32_t cbData;
    bool hasData;
    int peak;
};

class AudioRecorder : public ::testing::Test {
protected:
    AudioRecorder()
    {
        skin.Add("w.xml", R"(<Window size="200,100"><VerticalLayout/></Window>)");
        window = std::make_unique<uitest::TestWindow>("w.xml");
        handle = window->Open();
        window->onMessage = [this](ui::MessageId id, ui::WParam wParam, ui::LParam lParam) -> ui::LResult {
            if (id == CAudioRecorImpl::kBlocksReady) {
                ++wakes;
                recorder.DeliverPending();
            } else if (id == ui::Msg::CopyData) {
                EXPECT_EQ(wParam, handle.id);
                const auto* record = reinterpret_cast<const ui::CopyDataRecord*>(lParam);
                int peak = 0;
                if (record->lpData) {
                    const auto* bins = static_cast<const int32_t*>(record->lpData);
                    // The peak search starts at bin 1 and skips bin 0, as CaptureProbe does.
                    peak = static_cast<int>(std::max_element(bins + 1, bins + kSpectrumBins) - bins);
                }
                received.push_back({record->dwData, record->cbData, record->lpData != nullptr, peak});
            }
            return 1;
        };
    }
    ui::HeadlessLoop& Loop() { return skin.platform.Headless(); }

    uitest::Skin skin;
    std::unique_ptr<uitest::TestWindow> window;
    ui::WindowHandle handle;
    int wakes = 0;
    std::vector<Received> received;
    CAudioRecorImpl recorder{[](AudioSourceChoice) { return std::make_unique<ToneSource>(20); }};
};

TEST_F(AudioRecorder, NoticesAroundTheRunAndOneBlockPerPacket)
{
    recorder.Control(CAudioRecorImpl::kControlKey, CAudioRecorImpl::kSetReceiver, handle.id);
    recorder.Control(CAudioRecorImpl::kControlKey, CAudioRecorImpl::kStart, 0);
    // Start sends one notice at once, on this thread and before any samples: tag 4, size 2000, no
    // data.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].dwData, 4u);
    EXPECT_EQ(received[0].cbData, 2000u);
    EXPECT_FALSE(received[0].hasData);
    // All 20 blocks arrive, less what the queue of 8 let go, with at least one wake-up.
    EXPECT_TRUE(Loop().WaitUntil([&] {
        Loop().RunPending();
        // The start notice is left out of the count, and the blocks the queue dropped are added
        // back.
        return received.size() - 1 + recorder.manager().droppedBlocks() == 20;
    }));
    EXPECT_GE(wakes, 1);
    for (size_t i = 1; i < received.size(); ++i) {
        EXPECT_EQ(received[i].dwData, 1u);
        EXPECT_EQ(received[i].cbData, 2000u);
        // 1024 values hold 512 frames, about 10.7 ms, so about 10.7 cycles of 1 kHz, which falls
        // in bin 11.
        EXPECT_EQ(received[i].peak, 11);
    }
    recorder.Control(CAudioRecorImpl::kControlKey, CAudioRecorImpl::kStop, 0);
    // After Stop, the last record is a notice tagged 3.
    EXPECT_EQ(received.back().dwData, 3u);
    EXPECT_FALSE(recorder.manager().IsActive());
}

TEST_F(AudioRecorder, OtherKeysAndCommandsDoNothing)
{
    // Any key other than kControlKey is ignored, so nothing starts.
    recorder.Control(9962, CAudioRecorImpl::kSetReceiver, handle.id);
    recorder.Control(9962, CAudioRecorImpl::kStart, 0);
    EXPECT_FALSE(recorder.manager().IsActive());
    // An unknown command is ignored, and Start still works after it.
    recorder.Control(CAudioRecorImpl::kControlKey, 7, 0);
    recorder.Control(CAudioRecorImpl::kControlKey, CAudioRecorImpl::kStart, 0);
    EXPECT_TRUE(recorder.manager().IsActive());   // running, but no receiver was named
    EXPECT_TRUE(received.empty());
}

} // namespace
