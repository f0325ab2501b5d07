/*
 * Tests the script parser and the table of key names that scripted runs use.
 * ScriptParser::ParseLine turns one source line into a ScriptLine (command, control name and
 * ordinal, condition, value, text, row count, memory place and bytes, hook event) or into an error
 * string. The parameter tables check every field of a good line or the exact message for a bad
 * one. ScriptParser::Parse reads a whole script and keeps each line's number in the file, and on
 * the first bad line it keeps nothing. ScriptKeyNames::Parse is checked to map spelled strokes to
 * a key code, modifier bits and typed text, and to refuse names outside its table.
 */
#include "app/script/ScriptKeyNames.h"
#include "app/script/ScriptParser.h"
#include "tests/support/CaseName.h"
#include "ui/Messages.h"

#include <gtest/gtest.h>

namespace {

using Command = ScriptCommand;
using Condition = ScriptCondition;

// Expected fields for a line that parses. rows defaults to 0, so only the row-count cases set it.
struct GoodLine {
    const char* name;
    const char* source;
    Command command;
    std::string control;
    int ordinal;
    Condition condition;
    int value;
    std::string text;
    int rows = 0;
};

class ScriptParserGood : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptParserGood, ReadsTheLine)
{
    const GoodLine& want = GetParam();
    ScriptLine line;
    std::string error;
    // The line number 7 is arbitrary and must come back unchanged in lineNumber.
    ASSERT_EQ(ScriptParser::ParseLine(want.source, 7, line, error), ScriptParser::Result::Line) << error;
    EXPECT_EQ(line.lineNumber, 7);
    EXPECT_EQ(line.command, want.command);
    EXPECT_EQ(line.control.name, want.control);
    EXPECT_EQ(line.control.ordinal, want.ordinal);
    // Only expect and wait-for lines have their condition compared, so the Visible given in the
    // other cases is never checked.
    if (want.command == Command::Expect || want.command == Command::WaitFor) {
        EXPECT_EQ(line.condition, want.condition);
    }
    EXPECT_EQ(line.value, want.value);
    EXPECT_EQ(line.text, want.text);
    EXPECT_EQ(line.rows, want.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParserGood,
    ::testing::Values(
        GoodLine{"wait", "wait 250", Command::Wait, "", 0, Condition::Visible, 250, ""},
        GoodLine{"wait_for_default_limit", "wait-for mouse_page visible", Command::WaitFor, "mouse_page", 0,
                 Condition::Visible, 5000, ""},
        GoodLine{"wait_for_limit", "wait-for setbtn disabled 800", Command::WaitFor, "setbtn", 0,
                 Condition::Disabled, 800, ""},
        GoodLine{"wait_for_text", "wait-for title text Ready 900", Command::WaitFor, "title", 0, Condition::Text,
                 900, "Ready"},
        GoodLine{"wait_text", "wait-text update_status_text#1 DownloadOkText 60000", Command::WaitFor,
                 "update_status_text", 1, Condition::Text, 60000, "DownloadOkText"},
        GoodLine{"wait_for_quoted_number", "wait-for dpi text \"1600\"", Command::WaitFor, "dpi", 0,
                 Condition::Text, 5000, "1600"},
        GoodLine{"click_kth", "click device_select#2", Command::Click, "device_select", 2, Condition::Visible, 0,
                 ""},
        GoodLine{"hash_without_number_is_name", "click a#b", Command::Click, "a#b", 0, Condition::Visible, 0, ""},
        GoodLine{"blanks_around", " \t select  loud \r", Command::Select, "loud", 0, Condition::Visible, 0, ""},
        GoodLine{"unselect", "unselect loud", Command::Unselect, "loud", 0, Condition::Visible, 0, ""},
        GoodLine{"negative_value", "value level -20", Command::Value, "level", 0, Condition::Visible, -20, ""},
        GoodLine{"quoted_text", R"(text title "two \"words\" \\ here")", Command::Text, "title", 0,
                 Condition::Visible, 0, R"(two "words" \ here)"},
        GoodLine{"empty_text", "text title \"\"", Command::Text, "title", 0, Condition::Visible, 0, ""},
        GoodLine{"chinese_text", "expect-text app_title 鼠标", Command::Expect, "app_title", 0, Condition::Text, 0,
                 "鼠标"},
        GoodLine{"item", "item speed 3", Command::Item, "speed", 0, Condition::Visible, 3, ""},
        GoodLine{"menu", "menu about_menu", Command::Menu, "", 0, Condition::Visible, 0, "about_menu"},
        GoodLine{"answer", "answer cancel", Command::Answer, "", 0, Condition::Visible, 0, "cancel"},
        GoodLine{"file_path", "file \"my profile.json\"", Command::File, "", 0, Condition::Visible, 0,
                 "my profile.json"},
        GoodLine{"expect_hidden", "expect-hidden No_device_Link", Command::Expect, "No_device_Link", 0,
                 Condition::Hidden, 0, ""},
        GoodLine{"expect_value", "expect-value level 35", Command::Expect, "level", 0, Condition::Value, 35, ""},
        GoodLine{"expect_item", "expect-item rows#3 0", Command::Expect, "rows", 3, Condition::Item, 0, ""},
        GoodLine{"expect_rows", "expect-rows macro_action_list 12", Command::Expect, "macro_action_list", 0,
                 Condition::Rows, 0, "", 12},
        GoodLine{"wait_for_rows", "wait-for macro_action_list rows 4 60000", Command::WaitFor, "macro_action_list",
                 0, Condition::Rows, 60000, "", 4},
        GoodLine{"wait_for_rows_default_limit", "wait-for list#2 rows 0", Command::WaitFor, "list", 2,
                 Condition::Rows, 5000, "", 0},
        GoodLine{"expect_selected", "expect-selected red", Command::Expect, "red", 0, Condition::Selected, 0, ""},
        GoodLine{"expect_tooltip", "expect-tooltip key_0 \"Function: A\"", Command::Expect, "key_0", 0,
                 Condition::Tooltip, 0, "Function: A"},
        GoodLine{"expect_tooltip_title", "expect-tooltip-title key_0#2 Left", Command::Expect, "key_0", 2,
                 Condition::TooltipTitle, 0, "Left"},
        GoodLine{"screenshot", "screenshot out/window.png", Command::Screenshot, "", 0, Condition::Visible, 0,
                 "out/window.png"},
        GoodLine{"quit", "quit", Command::Quit, "", 0, Condition::Visible, 0, ""},
        GoodLine{"drag", "drag key_3 key_40#2", Command::Drag, "key_3", 0, Condition::Visible, 0, ""}),
    CaseName());

