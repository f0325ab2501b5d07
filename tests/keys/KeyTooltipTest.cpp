/*
 * Checks the tooltip text that DescribeKeyFunction gives for key assignments, composed through the
 * English and Chinese language tables loaded from the skin folder. The fixture loads both tables
 * for each test. Shown turns an assignment into the composed string, or "-" when
 * DescribeKeyFunction returns no text. The table tests check three things: each KeyTooltipTables
 * table holds rows of its own type, indexed by position, unique in their match fields and labelled
 * in both languages; and every factory assignment in the simulated mouse and keyboard key tables
 * gets some text.
 */
#include "base/AppFolders.h"
#include "keys/KeyFunctionText.h"
#include "keys/KeyTooltipTables.h"
#include "sim/SimDeviceMemory.h"
#include "ui/LanguageTable.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

// Builds a KeyAssignment from its three bytes with key index 0 and last field 0, so the cases
// differ only in type and parameters.
KeyAssignment Assign(uint8_t type, uint8_t param1, uint8_t param2)
{
    return {0, type, param1, param2, 0};
}

class KeyTooltipText : public ::testing::Test {
protected:
    KeyTooltipText()
    {
        // A failed load is reported but does not stop the test.
        EXPECT_TRUE(english.Load(SkinFolder() + "lan_en.xml"));
        EXPECT_TRUE(chinese.Load(SkinFolder() + "lan_cn.xml"));
    }

    // The text shown, or "-" when the key keeps its previous tooltip.
    static std::string Shown(const ui::LanguageTable& language, const KeyAssignment& assignment,
                             KeyTooltipPage page = KeyTooltipPage::Mouse)
    {
        // Only two macro names are given, so a macro reference past index 1 has no text, as the
        // 0x70 case with param1 2 expects.
        const std::vector<std::string> macros = {"Reload", "宏 2"};
        const std::optional<KeyFunctionText> text = DescribeKeyFunction(assignment, page, macros);
        if (!text)
            return "-";
        // A language key missing from the table shows as "?" followed by the key, so a missing
        // translation fails the comparison instead of passing as empty text.
        return text->Compose([&](std::string_view key) {
            const std::string* found = language.Find(key);
            return found ? *found : "?" + std::string(key);
        });
    }

    ui::LanguageTable english;
    ui::LanguageTable chinese;
};

TEST_F(KeyTooltipText, EachTypeInBothLanguages)
{
    // Each row gives the expected English and Chinese text on the default mouse page, with "-"
    // where DescribeKeyFunction gives nothing. That covers a 0x20 key with param2 0xFF, a macro
    // index past the two names, pattern param1 0x04 while 0x03 shows "Pattern 4", and types 0x15,
    // 0xB0 and 0xD0.
    const struct {
        KeyAssignment assignment;
        const char* english;
        const char* chinese;
    } cases[] = {
        {Assign(0x20, 0x02, 0x04), "Left Shift+A", "左 Shift+A"},
        {Assign(0x20, 0x00, 0x04), "A", "A"},
        {Assign(0x20, 0x00, 0x00), "Disabled", "禁用"},
        {Assign(0x00, 0x00, 0x00), "Disabled", "禁用"},
        {Assign(0x20, 0x05, 0x00), "Left Ctrl+Left Alt", "左 Ctrl+左 Alt"},
        {Assign(0x20, 0x11, 0x06), "Left Ctrl+Right Ctrl+C", "左 Ctrl+右 Ctrl+C"},
        {Assign(0x20, 0x00, 0xFF), "-", "-"},
        {Assign(0x10, 0x04, 0x00), "Middle button", "中键"},
        {Assign(0x11, 0x35, 0x83), "Swing right", "向右摆动"},
        {Assign(0x12, 0x35, 0xFD), "Wheel down", "滚轮向下"},
        {Assign(0x13, 0x03, 0x00), "DPI cycle", "DPI 循环"},
        {Assign(0x14, 0x78, 0x02), "Fire", "连发键"},
        {Assign(0x30, 0xE9, 0x00), "Volume up", "音量加"},
        {Assign(0x40, 0x02, 0x00), "Sleep", "睡眠"},
        {Assign(0x70, 0x01, 0x00), "宏 2", "宏 2"},
        {Assign(0x71, 0x00, 0x05), "Reload", "Reload"},
        {Assign(0x70, 0x02, 0x00), "-", "-"},
        {Assign(0x72, 0x03, 0x00), "Pattern 4", "压枪方案 4"},
        {Assign(0x72, 0x04, 0x00), "-", "-"},
        {Assign(0x16, 0x90, 0x01), "Sniper (low DPI while held)", "狙击键（按住时低 DPI）"},
        {Assign(0xA0, 0x1B, 0x00), "Game mode", "游戏模式"},
        {Assign(0x15, 0x01, 0x00), "-", "-"},
        {Assign(0xB0, 0x01, 0x00), "-", "-"},
        {Assign(0xD0, 0xA2, 0x03), "-", "-"},
    };
    for (const auto& c : cases) {
        // Names the failing case by type/param1/param2 in decimal.
        const std::string name = std::to_string(c.assignment.type) + "/" + std::to_string(c.assignment.param1) + "/" +
                                 std::to_string(c.assignment.param2);
        EXPECT_EQ(Shown(english, c.assignment), c.english) << name;
        EXPECT_EQ(Shown(chinese, c.assignment), c.chinese) << name;
    }
}

