#pragma once

#include "device/driver/KeyAssignment.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a key's tooltip says it does: language keys, shown translated and
// joined with "+", or a name the user typed (a macro's), shown as it is.
struct KeyFunctionText {
    std::vector<std::string_view> keys;
    std::string typed;

    // The text shown: `translate` gives a language key's text.
    std::string Compose(const std::function<std::string(std::string_view)>& translate) const;
};

enum class KeyTooltipPage { Mouse, Keyboard };

// The function text of an assignment; nothing when the key keeps its
// previous tooltip (types without a text, a row or a macro that does not
// exist).
std::optional<KeyFunctionText> DescribeKeyFunction(const KeyAssignment& assignment, KeyTooltipPage page,
                                                   std::span<const std::string> macroNames);

// A key combination's names (types 0x00 and 0x20): the row with exactly
// these bytes; else each modifier whose bit is in param1, then the key whose
// usage is param2, joined with "+" (a 0 names nothing); "close_text" when
// both are 0. Empty when nothing matches.
std::vector<std::string_view> KeyCombinationNames(uint8_t type, uint8_t param1, uint8_t param2);