TEST(ScriptParser, DragNamesWhereThePointerLetsGo)
{
    ScriptLine line;
    std::string error;
    // The drop control and its ordinal go to target, separate from the dragged control.
    ASSERT_EQ(ScriptParser::ParseLine("drag key_3 key_40#2", 1, line, error), ScriptParser::Result::Line) << error;
    EXPECT_EQ(line.target.name, "key_40");
    EXPECT_EQ(line.target.ordinal, 2);
}

// Offsets are decimal or 0x hexadecimal, so 0x1A gives 26. Bytes are hex pairs, either joined or
// quoted with blanks between them. value holds a wait-memory limit or a sim-notify code.
struct MemoryLine {
    const char* name;
    const char* source;
    Command command;
    std::string device;
    std::string region;
    size_t offset;
    std::vector<uint8_t> bytes;
    int value;
};

class ScriptParserMemory : public ::testing::TestWithParam<MemoryLine> {};

TEST_P(ScriptParserMemory, ReadsThePlaceAndTheBytes)
{
    const MemoryLine& want = GetParam();
    ScriptLine line;
    std::string error;
    ASSERT_EQ(ScriptParser::ParseLine(want.source, 1, line, error), ScriptParser::Result::Line) << error;
    EXPECT_EQ(line.command, want.command);
    EXPECT_EQ(line.memory.device, want.device);
    EXPECT_EQ(line.memory.region, want.region);
    EXPECT_EQ(line.memory.offset, want.offset);
    EXPECT_EQ(line.memory.bytes, want.bytes);
    EXPECT_EQ(line.value, want.value);
}

