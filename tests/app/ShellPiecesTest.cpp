/*
 * Tests the application's shell helpers one at a time, each built directly with injected
 * callbacks, temporary folders or a test skin rather than the full main window. Parameterised
 * suites keep one expected result per row, and CaseName turns each row's name field into the test
 * name. Some state outlives a test: shared fonts, the control factory's registrations and a worker
 * thread that is left running. The tests that touch that state clear it or release it before they
 * return, so later tests start from a known state.
 */
#include "app/ApplicationFonts.h"
#include "app/CDeviceOptionUI.h"
#include "app/ControlClassTable.h"
#include "app/DeviceWriteQueue.h"
#include "app/InterfaceFonts.h"
#include "app/LanguageConfig.h"
#include "app/SettingsStore.h"
#include "app/TrayMenuPlacement.h"
#include "app/WorkerSlots.h"
#include "app/widgets/CChartViewUI.h"
#include "models/CKestrelUSBDevice.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ControlFactory.h"
#include "ui/MenuWindow.h"
#include "ui/PaintManager.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {

// One placement row: the work area left beside a panel, and the anchor and alignment value the
// menu is expected to use there.
struct PlacementCase {
    const char* name;
    ui::Rect workArea; // of a 1920 x 1080 screen
    ui::Point anchor;
    int align;
};

class TrayMenu : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TrayMenu, OpensBesideThePanel)
{
    using namespace ui::MenuAlign;
    // The click point {900, 500} and the full screen are the same in every row, so only the edge
    // the work area shrank from changes the result.
    const TrayMenuPlacement placement = TrayMenuPlacement::For({900, 500}, {0, 0, 1920, 1080}, GetParam().workArea);
    EXPECT_EQ(placement.anchor, GetParam().anchor);
    EXPECT_EQ(placement.align, GetParam().align);
}

// For example, "top" starts the work area at y = 32 and the anchor moves to y = 33, just inside
// it; "right" ends it at x = 1872 and the anchor becomes x = 1871.
INSTANTIATE_TEST_SUITE_P(
    Shell, TrayMenu,
    ::testing::Values(PlacementCase{"no_panel", {0, 0, 1920, 1080}, {900, 500}, 6},
                      PlacementCase{"top", {0, 32, 1920, 1080}, {900, 33}, 12},
                      PlacementCase{"left", {48, 0, 1920, 1080}, {49, 500}, 18},
                      PlacementCase{"bottom", {0, 0, 1920, 1040}, {900, 1020}, 24},
                      PlacementCase{"right", {0, 0, 1872, 1080}, {1871, 500}, 24}),
    CaseName());

// Start fails until Create has run. After Create, every slot carries the main window handle and
// its own stop event. StopAll reports the slots whose threads did not end.
TEST(WorkerSlots, StopAllSignalsEveryEventAndLeavesAStuckThreadBehind)
{
    WorkerSlots slots;
    EXPECT_FALSE(slots.Start(1, [](const StopEvent&, ThreadGate&) {})) << "not created yet";
    slots.Create(ui::WindowHandle{42});
    std::set<StopEvent*> events;
    for (size_t i = 0; i < WorkerSlots::kCount; ++i) {
        EXPECT_EQ(slots.ArgumentOf(i).mainWindow, ui::WindowHandle{42});
        events.insert(slots.ArgumentOf(i).stop.get());
    }
    EXPECT_EQ(events.size(), WorkerSlots::kCount) << "an event of its own per slot";

    // The flags are shared pointers copied into the lambdas, so the thread left behind in slot 2
    // still owns valid flags after this test's stack is gone.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto cooperativeEnded = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(slots.Start(2, [release](const StopEvent&, ThreadGate&) {
        while (!release->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }));
    ASSERT_TRUE(slots.Start(5, [cooperativeEnded](const StopEvent& stop, ThreadGate&) {
        stop.WaitFor(std::chrono::nanoseconds(-1));
        cooperativeEnded->store(true);
    }));
    // Slot 5 is still running, and kCount is one past the last slot, so both starts are refused.
    EXPECT_FALSE(slots.Start(5, [](const StopEvent&, ThreadGate&) {})) << "busy";
    EXPECT_FALSE(slots.Start(WorkerSlots::kCount, [](const StopEvent&, ThreadGate&) {}));

    // Slot 2 never looks at its event, so it is the only slot reported as still running.
    EXPECT_EQ(slots.StopAll(50), std::vector<size_t>{2});
    EXPECT_TRUE(cooperativeEnded->load());
    for (size_t i = 0; i < WorkerSlots::kCount; ++i)
        EXPECT_TRUE(slots.ArgumentOf(i).stop->IsSet());
    // Releasing the stuck worker after the checks lets it exit instead of spinning after the test
    // ends.
    release->store(true);
}

