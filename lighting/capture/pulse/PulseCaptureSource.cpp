/*
 * Drives libpulse from its threaded mainloop. Start creates the loop and a context. From then on,
 * the context's state callback either schedules a 2 s retry or, once ready, subscribes to server
 * events and asks for the default sink. The server-info answer asks for that sink's details when
 * it differs from the one recorded, the sink-info answer opens a record stream on its monitor, and
 * each read hands samples to the sink. context_, stream_ and retry_ are changed by callbacks on
 * the loop thread, and by Start and Stop only while they hold the mainloop lock.
 */
#include "lighting/capture/pulse/PulseCaptureSource.h"

#include "base/Trace.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
constexpr pa_usec_t kRetryUs = 2 * PA_USEC_PER_SEC;
constexpr const char* kClientName = "Veltrane Software";
// Three 10 ms blocks a fragment: the band levels go to the keyboard every
// third block anyway, and taking 100 fragments a second cost libpulse's
// thread more than the analysis itself.
constexpr pa_usec_t kFragmentUs = 30 * PA_USEC_PER_MSEC;
} // namespace

PulseCaptureSource::PulseCaptureSource() = default;

PulseCaptureSource::~PulseCaptureSource()
{
    Stop();
}

bool PulseCaptureSource::Start(CaptureSink& sink)
{
    // A running loop means Start already succeeded; a second call keeps the first sink.
    if (mainloop_)
        return true;
    sink_ = &sink;
    stopping_ = false;
    reportedNoServer_ = false;
    mainloop_ = pa_threaded_mainloop_new();
    if (!mainloop_)
        return false;
    pa_threaded_mainloop_set_name(mainloop_, "audio capture");
    // Connect runs before the loop thread exists; its callbacks start arriving only once
    // pa_threaded_mainloop_start succeeds.
    pa_threaded_mainloop_lock(mainloop_);
    Connect();
    pa_threaded_mainloop_unlock(mainloop_);
    if (pa_threaded_mainloop_start(mainloop_) < 0) {
        pa_threaded_mainloop_lock(mainloop_);
        DropContext();
        pa_threaded_mainloop_unlock(mainloop_);
        pa_threaded_mainloop_free(mainloop_);
        mainloop_ = nullptr;
        return false;
    }
    return true;
}

void PulseCaptureSource::Stop()
{
    if (!mainloop_)
        return;
    pa_threaded_mainloop_lock(mainloop_);
    // Set under the lock so no callback that runs afterwards schedules a retry or reconnects.
    stopping_ = true;
    DropContext();
    pa_threaded_mainloop_unlock(mainloop_);
    // Stopping the loop ends its thread, so no sink call runs once this returns; the loop is freed
    // only after that.
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
    mainloop_ = nullptr;
    sink_ = nullptr;
}

void PulseCaptureSource::Connect()
{
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop_);
    context_ = pa_context_new(api, kClientName);
    if (!context_) {
        ScheduleRetry();
        return;
    }
    pa_context_set_state_callback(context_, &PulseCaptureSource::OnContextState, this);
    // Never start a server of our own: with none running there is nothing to record.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        DropContext();
        ScheduleRetry();
    }
}

void PulseCaptureSource::ScheduleRetry()
{
    if (stopping_ || retry_)
        return;
    // The sink hears of a missing server once per outage; READY clears the flag, so a later loss
    // reports again.
    if (!reportedNoServer_) {
        reportedNoServer_ = true;
        Trace("audio capture: no sound server");
        sink_->OnNoServer();
    }
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop_);
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), kRetryUs);
    retry_ = api->time_new(api, &when, &PulseCaptureSource::OnRetry, this);
}

void PulseCaptureSource::OnRetry(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* self)
{
    auto* source = static_cast<PulseCaptureSource*>(self);
    // The event is freed and retry_ cleared before reconnecting, so a failing Connect can queue a
    // fresh retry.
    api->time_free(event);
    source->retry_ = nullptr;
    if (!source->stopping_ && !source->context_)
        source->Connect();
}

void PulseCaptureSource::DropStream()
{
    if (!stream_)
        return;
    // Callbacks are cleared first so the disconnect's state change does not reach OnStreamState,
    // which would drop the stream again and ask for a new one.
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    sinkName_.clear();
}

void PulseCaptureSource::DropContext()
{
    DropStream();
    // DropContext also cancels a queued retry; callers that want another attempt call
    // ScheduleRetry after it.
    if (retry_) {
        pa_threaded_mainloop_get_api(mainloop_)->time_free(retry_);
        retry_ = nullptr;
    }
    if (!context_)
        return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

void PulseCaptureSource::OnContextState(pa_context* context, void* self)
{
    auto* source = static_cast<PulseCaptureSource*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
        source->reportedNoServer_ = false;
        pa_context_set_subscribe_callback(context, &PulseCaptureSource::OnContextEvent, self);
        // Server events include changes of the default sink; the operation handle is not needed,
        // so it is released at once.
        if (pa_operation* op = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr))
            pa_operation_unref(op);
        source->AskDefaultSink();
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // Lost or never reached: start over with a fresh context after a pause.
        source->DropContext();
        source->ScheduleRetry();
        break;
    default:
        break;
    }
}

