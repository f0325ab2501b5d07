/*
 * Converts palette colours between text and 32-bit ARGB: Parse reads hexadecimal digits after
 * optional white space, a plus sign and a 0x prefix, saturating at 0xFFFFFFFF; Format writes eight
 * uppercase digits.
 */
#include "lighting/ColourString.h"

#include "base/HexDigit.h"

#include <cstdio>

namespace ColourString {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

uint32_t Parse(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    if (at < text.size() && text[at] == '+')
        ++at;
    // "0x" counts as a prefix only when a digit follows; else the 0 is the number.
    if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        HexDigitValue(text[at + 2]) >= 0)
        at += 2;
    uint64_t value = 0;
    for (; at < text.size(); ++at) {
        const int digit = HexDigitValue(text[at]);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Checked after each digit, so the 64-bit value never wraps: "123456789" returns
        // 0xFFFFFFFF at its ninth digit.
        if (value > 0xFFFFFFFFu)
            return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
}

std::string Format(uint32_t argb)
{
    char text[9];
    // Nine bytes hold the eight digits and the terminator.
    std::snprintf(text, sizeof(text), "%08X", argb);
    return text;
}

} // namespace ColourString
