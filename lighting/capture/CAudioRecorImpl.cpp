/*
 * Routes the numeric control commands to the capture manager and forwards its spectra, plus start
 * and stop notices, to the receiving window as copy-data messages; the receiver's id is atomic
 * because Wake reads it on the capture thread.
 */
#include "lighting/capture/CAudioRecorImpl.h"

#include "base/Trace.h"
#include "ui/Messages.h"
#include "ui/WindowRegistry.h"

namespace {
// Every message announces this size, the spectrum's bins as 32-bit values, even the notices that
// carry no data.
constexpr uint32_t kBlockBytes = kSpectrumBins * sizeof(int32_t);
} // namespace

CAudioRecorImpl& CAudioRecorImpl::Instance()
{
    static CAudioRecorImpl instance;
    return instance;
}

CAudioRecorImpl::CAudioRecorImpl(CAudioManager::SourceFactory factory)
    : manager_([this] { Wake(); }, std::move(factory))
{
}

void CAudioRecorImpl::Control(int key, int command, uint64_t value)
{
    if (key != kControlKey)
        return;
    switch (command) {
    case kSetReceiver:
        receiver_ = value;
        break;
    case kStart:
        // The notice goes out before Start, so the receiver gets it even when the source fails to
        // start.
        SendBlock(kStartNotice, nullptr);
        if (manager_.Start())
            Trace("8385872mxogs");
        break;
    case kStop:
        SendBlock(kStopNotice, nullptr);
        manager_.Stop();
        break;
    default:
        break;
    }
}

void CAudioRecorImpl::DeliverPending()
{
    manager_.TakeBlocks([this](const SpectrumFrame& frame) { SendBlock(kSpectrumBlock, frame.data()); });
}

void CAudioRecorImpl::SendBlock(uintptr_t dwData, const void* data)
{
    const ui::WindowHandle receiver{receiver_.load()};
    if (!receiver)
        return;
    const ui::CopyDataRecord record{dwData, kBlockBytes, data};
    ui::SendMessage(receiver, ui::Msg::CopyData, static_cast<ui::WParam>(receiver.id),
                    reinterpret_cast<ui::LParam>(&record));
}

void CAudioRecorImpl::Wake()
{
    const ui::WindowHandle receiver{receiver_.load()};
    if (receiver)
        ui::PostMessage(receiver, CAudioRecorImpl::kBlocksReady);
}