void PulseCaptureSource::OnContextEvent(pa_context*, pa_subscription_event_type_t event, uint32_t, void* self)
{
    // The default sink may have changed; the answer tells.
    if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER)
        static_cast<PulseCaptureSource*>(self)->AskDefaultSink();
}

void PulseCaptureSource::AskDefaultSink()
{
    if (pa_operation* op = pa_context_get_server_info(context_, &PulseCaptureSource::OnServerInfo, this))
        pa_operation_unref(op);
}

void PulseCaptureSource::OnServerInfo(pa_context* context, const pa_server_info* info, void* self)
{
    auto* source = static_cast<PulseCaptureSource*>(self);
    // With no default sink, recording stops until a later server event names one.
    if (!info || !info->default_sink_name || !*info->default_sink_name) {
        if (source->stream_) {
            source->DropStream();
            Trace("audio capture: idle");
        }
        return;
    }
    if (source->stream_ && source->sinkName_ == info->default_sink_name)
        return;
    if (pa_operation* op = pa_context_get_sink_info_by_name(context, info->default_sink_name,
                                                            &PulseCaptureSource::OnSinkInfo, self))
        pa_operation_unref(op);
}

void PulseCaptureSource::OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self)
{
    // The answer ends with a call whose eol is nonzero and whose info is null; only the real entry
    // is used.
    if (eol != 0 || !info || !info->monitor_source_name)
        return;
    auto* source = static_cast<PulseCaptureSource*>(self);
    // Checked again because the default may have been asked for twice before either answer
    // arrived.
    if (source->stream_ && source->sinkName_ == info->name)
        return;
    source->DropStream();
    // Set before the stream exists; every failure path in Record clears it again, so a sink that
    // failed is asked for afresh on the next event.
    source->sinkName_ = info->name;
    source->Record(info->monitor_source_name, static_cast<int>(info->sample_spec.rate),
                   info->sample_spec.channels);
}

void PulseCaptureSource::Record(const std::string& monitor, int rate, int channels)
{
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = static_cast<uint32_t>(rate);
    spec.channels = static_cast<uint8_t>(channels);
    if (!pa_sample_spec_valid(&spec)) {
        sinkName_.clear();
        return;
    }
    stream_ = pa_stream_new(context_, "music lighting", &spec, nullptr);
    if (!stream_) {
        sinkName_.clear();
        return;
    }
    pa_stream_set_state_callback(stream_, &PulseCaptureSource::OnStreamState, this);
    pa_stream_set_read_callback(stream_, &PulseCaptureSource::OnStreamRead, this);
    pa_buffer_attr attr;
    // All fields at (uint32_t)-1 leave the choice to the server; only fragsize is set, to 30 ms of
    // this format, which at 48 kHz stereo is 1440 frames, or 5760 bytes.
    std::memset(&attr, 0xff, sizeof(attr));
    attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kFragmentUs, &spec));
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_DONT_MOVE | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_record(stream_, monitor.c_str(), &attr, flags) < 0) {
        DropStream();
        return;
    }
    Trace("audio capture: recording %s s16le %dch %dHz", monitor.c_str(), channels, rate);
    // The sink learns the new format before any OnSamples of this stream.
    sink_->OnFormat(CaptureFormat{monitor, channels, rate});
}

void PulseCaptureSource::OnStreamState(pa_stream* stream, void* self)
{
    auto* source = static_cast<PulseCaptureSource*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED)
        return;
    // The monitored sink went (a stream that may not move ends with it):
    // record the default's monitor of the moment instead.
    source->DropStream();
    // Only a ready context can answer; when the context itself has failed, OnContextState handles
    // the restart.
    if (source->context_ && pa_context_get_state(source->context_) == PA_CONTEXT_READY)
        source->AskDefaultSink();
}

void PulseCaptureSource::OnStreamRead(pa_stream* stream, size_t, void* self)
{
    auto* source = static_cast<PulseCaptureSource*>(self);
    // Holes in the recording read as silence.
    static constexpr int16_t kSilence[2048]{};
    const void* data = nullptr;
    size_t bytes = 0;
    // Several fragments may be waiting; each peek returns one, and each must be dropped before the
    // next.
    while (pa_stream_readable_size(stream) > 0) {
        if (pa_stream_peek(stream, &data, &bytes) < 0)
            return;
        if (bytes == 0)
            return;
        // Bytes become int16 values: 5760 bytes are 2880 values, which is 1440 stereo frames.
        const size_t count = bytes / sizeof(int16_t);
        if (data) {
            source->sink_->OnSamples(static_cast<const int16_t*>(data), count);
        } else {
            // A hole is handed on in runs of at most 2048 zero values: a 5000-value hole gives
            // 2048, 2048 and 904.
            for (size_t done = 0; done < count; done += std::size(kSilence))
                source->sink_->OnSamples(kSilence, std::min(std::size(kSilence), count - done));
        }
        pa_stream_drop(stream);
    }
}