TEST_F(KeyTooltipText, KeyboardNamesItsMacroKeysAndHasNoRecoilKeys)
{
    // On the keyboard page type 0xD0 gives M3 or M5 with param1 0xA2, "Record macro" with 0xA1,
    // and nothing with 0x99. Type 0x72, which the mouse page shows as a pattern, has no text here.
    EXPECT_EQ(Shown(english, Assign(0xD0, 0xA2, 0x03), KeyTooltipPage::Keyboard), "M3");
    EXPECT_EQ(Shown(english, Assign(0xD0, 0xA2, 0x05), KeyTooltipPage::Keyboard), "M5");
    EXPECT_EQ(Shown(english, Assign(0xD0, 0xA1, 0x07), KeyTooltipPage::Keyboard), "Record macro");
    EXPECT_EQ(Shown(english, Assign(0xD0, 0x99, 0x00), KeyTooltipPage::Keyboard), "-");
    EXPECT_EQ(Shown(english, Assign(0x72, 0x00, 0x00), KeyTooltipPage::Keyboard), "-");
    EXPECT_EQ(Shown(chinese, Assign(0x22, 0x02, 0x00), KeyTooltipPage::Keyboard), "亮度增加");
}

TEST(KeyTooltipTables, RowsAreUniqueOfTheirTypeAndNamedInBothLanguages)
{
    // Each table paired with the type byte that every one of its rows must carry.
    const std::pair<uint8_t, std::span<const KeyFunctionRow>> tables[] = {
        {0x16, KeyTooltipTables::kMouseFactory},   {0x22, KeyTooltipTables::kKeyboardLights},
        {0x23, KeyTooltipTables::kKeyboardLayers}, {0xA0, KeyTooltipTables::kModeKeys},
        {0xD0, KeyTooltipTables::kKeyboardMacroKeys}};
    ui::LanguageTable english;
    ui::LanguageTable chinese;
    ASSERT_TRUE(english.Load(SkinFolder() + "lan_en.xml"));
    ASSERT_TRUE(chinese.Load(SkinFolder() + "lan_cn.xml"));
    for (const auto& [type, table] : tables) {
        std::set<std::tuple<int, int>> seen;
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].record.type, type);
            // A row's keyIndex must equal its position in the table.
            EXPECT_EQ(table[i].record.keyIndex, i);
            // The macro-key table is matched by param1 alone.
            EXPECT_TRUE(seen.emplace(table[i].record.param1, type == 0xD0 ? 0 : table[i].record.param2).second)
                << int(type) << " row " << i;
            // Every label key must resolve to non-empty text in both languages.
            for (const ui::LanguageTable* language : {&english, &chinese}) {
                const std::string* text = language->Find(table[i].labelKey);
                EXPECT_TRUE(text && !text->empty()) << table[i].labelKey;
            }
        }
        // ForFactoryType is not checked for 0xD0. For the other types it must return the same
        // table storage, compared by data pointer.
        if (type != 0xD0) {
            EXPECT_EQ(KeyTooltipTables::ForFactoryType(type).data(), table.data());
        }
    }
    // These ids are only checked for presence, and only in the English table.
    for (std::string_view id : {"close_text", "Key_Set", "Light_Set", "Overall_Light_Set"})
        EXPECT_NE(english.Find(id), nullptr) << id;
}

// Every factory assignment of the simulated mouse and keyboard has a text.
TEST(KeyTooltipTables, CoverEveryFactoryAssignmentOfTheSimulatedDevices)
{
    // Only the first 11 mouse keys and 170 keyboard keys of each key table are checked.
    const struct {
        std::shared_ptr<SimDeviceMemory> memory;
        size_t keys;
        KeyTooltipPage page;
    } devices[] = {{SimDeviceMemory::Mouse(), 11, KeyTooltipPage::Mouse},
                   {SimDeviceMemory::Keyboard(), 170, KeyTooltipPage::Keyboard}};
    for (const auto& device : devices) {
        // The key table region holds three bytes per key (type, param1, param2), so key k starts
        // at byte 3*k.
        const std::vector<uint8_t> table = device.memory->Get(SimRegion::KeyTable);
        for (size_t key = 0; key < device.keys; ++key) {
            const KeyAssignment factory = Assign(table[3 * key], table[3 * key + 1], table[3 * key + 2]);
            // No macro names are passed; the check only needs some text to exist, not its content.
            EXPECT_TRUE(DescribeKeyFunction(factory, device.page, {}))
                << "key " << key << " type " << int(factory.type) << " " << int(factory.param1) << " "
                << int(factory.param2);
        }
    }
}

} // namespace
