/*
 * Reads and writes the decimal red, green and blue components typed into the lighting page's
 * edits, clamping parsed values to 0 to 255.
 */
#include "lighting/ColourText.h"

#include <cctype>

namespace ColourText {

uint8_t Parse(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    // Below the range is 0, as an empty entry is.
    if (at < text.size() && text[at] == '-')
        return 0;
    if (at < text.size() && text[at] == '+')
        ++at;
    int value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // Checked after each digit, so the int never overflows: "300" returns 255 at its third
        // digit.
        if (value > 255)
            return 255;
    }
    return static_cast<uint8_t>(value);
}

std::string Format(int value)
{
    return std::to_string(value);
}

} // namespace ColourText