// The loader is called once per bundled font, in a fixed order under "Font/". Each handle it
// returns is kept. When the object is destroyed at the end of the inner scope, the handles are
// removed in reverse order.
TEST(ApplicationFonts, LoadInOrderAndGoInReverse)
{
    std::vector<std::string> loaded;
    std::vector<int> removed;
    {
        ApplicationFonts fonts(
            "/program/",
            [&](const std::string& path) {
                loaded.push_back(path);
                // A handle is the number of paths seen so far, so the third font gets 3. The
                // Ridgeline path returns -1 to stand for a failed load.
                return path.find("Ridgeline") != std::string::npos ? -1 : static_cast<int>(loaded.size());
            },
            [&](int handle) { removed.push_back(handle); });
        EXPECT_EQ(fonts.Handles(), (std::array<int, 4>{1, -1, 3, 4}));
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{"/program/Font/Simplified_Chinese.ttf",
                                                "/program/Font/Ridgeline-Regular.otf",
                                                "/program/Font/NotoSansThai-Regular.ttf",
                                                "/program/Font/NotoSansCJKtc-Regular.otf"}));
    // The order 4, 3, 1 is the reverse of loading. The -1 from the failed load is skipped.
    EXPECT_EQ(removed, (std::vector<int>{4, 3, 1})) << "the missing font is not removed";
}

// from and to are language indices; -1 as from stands for no earlier language.
struct FontSwitchCase {
    const char* name;
    int from;
    int to;
    bool changes;
};

class FontSwitch : public ::testing::TestWithParam<FontSwitchCase> {};

TEST_P(FontSwitch, ChangesWhenEitherLanguageHasItsOwnFace)
{
    EXPECT_EQ(InterfaceFonts::ChangeOnSwitch(GetParam().from, GetParam().to), GetParam().changes);
}

// The case names give the rule: indices 0, 2 and 15 have a face of their own. A switch that
// touches any of them changes the font, while 5 to 6 keeps the font as it is.
INSTANTIATE_TEST_SUITE_P(Shell, FontSwitch,
                         ::testing::Values(FontSwitchCase{"first_language", -1, 5, true},
                                           FontSwitchCase{"chinese_to_other", 0, 5, true},
                                           FontSwitchCase{"other_to_other", 5, 6, false},
                                           FontSwitchCase{"other_to_thai", 5, 15, true},
                                           FontSwitchCase{"traditional_to_other", 2, 1, true}),
                         CaseName());

TEST(InterfaceFonts, TableInOneFace)
{
    EXPECT_EQ(InterfaceFonts::FaceForLanguage(5), "Verdana Unicode MS");
    EXPECT_EQ(InterfaceFonts::FaceForLanguage(15), "Noto Sans Thai");
    // Font 3 is added before Apply, so the check at 136 shows that Apply replaces an existing
    // entry's face and size as well as adding new ones.
    ui::PaintManager manager;
    manager.AddFont(3, {"Old", 9}, false, false);
    InterfaceFonts::Apply(manager, "Noto Sans Thai");
    EXPECT_EQ(manager.GetFont(3), (ui::FontInfo{"Noto Sans Thai", 30}));
    EXPECT_EQ(manager.GetFont(50), (ui::FontInfo{"Noto Sans Thai", 18, true}));
    EXPECT_EQ(manager.GetFont(1), (ui::FontInfo{"Noto Sans Thai", 14, false, true}));
    // Index -1 reads the manager's default font, which Apply also sets.
    EXPECT_EQ(manager.GetFont(-1), (ui::FontInfo{"Noto Sans Thai", 14}));
    // Clearing the shared fonts keeps this face from leaking into later tests.
    ui::PaintManager::RemoveAllSharedFonts();
}

