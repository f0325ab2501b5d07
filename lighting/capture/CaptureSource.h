#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a capture source delivers: interleaved signed 16-bit little-endian
// samples of the named source at its own rate and channel count.
struct CaptureFormat {
    std::string source;
    int channels = 0;
    int rate = 0;
};

// Called on the source's own thread.
class CaptureSink {
public:
    virtual ~CaptureSink() = default;
    // A new stream starts (first or after following another sink).
    virtual void OnFormat(const CaptureFormat& format) = 0;
    // `count` values (frames x channels); they are valid only during the call.
    virtual void OnSamples(const int16_t* values, size_t count) = 0;
    // No server answers; the source keeps trying on its own.
    virtual void OnNoServer() = 0;
};

// A place the system's played sound comes from. Start returns at once; the
// source delivers on its thread until Stop, which returns only once no sink
// call runs or will run.
class CaptureSource {
public:
    virtual ~CaptureSource() = default;
    virtual bool Start(CaptureSink& sink) = 0;
    virtual void Stop() = 0;
};
