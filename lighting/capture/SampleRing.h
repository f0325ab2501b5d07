#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The latest 1024 sample values, oldest first when read out. A short block
// only moves the window on, so an analysis never reads past what came in.
class SampleRing {
public:
    static constexpr size_t kSize = 1024;

    void Append(const int16_t* values, size_t count);
    // Copies the 1024 values, oldest first; zeros stand where nothing came yet.
    void CopyOut(std::array<int16_t, kSize>& out) const;

private:
    std::array<int16_t, kSize> values_{};
    size_t next_ = 0;
};
