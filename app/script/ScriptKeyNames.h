#pragma once

#include "app/script/ScriptLine.h"

#include <array>
#include <optional>
#include <string_view>

// Key names as Qt spells them ("A", "F5", "Return", "Ctrl+C"; "Control" is
// taken for "Ctrl", and the long forms "Escape", "Delete", "PageUp",
// "PageDown" for Qt's short ones): modifiers Ctrl, Shift and Alt joined to
// the key with '+'. The keys are those the toolkit knows: letters, digits,
// F1 to F24 and the named ones of kNamedKeys.
class ScriptKeyNames {
public:
    struct NamedKey {
        std::string_view name;
        int key;
        std::string_view text; // what it types without Ctrl or Alt
    };
    static const std::array<NamedKey, 19> kNamedKeys;

    // The key stroke a name spells, or nothing when it spells none.
    static std::optional<ScriptKeyStroke> Parse(std::string_view spelled);
};