// Both notify cases give the same code, since 1025 = 4 * 256 + 1 = 0x401. Notify lines leave
// region, offset and bytes empty or zero.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParserMemory,
    ::testing::Values(
        MemoryLine{"set_one_byte", "sim-set keyboard settings 22 02", Command::SimSet, "keyboard", "settings", 22,
                   {0x02}, 0},
        MemoryLine{"hex_offset_and_quoted_bytes", "sim-set mouse-receiver keys 0x1A \"ff 00 7E\"", Command::SimSet,
                   "mouse-receiver", "keys", 26, {0xFF, 0x00, 0x7E}, 0},
        MemoryLine{"expect", "expect-memory keyboard colours 3 FF0000", Command::ExpectMemory, "keyboard", "colours",
                   3, {0xFF, 0x00, 0x00}, 0},
        MemoryLine{"wait_default_limit", "wait-memory keyboard macro 0 55AA", Command::WaitMemory, "keyboard",
                   "macro", 0, {0x55, 0xAA}, 5000},
        MemoryLine{"wait_limit", "wait-memory mousepad frame 0 00 800", Command::WaitMemory, "mousepad", "frame", 0,
                   {0x00}, 800},
        MemoryLine{"notify_hex", "sim-notify keyboard 0x8231", Command::SimNotify, "keyboard", "", 0, {}, 0x8231},
        MemoryLine{"notify_decimal", "sim-notify keyboard 1025", Command::SimNotify, "keyboard", "", 0, {}, 0x401}),
    CaseName());

// A check may ask for anything but BYTES; a write cannot.
TEST(ScriptParser, MemoryChecksTakeAnythingButBytes)
{
    ScriptLine line;
    std::string error;
    // A leading '!' on unquoted bytes sets anythingBut, and the digits after it still fill bytes:
    // "!000000" gives three zero bytes.
    for (const char* source : {"wait-memory keyboard frame 147 !000000 9000", "expect-memory keyboard frame 147 !000000"}) {
        ASSERT_EQ(ScriptParser::ParseLine(source, 1, line, error), ScriptParser::Result::Line) << error;
        EXPECT_TRUE(line.memory.anythingBut) << source;
        EXPECT_EQ(line.memory.bytes, (std::vector<uint8_t>{0, 0, 0})) << source;
    }
    // line is reused from the loop, so this checks that a line without '!' clears anythingBut
    // again.
    ASSERT_EQ(ScriptParser::ParseLine("expect-memory keyboard frame 147 000000", 1, line, error),
              ScriptParser::Result::Line);
    EXPECT_FALSE(line.memory.anythingBut);
    // Refused: '!' in a write, '!' inside quotes, and a '!' standing alone with no digits.
    for (const char* source : {"sim-set keyboard settings 0 !00", "expect-memory keyboard frame 0 \"!00\"",
                               "wait-memory keyboard frame 0 ! 500"})
        EXPECT_EQ(ScriptParser::ParseLine(source, 1, line, error), ScriptParser::Result::Error) << source;
}

TEST(ScriptParser, FileCancelIsNoAnswerUnlessQuoted)
{
    ScriptLine line;
    std::string error;
    // Unquoted, cancel sets the cancel flag. Quoted, it is an ordinary path in text and clears the
    // flag on the reused line.
    ASSERT_EQ(ScriptParser::ParseLine("file cancel", 1, line, error), ScriptParser::Result::Line);
    EXPECT_TRUE(line.cancel);
    ASSERT_EQ(ScriptParser::ParseLine("file \"cancel\"", 1, line, error), ScriptParser::Result::Line);
    EXPECT_FALSE(line.cancel);
    EXPECT_EQ(line.text, "cancel");
}

// Every malformed wait-for gets this same message, whichever argument is wrong.
const std::string kWaitForUsage = "expected: wait-for NAME visible|hidden|enabled|disabled [MS], wait-for NAME text "
                                  "TEXT [MS] or wait-for LIST rows N [MS]";

struct BadLine {
    const char* name;
    const char* source;
    // Compared as a whole string, so any change of wording in the parser breaks these cases.
    std::string error;
};

