/*
 * Checks the static key tables against one another. Scan codes and usages in the key code table
 * must name one key each, the modifier rows must come in bit order, and function tables must index
 * their rows by position with distinct labels. The Linux key codes must cover each capturable key
 * once and match the hook's scan codes. Every name the tables use must have a text in the English
 * and the Chinese language files.
 */
#include "base/AppFolders.h"
#include "keys/KeyAssignmentTypes.h"
#include "keys/KeyCodeTable.h"
#include "keys/KeyFunctionTables.h"
#include "keys/LinuxKeyCodes.h"
#include "keys/CDeviceHook.h"
#include "ui/LanguageTable.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

const KeyCodeRow& Row(int index)
{
    // .at throws std::out_of_range, so a wrong row index fails the test instead of reading past
    // the table.
    return KeyCodeTable::kRows.at(static_cast<size_t>(index));
}

TEST(KeyCodeTable, RowsNameOneKeyEachAndCarryScanCodesUpToRow112)
{
    std::set<std::string_view> names;
    std::set<std::pair<uint8_t, bool>> scans;
    std::set<uint8_t> usages;
    for (int i = 0; i < static_cast<int>(KeyCodeTable::kRowCount); ++i) {
        const KeyCodeRow& row = Row(i);
        EXPECT_TRUE(names.insert(row.nameKey).second) << "name of row " << i << " again";
        // Only rows below kCapturableRows can be captured from the keyboard; they need a nonzero
        // scan code whose pair with the extended flag is unique, and the rows after them carry
        // none.
        if (i < KeyCodeTable::kCapturableRows) {
            EXPECT_NE(row.scanCode, 0) << "row " << i;
            EXPECT_TRUE(scans.insert({row.scanCode, row.extended}).second) << "scan code of row " << i << " again";
            EXPECT_EQ(row.type, AssignmentType::kKey) << "row " << i;
        } else {
            EXPECT_EQ(row.scanCode, 0) << "row " << i << " has no scan code";
        }
        // Each ordinary key has its own usage, so a record names one key.
        if (row.type == AssignmentType::kKey && i >= KeyCodeTable::kModifierRows) {
            EXPECT_EQ(row.param1, 0) << "row " << i;
            EXPECT_TRUE(usages.insert(row.param2).second) << "usage of row " << i << " again";
        }
    }
    EXPECT_EQ(names.size(), 142u);
}

TEST(KeyCodeTable, ModifiersComeInTheOrderOfTheirBits)
{
    for (int i = 0; i < KeyCodeTable::kModifierRows; ++i) {
        EXPECT_EQ(Row(i).type, AssignmentType::kKey);
        // Row i holds bit 1 << i; row 4 gives 0x10, the value the office shortcuts carry.
        EXPECT_EQ(Row(i).param1, 1 << i) << Row(i).nameKey;
        EXPECT_EQ(Row(i).param2, 0) << Row(i).nameKey;
    }
}

TEST(KeyCodeTable, LookupsFindTheKeysTheyName)
{
    struct Case {
        uint8_t scan;
        bool extended;
        std::string_view name;
        uint8_t usage;
    };
    // Pairs of keys share a scan code and differ only in the extended flag, e.g. 0x1C is Enter
    // (0x28) without it and Num Enter (0x58) with it.
    const Case cases[] = {
        {0x1C, false, "keyboard_key_Enter", 0x28},    {0x1C, true, "keyboard_key_Num Enter", 0x58},
        {0x45, false, "keyboard_key_Pause", 0x48},    {0x45, true, "keyboard_key_Num Lock", 0x53},
        {0x37, true, "keyboard_key_Print Scr", 0x46}, {0x37, false, "keyboard_key_Num *", 0x55},
        {0x4F, true, "keyboard_key_End", 0x4D},       {0x4F, false, "keyboard_key_Num 1", 0x59},
        {0x1E, false, "keyboard_key_A", 0x04},        {0x0B, false, "keyboard_key_0", 0x27},
    };
    for (const Case& c : cases) {
        const int row = KeyCodeTable::FindByScanCode(c.scan, c.extended);
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(Row(row).nameKey, c.name);
        EXPECT_EQ(Row(row).param2, c.usage) << c.name;
        EXPECT_EQ(KeyCodeTable::FindByAssignment(AssignmentType::kKey, 0, c.usage), row) << c.name;
    }
    EXPECT_EQ(KeyCodeTable::FindByScanCode(0x36, false), -1) << "right Shift is named with the extended flag";
    // Starting at row 9 finds nothing for usage 0x04, so A's row lies before row 9 and no later
    // key row repeats its usage.
    EXPECT_EQ(KeyCodeTable::FindByAssignment(AssignmentType::kKey, 0, 0x04, 9), -1) << "search starts at `first`";
}

