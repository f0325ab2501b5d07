/*
 * Turns a key's stored assignment into tooltip text. DescribeKeyFunction switches on the type byte
 * and picks labels from the function tables, the factory tooltip tables, the key code table or the
 * user's macro names. Compose later translates and joins them. Combination keys go through
 * KeyCombinationNames, which falls back from an exact key row to modifier bits plus one key. A
 * nullopt result means the caller keeps the tooltip it had.
 */
#include "keys/KeyFunctionText.h"

#include "keys/KeyAssignmentTypes.h"
#include "keys/KeyCodeTable.h"
#include "keys/KeyFunctionTables.h"
#include "keys/KeyTooltipTables.h"

namespace {

// These four type bytes are the ones KeyTooltipTables::ForFactoryType switches on.
constexpr uint8_t kFactoryMouse = 0x16;
constexpr uint8_t kFactoryLights = 0x22;
constexpr uint8_t kFactoryLayers = 0x23;
constexpr uint8_t kModeKey = 0xA0;
constexpr uint8_t kKeyboardMacroKey = 0xD0;
constexpr uint8_t kSwingRightBit = 0x80;

std::optional<KeyFunctionText> Label(std::string_view key)
{
    return KeyFunctionText{{key}, {}};
}

std::optional<KeyFunctionText> FromTable(std::span<const KeyFunctionRow> table, const KeyAssignment& assignment)
{
    const int row = KeyFunctionTables::Find(table, assignment);
    if (row < 0)
        return std::nullopt;
    return Label(table[static_cast<size_t>(row)].labelKey);
}

// The macro-key table is matched on type and param1 only, so {0xD0, 0xA1, any param2} reads as the
// record label. Anything else falls back to a key code row with exactly these bytes.
std::optional<KeyFunctionText> KeyboardMacroKey(const KeyAssignment& assignment)
{
    for (const KeyFunctionRow& row : KeyTooltipTables::kKeyboardMacroKeys)
        if (row.record.type == assignment.type && row.record.param1 == assignment.param1)
            return Label(row.labelKey);
    const int row = KeyCodeTable::FindByAssignment(assignment.type, assignment.param1, assignment.param2);
    if (row < 0)
        return std::nullopt;
    return Label(KeyCodeTable::kRows[static_cast<size_t>(row)].nameKey);
}

} // namespace

std::string KeyFunctionText::Compose(const std::function<std::string(std::string_view)>& translate) const
{
    // A macro name has no language keys, so the typed text is shown untranslated; with neither,
    // the result is empty.
    if (keys.empty())
        return typed;
    std::string text;
    // Example: keys {a, b} give translate(a) + "+" + translate(b).
    for (std::string_view key : keys) {
        if (!text.empty())
            text += '+';
        text += translate(key);
    }
    return text;
}

std::vector<std::string_view> KeyCombinationNames(uint8_t type, uint8_t param1, uint8_t param2)
{
    const int exact = KeyCodeTable::FindByAssignment(type, param1, param2);
    if (exact >= 0)
        return {KeyCodeTable::kRows[static_cast<size_t>(exact)].nameKey};
    // Reached only when no key row carries these all-zero bytes.
    if (param1 == 0 && param2 == 0)
        return {"close_text"};
    std::vector<std::string_view> names;
    // This relies on rows 0 to 7 holding one modifier bit each in param1, so names come out in bit
    // order.
    for (int row = 0; row < KeyCodeTable::kModifierRows; ++row) {
        const KeyCodeRow& modifier = KeyCodeTable::kRows[static_cast<size_t>(row)];
        if (param1 & modifier.param1)
            names.push_back(modifier.nameKey);
    }
    if (param2 != 0) {
        // The key is looked up as a plain type-0x20 key with no modifiers, whatever the incoming
        // type, so a type-0x00 record names its key the same way.
        const int key = KeyCodeTable::FindByAssignment(AssignmentType::kKey, 0, param2);
        if (key >= 0)
            names.push_back(KeyCodeTable::kRows[static_cast<size_t>(key)].nameKey);
    }
    return names;
}

std::optional<KeyFunctionText> DescribeKeyFunction(const KeyAssignment& assignment, KeyTooltipPage page,
                                                   std::span<const std::string> macroNames)
{
    switch (assignment.type) {
    case AssignmentType::kNone:
    case AssignmentType::kKey: {
        std::vector<std::string_view> names = KeyCombinationNames(assignment.type, assignment.param1, assignment.param2);
        if (names.empty())
            return std::nullopt;
        return KeyFunctionText{std::move(names), {}};
    }
    case AssignmentType::kMouseButton: {
        // Matched on param1 alone, so a mask outside the five rows gives nullopt.
        for (const KeyFunctionRow& row : KeyFunctionTables::kMouseButtons)
            if (row.record.param1 == assignment.param1)
                return Label(row.labelKey);
        return std::nullopt;
    }
    case AssignmentType::kSwing:
        return Label(assignment.param2 & kSwingRightBit ? KeyFunctionTables::kSwingRight
                                                        : KeyFunctionTables::kSwingLeft);
    case AssignmentType::kWheel:
        // param2 is read as signed: 0xFD is -3 and reads as wheel down, while 0 counts as up.
        return Label(static_cast<int8_t>(assignment.param2) < 0 ? KeyFunctionTables::kWheelDown
                                                                : KeyFunctionTables::kWheelUp);
    case AssignmentType::kDpi:
        for (const KeyFunctionRow& row : KeyFunctionTables::kDpiFunctions)
            if (row.record.param1 == assignment.param1)
                return Label(row.labelKey);
        return std::nullopt;
    case AssignmentType::kFire:
        return Label(KeyFunctionTables::kFire);
    case AssignmentType::kMedia:
        return FromTable(KeyFunctionTables::kMediaKeys, assignment);
    case AssignmentType::kSystem:
        for (const KeyFunctionRow& row : KeyFunctionTables::kSystemKeys)
            if (row.record.param1 == assignment.param1)
                return Label(row.labelKey);
        return std::nullopt;
    case AssignmentType::kMacro:
    case AssignmentType::kMacroCycled:
        // param1 indexes the caller's macro names; an index past them gives nullopt.
        if (assignment.param1 >= macroNames.size())
            return std::nullopt;
        return KeyFunctionText{{}, macroNames[assignment.param1]};
    case AssignmentType::kRecoilKey:
        // Recoil patterns are never named on the keyboard page.
        if (page == KeyTooltipPage::Keyboard || assignment.param1 >= KeyFunctionTables::kRecoilNames.size())
            return std::nullopt;
        return Label(KeyFunctionTables::kRecoilNames[assignment.param1]);
    case kFactoryMouse:
    case kFactoryLights:
    case kFactoryLayers:
    case kModeKey:
        // These match all three bytes, unlike the macro-key path.
        return FromTable(KeyTooltipTables::ForFactoryType(assignment.type), assignment);
    case kKeyboardMacroKey:
        if (page == KeyTooltipPage::Keyboard)
            return KeyboardMacroKey(assignment);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}