class ScriptParserBad : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParserBad, SaysWhatIsWrong)
{
    ScriptLine line;
    std::string error;
    ASSERT_EQ(ScriptParser::ParseLine(GetParam().source, 1, line, error), ScriptParser::Result::Error);
    EXPECT_EQ(error, GetParam().error);
}

// wait 99999999999 is refused rather than wrapped into an int. "#0" and a bare "#2" get the same
// ordinal message. Hook scan codes are hexadecimal, so "1G" is refused, and "100" is refused as
// too big. A quoted text must stand as a whole word.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParserBad,
    ::testing::Values(
        BadLine{"unknown_command", "wiat 100", "unknown command \"wiat\""},
        BadLine{"commands_are_lower_case", "Click setbtn", "unknown command \"Click\""},
        BadLine{"wait_without_time", "wait", "expected: wait MS"},
        BadLine{"wait_negative", "wait -5", "expected: wait MS"},
        BadLine{"wait_not_a_number", "wait 1s", "expected: wait MS"},
        BadLine{"wait_beyond_int", "wait 99999999999", "expected: wait MS"},
        BadLine{"wait_for_unknown_state", "wait-for setbtn shown", kWaitForUsage},
        BadLine{"wait_for_text_without_text", "wait-for title text", kWaitForUsage},
        BadLine{"wait_for_rows_without_count", "wait-for list rows", kWaitForUsage},
        BadLine{"wait_for_rows_negative", "wait-for list rows -2 100", kWaitForUsage},
        BadLine{"unquoted_text_with_blanks", "expect-text title two words", "expected: expect-text NAME TEXT"},
        BadLine{"click_two_names", "click a b", "expected: click NAME"},
        BadLine{"click_quoted_name", "click \"setbtn\"", "expected: click NAME"},
        BadLine{"ordinal_zero", "click device_select#0", "in NAME#K, K counts the controls of that name from 1"},
        BadLine{"ordinal_alone", "click #2", "in NAME#K, K counts the controls of that name from 1"},
        BadLine{"item_negative", "item speed -1", "expected: item NAME INDEX"},
        BadLine{"value_not_a_number", "value level high", "expected: value NAME N"},
        BadLine{"unknown_key", "key title Hyper+Q", "\"Hyper+Q\" is no key name (A, F5, Return, Ctrl+C, ...)"},
        BadLine{"menu_two_items", "menu about_menu exit", "expected: menu ITEM"},
        BadLine{"answer_maybe", "answer maybe", "expected: answer yes|no|ok|cancel [TEXT]"},
        BadLine{"answer_empty_text", "answer ok \"\"", "expected: answer yes|no|ok|cancel [TEXT]"},
        BadLine{"file_empty", "file \"\"", "expected: file PATH|cancel"},
        BadLine{"quit_with_words", "quit now", "expected: quit"},
        BadLine{"wait_text_without_limit", "wait-text title Ready", "expected: wait-text NAME TEXT MS"},
        BadLine{"menu_without_item", "menu", "expected: menu ITEM"},
        BadLine{"rows_negative", "expect-rows list -1", "expected: expect-rows LIST N"},
        BadLine{"hook_scan_not_hex", "hook key 1G down",
                "expected: hook key SCAN[+e] down|up or hook button left|right|middle|back|forward down|up [X Y]"},
        BadLine{"hook_scan_too_big", "hook key 100 up",
                "expected: hook key SCAN[+e] down|up or hook button left|right|middle|back|forward down|up [X Y]"},
        BadLine{"hook_unknown_button", "hook button wheel down",
                "expected: hook key SCAN[+e] down|up or hook button left|right|middle|back|forward down|up [X Y]"},
        BadLine{"hook_one_coordinate", "hook button left down 5",
                "expected: hook key SCAN[+e] down|up or hook button left|right|middle|back|forward down|up [X Y]"},
        BadLine{"open_quote", "text title \"abc", "a quoted text is not closed"},
        BadLine{"quote_in_word", "text title ab\"c\"", "a quote inside a word (a quoted text starts a word)"},
        BadLine{"word_after_quote", "text title \"ab\"c", "a blank must follow a quoted text"},
        BadLine{"unknown_escape", R"(text title "a\n")", "only \\\" and \\\\ may follow a backslash in quotes"},
        BadLine{"drag_without_target", "drag key_3", "expected: drag FROM TO"},
        BadLine{"unknown_region", "sim-set keyboard lights 0 00",
                "\"lights\" is no memory region (info, settings, keys, keymap, colours, macro, recoil, status, frame)"},
        BadLine{"odd_digits", "expect-memory keyboard settings 0 ABC",
                "BYTES are pairs of hexadecimal digits (\"0A FF\" or 0AFF)"},
        BadLine{"blank_inside_a_pair", "sim-set keyboard settings 0 \"A B\"",
                "BYTES are pairs of hexadecimal digits (\"0A FF\" or 0AFF)"},
        BadLine{"no_bytes", "sim-set keyboard settings 0 \"\"",
                "BYTES are pairs of hexadecimal digits (\"0A FF\" or 0AFF)"},
        BadLine{"negative_offset", "sim-set keyboard settings -1 00", "expected: sim-set DEVICE REGION OFFSET BYTES"},
        BadLine{"bytes_in_words", "expect-memory keyboard settings 0 00 11",
                "expected: expect-memory DEVICE REGION OFFSET BYTES"},
        BadLine{"code_beyond_16_bits", "sim-notify keyboard 0x10000", "expected: sim-notify DEVICE CODE"},
        BadLine{"wait_memory_bad_limit", "wait-memory keyboard settings 0 00 soon",
                "expected: wait-memory DEVICE REGION OFFSET BYTES [MS]"}),
    CaseName());

