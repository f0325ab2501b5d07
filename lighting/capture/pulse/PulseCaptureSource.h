#pragma once

#include "lighting/capture/CaptureSource.h"

#include <cstdint>
#include <string>

#include <pulse/pulseaudio.h>

// Records what the default sink plays, from that sink's monitor source, over
// libpulse's asynchronous API (PulseAudio and pipewire-pulse alike). The
// stream never moves on its own: on a new default sink, or when the stream or
// the server goes, it is made again on the default's monitor of the moment.
// With no server it retries every 2 s. All of it runs on libpulse's mainloop
// thread; Stop tears down under the mainloop lock and then stops that thread.
class PulseCaptureSource : public CaptureSource {
public:
    PulseCaptureSource();
    ~PulseCaptureSource() override;

    bool Start(CaptureSink& sink) override;
    void Stop() override;

private:
    static void OnContextState(pa_context* context, void* self);
    static void OnContextEvent(pa_context* context, pa_subscription_event_type_t event, uint32_t index, void* self);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void OnSinkInfo(pa_context* context, const pa_sink_info* info, int eol, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnStreamRead(pa_stream* stream, size_t bytes, void* self);
    static void OnRetry(pa_mainloop_api* api, pa_time_event* event, const timeval* when, void* self);

    void Connect();
    void ScheduleRetry();
    void DropContext();
    void DropStream();
    void AskDefaultSink();
    void Record(const std::string& monitor, int rate, int channels);

    CaptureSink* sink_ = nullptr;
    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* retry_ = nullptr;
    std::string sinkName_;      // the default sink recorded now, empty when none
    bool reportedNoServer_ = false;
    bool stopping_ = false;
};
