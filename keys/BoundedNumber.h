#pragma once

#include <string_view>

// A number typed into an edit or stored as text: leading blanks skipped, an
// optional '+', then digits held to 0..maximum. Negatives, blanks and
// non-numbers read 0, so a value never wraps.
int ParseBoundedNumber(std::string_view text, int maximum);