TEST(KeyFunctionTables, RowsGiveTheirFunctionsTypeWithDistinctLabels)
{
    struct Table {
        int function;
        uint8_t type;
    };
    const Table tables[] = {{KeySetFunction::kMouseButton, AssignmentType::kMouseButton},
                            {KeySetFunction::kDpi, AssignmentType::kDpi},
                            {KeySetFunction::kMedia, AssignmentType::kMedia},
                            {KeySetFunction::kSystem, AssignmentType::kSystem},
                            {KeySetFunction::kOfficeShortcut, AssignmentType::kKey}};
    for (const Table& table : tables) {
        const auto rows = KeyFunctionTables::ForFunction(table.function);
        ASSERT_FALSE(rows.empty()) << "function " << table.function;
        std::set<std::string_view> labels;
        for (size_t i = 0; i < rows.size(); ++i) {
            // The record's keyIndex holds the row's own position, and Find must map each record
            // back to that position.
            EXPECT_EQ(rows[i].record.keyIndex, i);
            EXPECT_EQ(rows[i].record.type, table.type) << rows[i].labelKey;
            EXPECT_TRUE(labels.insert(rows[i].labelKey).second) << rows[i].labelKey;
            EXPECT_EQ(KeyFunctionTables::Find(rows, rows[i].record), static_cast<int>(i)) << rows[i].labelKey;
        }
    }
    // Swing has no table; its direction and numbers come from its own controls.
    EXPECT_TRUE(KeyFunctionTables::ForFunction(KeySetFunction::kSwing).empty());
}

TEST(KeyFunctionTables, OfficeShortcutsAreRightCtrlWithTheirLetter)
{
    const std::pair<size_t, std::string_view> letters[] = {{0, "keyboard_key_O"}, {1, "keyboard_key_N"},
                                                           {2, "keyboard_key_Z"}, {3, "keyboard_key_S"},
                                                           {4, "keyboard_key_C"}, {5, "keyboard_key_X"},
                                                           {6, "keyboard_key_V"}, {7, "keyboard_key_F"},
                                                           {8, "keyboard_key_A"}, {9, "keyboard_key_-"},
                                                           {10, "keyboard_key_="}};
    for (const auto& [row, key] : letters) {
        const KeyAssignment& shortcut = KeyFunctionTables::kOfficeShortcuts.at(row).record;
        // 0x10 is the modifier bit of row 4; param2 must resolve to the letter's key row through
        // FindByAssignment.
        EXPECT_EQ(shortcut.param1, 0x10) << key;
        const int keyRow = KeyCodeTable::FindByAssignment(AssignmentType::kKey, 0, shortcut.param2);
        ASSERT_GE(keyRow, 0) << key;
        EXPECT_EQ(Row(keyRow).nameKey, key);
    }
}