// index is the position of the expected entry in the written Language array. Index 1 is the entry
// with no ID, so no stored ID can match it.
struct StoredLanguageCase {
    const char* name;
    std::optional<int> stored;
    bool document;
    const char* locale;
    int index;
};

class StoredLanguage : public ::testing::TestWithParam<StoredLanguageCase> {};

TEST_P(StoredLanguage, FindsTheRememberedIdElseTheLocalesLanguage)
{
    TempFolder temp;
    SettingsStore settings(temp / "settings.json");
    if (GetParam().stored) {
        // The stored ID is written through the real store so that StoredIndex reads it back the
        // way the application does.
        ASSERT_TRUE(settings.WriteInt(LanguageConfig::kSettingName, *GetParam().stored));
    }
    const std::string config = temp / "Language.config";
    // The temporary stream is flushed and closed at the end of this statement, before StoredIndex
    // reads the file.
    if (GetParam().document)
        std::ofstream(config) << R"({"Language": [
            {"Language_name": "Deutsch", "Language_file": "lan_de.xml", "Language_ID": 1031, "Language_locale": "de"},
            {"Language_name": "Nameless", "Language_file": "lan_x.xml"},
            {"Language_name": "English", "Language_file": "lan_en.xml", "Language_ID": 1033, "Language_locale": "en"},
            {"Language_name": "简体中文", "Language_file": "lan_cn.xml", "Language_ID": 2052, "Language_locale": "zh_CN"}]})";
    EXPECT_EQ(LanguageConfig::StoredIndex(settings, config, GetParam().locale), GetParam().index);
}

// Worked rows: "zh_CN.UTF-8" matches the "zh_CN" entry (index 3). An unknown ID 7 falls back to
// the locale "de_AT" and finds "de" (index 0). ID 0 with locale "C" gives English (index 2). With
// no document the result is 0.
INSTANTIATE_TEST_SUITE_P(Shell, StoredLanguage,
                         ::testing::Values(StoredLanguageCase{"nothing_stored_english", std::nullopt, true, "", 2},
                                           StoredLanguageCase{"nothing_stored_chinese", std::nullopt, true, "zh_CN.UTF-8", 3},
                                           StoredLanguageCase{"stored_chinese", 2052, true, "de_DE", 3},
                                           StoredLanguageCase{"unknown_id_follows_locale", 7, true, "de_AT", 0},
                                           StoredLanguageCase{"id_of_no_entry", 0, true, "C", 2},
                                           StoredLanguageCase{"no_document", 2052, false, "zh_CN", 0}),
                         CaseName());

TEST(SettingsStore, KeepsOtherMembersAndSurvivesABrokenDocument)
{
    TempFolder temp;
    // A file that cannot be parsed must read as empty, and writing to it must not fail.
    std::ofstream(temp / "settings.json") << "{ not json";
    SettingsStore settings(temp / "settings.json");
    EXPECT_EQ(settings.ReadInt("LANGUAGE"), std::nullopt);
    ASSERT_TRUE(settings.WriteInt("LANGUAGE", 2052));
    ASSERT_TRUE(settings.WriteInt("OTHER", 1));
    EXPECT_EQ(settings.ReadInt("LANGUAGE"), 2052);
    EXPECT_EQ(settings.ReadInt("OTHER"), 1);
}

TEST(ControlClassTable, LayoutsNameEveryClass)
{
    uitest::Skin skin;
    // The factory is a singleton, so it is cleared before and after the test; registrations from
    // other tests could otherwise hide a missing one.
    ui::ControlFactory::Instance().Clear();
    RegisterControlClasses();
    std::string xml = "<Window><VerticalLayout>";
    // Each class in the table becomes one element. Its tag comes from ControlClassTag and its name
    // attribute is the class name, so Find by name can reach every control.
    for (std::string_view name : kControlClassTable)
        xml += "<" + std::string(ControlClassTag(name)) + " name=\"" + std::string(name) + "\"/>";
    xml += "</VerticalLayout></Window>";
    skin.Add("classes.xml", xml);
    uitest::TestWindow window("classes.xml");
    window.Open();
    for (std::string_view name : kControlClassTable) {
        ui::Control* control = window.Find(std::string(name).c_str());
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->IsClass(ControlClassTag(name))) << name;
    }
    EXPECT_NE(window.FindAs<CDeviceOptionUI>("CDeviceOptionUI"), nullptr);
    EXPECT_NE(window.FindAs<CKestrelUSBDevice>("CKestrelUSBDevice"), nullptr);
    // The widgets built so far are themselves, with the class names they report.
    EXPECT_EQ(window.Find("CCircleProgressUI")->GetClass(), "CircleProgress");
    EXPECT_NE(window.FindAs<CChartViewUI>("CChartViewUI"), nullptr);
    EXPECT_EQ(window.Find("CWndUI")->GetClass(), "Wnd");
    EXPECT_EQ(window.Find("CCloudShareListItemUI")->GetClass(), "CloudShareListItemUI");
    EXPECT_EQ(window.Find("CAudioRecordUI")->GetClass(), "AudioRecord");
    window.DestroyWindow();
    ui::ControlFactory::Instance().Clear();
}

