#pragma once

#include "lighting/capture/CAudioManager.h"

#include "ui/Messages.h"
#include "ui/WindowHandle.h"

#include <cstdint>

// The audio capture's entry point, one per process. Control(9963, command,
// value): 0 names the window that receives the data blocks (value = its
// handle's id), 1 starts the capture, 2 stops it. The receiver gets each
// spectrum as a sent copy-data message with dwData 1 (2000 bytes), a notice
// with dwData 4 before a start and 3 before a stop (2000 bytes announced, no
// data). Analysed blocks are announced by posting kBlocksReady (once until
// they are taken), on which the receiver calls DeliverPending.
class CAudioRecorImpl {
public:
    static constexpr int kControlKey = 9963;
    static constexpr int kSetReceiver = 0;
    static constexpr int kStart = 1;
    static constexpr int kStop = 2;
    static constexpr uintptr_t kSpectrumBlock = 1;
    static constexpr uintptr_t kStopNotice = 3;
    static constexpr uintptr_t kStartNotice = 4;
    static constexpr ui::MessageId kBlocksReady = 1126;

    static CAudioRecorImpl& Instance();

    explicit CAudioRecorImpl(CAudioManager::SourceFactory factory = CAudioManager::DefaultSources);
    CAudioRecorImpl(const CAudioRecorImpl&) = delete;
    CAudioRecorImpl& operator=(const CAudioRecorImpl&) = delete;

    void Control(int key, int command, uint64_t value);
    // UI thread: sends the waiting spectra to the receiver.
    void DeliverPending();
    CAudioManager& manager() { return manager_; }

private:
    void SendBlock(uintptr_t dwData, const void* data);
    void Wake();

    std::atomic<uint64_t> receiver_{0};
    CAudioManager manager_;
};