// Hook lines carry the event they give the input hook.
TEST(ScriptParser, HookLinesNameAKeyOrAButton)
{
    ScriptLine line;
    std::string error;
    // "1c+e" is read as hexadecimal 0x1C, and the "+e" suffix sets extended.
    ASSERT_EQ(ScriptParser::ParseLine("hook key 1c+e down", 1, line, error), ScriptParser::Result::Line) << error;
    EXPECT_EQ(line.command, Command::Hook);
    EXPECT_TRUE(line.hook.key);
    EXPECT_EQ(line.hook.scanCode, 0x1Cu);
    EXPECT_TRUE(line.hook.extended);
    EXPECT_TRUE(line.hook.pressed);
    // back gives button number 8 and forward gives 9. Two trailing integers, negatives allowed,
    // set at together with x and y.
    ASSERT_EQ(ScriptParser::ParseLine("hook button back up 40 -3", 1, line, error), ScriptParser::Result::Line);
    EXPECT_FALSE(line.hook.key);
    EXPECT_EQ(line.hook.button, 8);
    EXPECT_FALSE(line.hook.pressed);
    EXPECT_TRUE(line.hook.at);
    EXPECT_EQ(line.hook.x, 40);
    EXPECT_EQ(line.hook.y, -3);
    // Without coordinates, at is false again on the reused line.
    ASSERT_EQ(ScriptParser::ParseLine("hook button forward down", 1, line, error), ScriptParser::Result::Line);
    EXPECT_EQ(line.hook.button, 9);
    EXPECT_FALSE(line.hook.at);
}

TEST(ScriptParser, FileSkipsBlanksAndCommentsAndNumbersLines)
{
    const ParsedScript script =
        ScriptParser::Parse("\xEF\xBB\xBF# a comment\r\n\r\n  wait 10\r\n\t# indented comment\nclick setbtn");
    ASSERT_TRUE(script.Ok()) << script.error;
    ASSERT_EQ(script.lines.size(), 2u);
    EXPECT_EQ(script.lines[0].lineNumber, 3);
    EXPECT_EQ(script.lines[0].source, "wait 10");
    EXPECT_EQ(script.lines[1].lineNumber, 5);
    EXPECT_EQ(script.lines[1].source, "click setbtn");
}

