/*
 * Reads a non-negative number from text. It skips leading blanks and one '+', then parses digits
 * with from_chars and clamps the result to maximum. For example, " +300" with a maximum of 255
 * reads 255. "-5", "", and "abc" read 0. "12abc" reads 12. Too many digits for the parse reads
 * maximum.
 */
#include "keys/BoundedNumber.h"

#include <algorithm>
#include <charconv>

int ParseBoundedNumber(std::string_view text, int maximum)
{
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return 0;
    text.remove_prefix(start);
    if (text.starts_with('-'))
        return 0;
    if (text.starts_with('+'))
        text.remove_prefix(1);
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end == text.data())
        return 0;
    if (error == std::errc::result_out_of_range)
        return maximum;
    return static_cast<int>(std::min<unsigned long long>(value, static_cast<unsigned long long>(maximum)));
}
