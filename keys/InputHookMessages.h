#pragma once

#include <array>
#include <string_view>

// The registered messages of the input hook, numbered 1 to 20 as the hook
// numbers them; each name gives the same message number in every window of
// the process. The 15th and the 19th are the same name.
namespace InputHookMessages {

constexpr std::array<std::string_view, 20> kNames = {
    "WM_HOOK_KEY_SINGLEKEY_MSG",       "WM_HOOK_KEY_HITKEY_MSG",
    "WM_HOOK_KEY_KBMACRO_MSG",         "WM_HOOK_KEY_MSMACRO_MSG",
    "WM_HOOK_KEY_KBMACROSINGLE_MSG",   "WM_HOOK_KEY_KBMACROPREVIOUS_MSG",
    "WM_HOOK_KEY_KBMACROLATER_MSG",    "WM_HOOK_MOU_SINGLEKEY_MSG",
    "WM_HOOK_MOU_HITKEY_MSG",          "WM_HOOK_MOU_KBMACRO_MSG",
    "WM_HOOK_MOU_MSMACRO_MSG",         "WM_HOOK_KEY_MSMACROSINGLE_MSG",
    "WM_HOOK_KEY_MSMACROPREVIOUS_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG",
    "UWM_MOUSERBUTTONDOWN_USER_MSG",   "UWM_MOUSELBUTTONUP_USER_MSG",
    "UWM_MOUSELBUTTONDOWN_USER_MSG",   "UWM_MOUSERBUTTONUP_USER_MSG",
    "UWM_MOUSERBUTTONDOWN_USER_MSG",   "UWM_MOUSEMOVE_USER_MSG"};

// The hook's modes and the message (by its number above; 0 for none) that
// reports each keyboard and each mouse event in that mode.
struct ModeRow {
    int mode;
    int keyboardMessage;
    int mouseMessage;
};

constexpr std::array<ModeRow, 9> kModes{{
    {1, 1, 0},    // key capture of the key-set page
    {2, 2, 0},    //
    {4, 3, 4},    // record, append at the end
    {8, 6, 13},   // record, insert before the selected event
    {16, 7, 14},  // record, insert after the selected event
    {32, 5, 12},  // re-record the selected event
    {256, 8, 0},  //
    {512, 9, 0},  //
    {1024, 10, 0}, //
}};

constexpr int kKeyCaptureMode = 1;
// The modes that record a macro: append, insert before, insert after and
// re-record an event.
constexpr bool IsRecordingMode(int mode) { return mode == 4 || mode == 8 || mode == 16 || mode == 32; }

// The name of message `number` (1 to 20); empty outside.
constexpr std::string_view Name(int number)
{
    return number >= 1 && number <= static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(number - 1)]
                                                                     : std::string_view();
}

// The row of `mode`, or nullptr.
constexpr const ModeRow* FindMode(int mode)
{
    for (const ModeRow& row : kModes)
        if (row.mode == mode)
            return &row;
    return nullptr;
}

} // namespace InputHookMessages