struct EntryImageCase {
    const char* name;
    int kind;
    int variant;
    const char* stem;
};

class EntryImages : public ::testing::TestWithParam<EntryImageCase> {};

TEST_P(EntryImages, FollowTheDeviceKind)
{
    CDeviceOptionUI entry;
    // Kind 1 is set first so the "other_pad_keeps_the_last" row can show that kind 3 with variant
    // 2 leaves the kind-1 "kb_device" images in place.
    entry.SetImages(1, 0);
    entry.SetImages(GetParam().kind, GetParam().variant);
    const std::string base = std::string("common/device_ico/") + GetParam().stem;
    // Each stem gives four images: normal, selected and the two synchro states.
    EXPECT_EQ(entry.Images(), (CDeviceOptionUI::ImageSet{base + "_normal.png", base + "_selected.png",
                                                         base + "_synchro_normal.png",
                                                         base + "_synchro_selected.png"}));
}

INSTANTIATE_TEST_SUITE_P(Shell, EntryImages,
                         ::testing::Values(EntryImageCase{"mouse", 2, 0, "ms_device"},
                                           EntryImageCase{"hard_pad", 3, 0, "hard_mp_device"},
                                           EntryImageCase{"soft_pad", 3, 1, "soft_mp_device"},
                                           EntryImageCase{"other_pad_keeps_the_last", 3, 2, "kb_device"},
                                           EntryImageCase{"headset", 7, 0, "hd_device"},
                                           EntryImageCase{"old_headset", 4, 0, "hd_device"},
                                           EntryImageCase{"hub", 5, 0, "hub_device"},
                                           EntryImageCase{"unknown", 6, 0, "unknow_device"}),
                         CaseName());

// Each download is told its end once: 1 when every step went, else the
// failing step's result, whose download stops there while the next one runs.
TEST(DeviceWriteQueueTest, EachDownloadIsToldItsEndOnceAndAFailureEndsOnlyItsOwn)
{
    DeviceWriteQueue queue;
    std::vector<std::string> ran;
    std::vector<std::pair<std::string, int>> ends;
    // Each step records its name by reference and returns a fixed result, which lets the test see
    // both the run order and where a download stopped.
    const auto step = [&](std::string name, int result) {
        return [&ran, name, result] {
            ran.push_back(name);
            return result;
        };
    };
    const auto end = [&](std::string what) { return [&ends, what](int result) { ends.emplace_back(what, result); }; };
    // An empty list has no steps, so its end is reported as 1 during Add, before any RunNext.
    queue.Add({}, "empty", end("empty"));
    EXPECT_EQ(ends, (std::vector<std::pair<std::string, int>>{{"empty", 1}})) << "done at once";
    queue.Add({step("a1", 1), step("a2", -102), step("a3", 1)}, "a", end("a"));
    queue.Add({step("b1", 1), step("b2", 1)}, "b", end("b"));
    // Download "c" has no end callback, so it runs but adds nothing to ends.
    queue.Add({step("c1", 1)}, "c");
    // RunNext is called until it returns false, which drains every queued step.
    while (queue.RunNext()) {
    }
    // a3 is missing because a2 returned -102. That result is what download "a" is told, and "b"
    // still runs afterwards.
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "a2", "b1", "b2", "c1"}));
    EXPECT_EQ(ends, (std::vector<std::pair<std::string, int>>{{"empty", 1}, {"a", -102}, {"b", 1}}));
    EXPECT_TRUE(queue.Empty());
}

} // namespace