TEST(LinuxKeyCodes, EveryCapturableKeyHasOneLinuxCode)
{
    std::set<uint16_t> codes;
    std::set<int> rows;
    for (const LinuxKeyRow& code : LinuxKeyCodes::kRows) {
        // Each Linux code appears once, maps through its scan code to a key row, and no row is
        // reached twice; with the count check below, every capturable row is covered exactly once.
        EXPECT_TRUE(codes.insert(code.code).second) << "code " << code.code << " again";
        const int row = KeyCodeTable::FindByScanCode(code.scanCode, code.extended);
        ASSERT_GE(row, 0) << "code " << code.code << " names no key";
        EXPECT_TRUE(rows.insert(row).second) << Row(row).nameKey << " twice";
        // The key table's codes above 0xFF are keys reported under another code.
        if (Row(row).virtualKey <= 0xFF) {
            EXPECT_EQ(code.virtualKey, Row(row).virtualKey) << Row(row).nameKey;
        }
    }
    EXPECT_EQ(rows.size(), static_cast<size_t>(KeyCodeTable::kCapturableRows));
    EXPECT_EQ(LinuxKeyCodes::Find(0), nullptr);
    EXPECT_EQ(LinuxKeyCodes::Find(240), nullptr);
}

// X11 and Wayland report the Linux key code plus 8.
TEST(LinuxKeyCodes, WindowKeysNameTheirRows)
{
    const std::pair<uint32_t, std::string_view> keys[] = {
        {38, "keyboard_key_A"},          {37, "keyboard_key_LCtrl"},     {105, "keyboard_key_RCtrl"},
        {62, "keyboard_key_RShift"},     {108, "keyboard_key_RAlt"},     {133, "keyboard_key_LWin"},
        {134, "keyboard_key_RWin"},      {114, "keyboard_key_Right"},    {111, "keyboard_key_Up"},
        {127, "keyboard_key_Pause"},     {77, "keyboard_key_Num Lock"},  {107, "keyboard_key_Print Scr"},
        {87, "keyboard_key_Num 1"},      {104, "keyboard_key_Num Enter"}, {90, "keyboard_key_Num 0"},
        {135, "keyboard_key_App"},       {36, "keyboard_key_Enter"},     {106, "keyboard_key_Num /"},
    };
    for (const auto& [native, name] : keys) {
        // Native 38 minus 8 is 30, which resolves to the A row; the second argument is true here,
        // while the unknown case below passes false and gets the released flag.
        const HookKeyRecord record = CDeviceHook::KeyRecordOf(native - 8, true, false);
        const int row = KeyCodeTable::FindByScanCode(static_cast<uint8_t>(record.scanCode), record.Extended());
        ASSERT_GE(row, 0) << name;
        EXPECT_EQ(Row(row).nameKey, name) << "native code " << native;
    }
    // Code 240 has no Linux row, so the record keeps scan code 0, and its flags hold only
    // kReleased.
    const HookKeyRecord unknown = CDeviceHook::KeyRecordOf(240, false, false);
    EXPECT_EQ(unknown.scanCode, 0u);
    EXPECT_EQ(unknown.flags, KeyHookFlag::kReleased);
}

// Every key and function the program names has a text in English and in
// Simplified Chinese.
TEST(KeyNames, EveryNameKeyHasATextInBothLanguages)
{
    // The ids gathered here are every row name, every function table label, the recoil names and
    // the five swing, wheel and fire labels.
    std::vector<std::string_view> ids;
    for (const KeyCodeRow& row : KeyCodeTable::kRows)
        ids.push_back(row.nameKey);
    for (int function = 0; function < KeySetFunction::kCount; ++function)
        for (const KeyFunctionRow& row : KeyFunctionTables::ForFunction(function))
            ids.push_back(row.labelKey);
    for (std::string_view label : KeyFunctionTables::kRecoilNames)
        ids.push_back(label);
    for (std::string_view label : {KeyFunctionTables::kSwingLeft, KeyFunctionTables::kSwingRight,
                                   KeyFunctionTables::kWheelUp, KeyFunctionTables::kWheelDown, KeyFunctionTables::kFire})
        ids.push_back(label);
    for (const char* file : {"lan_en.xml", "lan_cn.xml"}) {
        ui::LanguageTable language;
        ASSERT_TRUE(language.Load(SkinFolder() + file)) << file;
        for (std::string_view id : ids) {
            const std::string* text = language.Find(id);
            // A missing entry and an empty text both fail, so a blank entry cannot stand in for a
            // translation.
            EXPECT_TRUE(text && !text->empty()) << id << " in " << file;
        }
    }
}

} // namespace
