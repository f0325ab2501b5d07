#pragma once

#include <cstddef>
#include <cstdint>

// One playback or recording endpoint as the audio chip's configuration
// library hands it out and takes it back (by value, 16 bytes).
struct AudioDeviceInfo {
    int32_t id = 0;
    int32_t type = 0;
    int32_t reserved = 0; // passed back unchanged
    int32_t state = 0;

    bool operator==(const AudioDeviceInfo&) const = default;
};

// The five functions of the audio chip's configuration library the program
// calls. Results are 0 for success. A property call passes the address of a
// pointer to a value buffer of kBufferSize bytes and, where the property
// takes one, of a pointer to a parameter buffer: reading, the library puts
// the value there as NUL-terminated ASCII text; writing, the first 4 bytes
// hold a 32-bit integer or IEEE float and the rest is zero. A parameter
// buffer holds a 32-bit channel (-1 the microphone's master controls, 0 the
// side-tone's) or, for virtual surround, the three words 4, -1, 0.
//
// Implementations: the simulated chip (sim/) and the machine's sound card
// through ALSA. All calls are made on the UI thread.
class AudioConfigLibrary {
public:
    static constexpr size_t kBufferSize = 1024;
    static constexpr int kPlayback = 0;
    static constexpr int kRecording = 1;

    virtual ~AudioConfigLibrary() = default;

    virtual int ConfLibInit() = 0;
    virtual int CreateDeviceList() = 0;
    // The number of endpoints of a data flow (kPlayback, kRecording).
    virtual int GetDeviceCount(int flow, int32_t* count) = 0;
    virtual int GetDeviceById(int flow, int32_t index, AudioDeviceInfo* info) = 0;
    // `name` is UTF-16 and NUL-terminated; `write` 0 reads, 1 writes.
    virtual int PropertyControl(AudioDeviceInfo device, const char16_t* name, uint8_t** value, uint8_t** parameter,
                                int write) = 0;
};