TEST(ScriptParser, FirstBadLineIsReportedAndNothingIsKept)
{
    const ParsedScript script = ScriptParser::Parse("wait 10\nclick setbtn\n  wiat 5 \nwait x\n");
    EXPECT_FALSE(script.Ok());
    EXPECT_EQ(script.errorLine, 3);
    EXPECT_EQ(script.errorSource, "wiat 5");
    EXPECT_EQ(script.error, "unknown command \"wiat\"");
    EXPECT_TRUE(script.lines.empty());
}

// key is the key code, modifiers a mask of ui::Modifier bits, and text what the stroke types
// (empty if it types nothing).
struct KeyCase {
    const char* name;
    const char* spelled;
    int key;
    uint32_t modifiers;
    std::string text;
};

class ScriptKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ScriptKeys, SpellTheirStroke)
{
    // Parse gives an empty result for names it does not know, so the stroke must be tested before
    // it is dereferenced.
    const auto stroke = ScriptKeyNames::Parse(GetParam().spelled);
    ASSERT_TRUE(stroke);
    EXPECT_EQ(stroke->key, GetParam().key);
    EXPECT_EQ(stroke->modifiers, GetParam().modifiers);
    EXPECT_EQ(stroke->text, GetParam().text);
}

// Letters give their upper-case code and type lower case unless Shift is held. Shift with a digit,
// and any Control stroke, types nothing. F1 is 0x70 and F24 is 0x70 + 23 = 0x87. Enter and Return
// give the same key.
INSTANTIATE_TEST_SUITE_P(
    Names, ScriptKeys,
    ::testing::Values(KeyCase{"letter", "A", 'A', 0, "a"}, KeyCase{"lower_letter", "q", 'Q', 0, "q"},
                      KeyCase{"shifted_letter", "Shift+A", 'A', ui::Modifier::Shift, "A"},
                      KeyCase{"digit", "7", '7', 0, "7"},
                      KeyCase{"shifted_digit_types_nothing", "Shift+7", '7', ui::Modifier::Shift, ""},
                      KeyCase{"control_c", "Control+C", 'C', ui::Modifier::Control, ""},
                      KeyCase{"ctrl_shift_z", "Ctrl+Shift+Z", 'Z', ui::Modifier::Control | ui::Modifier::Shift, ""},
                      KeyCase{"alt_f4", "Alt+F4", 0x73, ui::Modifier::Alt, ""},
                      KeyCase{"f1", "F1", 0x70, 0, ""}, KeyCase{"f24", "F24", 0x87, 0, ""},
                      KeyCase{"return", "Return", ui::Key::Return, 0, ""},
                      KeyCase{"enter", "Enter", ui::Key::Return, 0, ""},
                      KeyCase{"escape_short", "Esc", ui::Key::Escape, 0, ""},
                      KeyCase{"space", "Space", ' ', 0, " "},
                      KeyCase{"page_down", "PgDown", ui::Key::PageDown, 0, ""},
                      KeyCase{"delete", "Del", ui::Key::Delete, 0, ""},
                      KeyCase{"backspace", "Backspace", ui::Key::Back, 0, ""}),
    CaseName());

TEST(ScriptKeys, NamesOutsideTheTableSpellNothing)
{
    // Refused: the empty string, a modifier with no key, F numbers outside 1 to 24 or with a
    // leading zero, unknown modifiers, two letters, names not in the table and a non-ASCII
    // character.
    for (const char* spelled : {"", "+", "Ctrl+", "F0", "F25", "F05", "Hyper+A", "AB", "Insert", "€"})
        EXPECT_FALSE(ScriptKeyNames::Parse(spelled)) << spelled;
}

TEST(ScriptKeys, NamedKeysAreDistinctAndKnownToTheToolkit)
{
    // Each row is compared with every later row, so all pairs are checked once. The loop also
    // requires every key code in the table to be positive.
    for (size_t i = 0; i < ScriptKeyNames::kNamedKeys.size(); ++i) {
        const auto& row = ScriptKeyNames::kNamedKeys[i];
        EXPECT_GT(row.key, 0) << row.name;
        for (size_t j = i + 1; j < ScriptKeyNames::kNamedKeys.size(); ++j)
            EXPECT_NE(row.name, ScriptKeyNames::kNamedKeys[j].name);
    }
}

} // namespace
