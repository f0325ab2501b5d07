#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The colours of the palette's file: eight uppercase hexadecimal digits of
// the 32-bit ARGB value.
namespace ColourString {

// Reads a colour as the C library reads an unsigned hexadecimal number:
// leading white space and a "0x" are skipped, reading stops at the first
// character that is not a hexadecimal digit, a text without digits is 0.
// A value beyond 32 bits is 0xFFFFFFFF (it saturates at 32 bits, not at the
// 64 bits of the platform's unsigned long).
uint32_t Parse(std::string_view text);
std::string Format(uint32_t argb);

} // namespace ColourString
