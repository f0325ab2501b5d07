#pragma once

#include <array>
#include <string_view>

// The language text ids the program puts into controls itself, beside those
// its layouts name: every language file holds each of them. A change that
// shows a new id from code adds it here and to every language file.
constexpr std::array<std::string_view, 28> kProgramTextIds = {
    // The lighting switch of the main window.
    "控制灯光", "不控制灯光",
    // The selector entries' names, by the device kind's folder.
    "mouse", "keyboard", "MousePad", "HD",
    // Message boxes.
    "message_text_2", "message_text_4", "message_text_4_1", "message_text_4_2", "message_text_4_3",
    "message_text_5", "message_text_6", "message_text_7", "message_text_16", "message_text_17",
    "message_text_22", "message_text_25", "macro_hook_failed_text",
    // The phone on the mouse pad's charger, in its power widget.
    "Phone_type_iphone", "Phone_type_samsung", "Phone_type_other", "Phone_type_no_device",
    // The about box's version label.
    "software_rev_text",
    // The names an emptied group name of the music window gets back.
    "第一组", "第二组", "第三组", "第四组",
};
