#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A colour component typed into one of the page's red, green and blue edits.
namespace ColourText {

// The component the text names: its decimal digits read as a number held
// at 255 (however many digits), an empty text or one without digits 0, a
// minus sign before the digits 0. Never wraps.
uint8_t Parse(std::string_view text);
// The text an edit shows for a component.
std::string Format(int value);

} // namespace ColourText
