/*
 * Tests a select panel of five device key buttons in a headless window: drag selection, click
 * against drag, double click, and how a key paints its tinted light and key-set mark. The fixture
 * builds the skin in memory from two 30x30 PNG headers and a layout, and installs a factory for
 * the two app controls. It then opens the window, runs pending platform work and lays it out, so
 * the keys have their rectangles before any test moves the pointer. Tests call the paint manager's
 * pointer methods directly and read the events the window recorded in `seen`.
 */
#include "app/widgets/CDeviceKeyButtonUI.h"
#include "app/widgets/CSelectPanelUI.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/HeadlessWindowHost.h"
#include "ui/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

using uitest::PngHeader;

// A device picture: a select panel with five key buttons side by side.
class DevicePicture : public ::testing::Test {
protected:
    DevicePicture()
    {
        std::string keys;
        // Key i spans x from 10+40i to 40+40i and y from 10 to 40, so key 0 is 10..40, key 1 is
        // 50..80, key 2 is 90..120 and key 4 is 170..200, with 10 px gaps between keys.
        for (int i = 0; i < 5; ++i)
            keys += "<DeviceKeyButton name=\"k" + std::to_string(i) + "\" float=\"true\" pos=\"" +
                    std::to_string(10 + 40 * i) + ",10," + std::to_string(40 + 40 * i) +
                    ",40\" lightimage=\"led.png\" keysetimage=\"mark.png\"/>";
        skin.Add("led.png", PngHeader(30, 30));
        skin.Add("mark.png", PngHeader(30, 30));
        skin.Add("picture.xml", "<Window size=\"300,100\"><SelectPanel name=\"panel\">" + keys + "</SelectPanel></Window>");
        // Only these two tags get a control from this factory; any other tag gets nullptr.
        window.factory = [](std::string_view tag) -> ui::Control* {
            if (tag == "SelectPanel")
                return new CSelectPanelUI;
            if (tag == "DeviceKeyButton")
                return new CDeviceKeyButtonUI;
            return nullptr;
        };
        window.Open(300, 100);
        skin.platform.Headless().RunPending();
        window.GetPaintManager().UpdateLayout();
    }

    CDeviceKeyButtonUI* Key(int i) { return window.FindAs<CDeviceKeyButtonUI>(("k" + std::to_string(i)).c_str()); }
    std::vector<bool> Selected()
    {
        std::vector<bool> selected;
        for (int i = 0; i < 5; ++i)
            selected.push_back(Key(i)->IsSelected());
        return selected;
    }
    size_t SelectEnds() const
    {
        // Counts every select end recorded since the window opened, so tests compare running
        // totals rather than per-gesture counts.
        return static_cast<size_t>(std::count_if(window.seen.begin(), window.seen.end(),
                                                 [](const uitest::Seen& s) { return s.type == "click_select_end"; }));
    }

    uitest::Skin skin;
    uitest::TestWindow window{"picture.xml"};
};

TEST_F(DevicePicture, ADragSelectsTheKeysItTouchesAndAClickKeepsTheSelection)
{
    ui::PaintManager& pm = window.GetPaintManager();
    // Key 4 starts selected so the drag below can show that it replaces an earlier selection.
    Key(4)->SetSelected(true);
    pm.OnPointerMove({95, 80});
    // The press at y 80 lies below every key, so the drag starts beside them; its rectangle from
    // (95,80) to (45,35) spans x 45..95, touching key 1 (50..80) and key 2 (90..120) but not key
    // 0, which ends at 40.
    pm.OnButtonDown({95, 80});
    pm.OnPointerMove({60, 60});
    pm.OnPointerMove({45, 35}); // across keys 1 and 2
    EXPECT_TRUE(window.FindAs<CSelectPanelUI>("panel")->IsSelecting());
    pm.OnButtonUp({45, 35});
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(SelectEnds(), 1u);

    // A press and release at one point outside every key, with no move between them, must neither
    // clear the selection nor end another selection.
    pm.OnButtonDown({250, 80});
    pm.OnButtonUp({250, 80});
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(SelectEnds(), 1u);
}

// Keys cover a keyboard's picture: a drag that starts on a key selects as
// one that starts beside them does; a click on a key stays a click.
TEST_F(DevicePicture, ADragMayStartOnAKeyAndAClickOnAKeyIsNoSelection)
{
    ui::PaintManager& pm = window.GetPaintManager();
    // (25,25) lies inside key 0, and nothing moves between press and release, so no selection
    // starts.
    pm.OnPointerMove({25, 25});
    pm.OnButtonDown({25, 25});
    pm.OnButtonUp({25, 25});
    EXPECT_EQ(SelectEnds(), 0u);
    EXPECT_EQ(Selected(), (std::vector<bool>(5, false)));

    pm.OnButtonDown({25, 25}); // on key 0
    // The rectangle from (25,25) to (105,30) covers x 25..105: keys 0, 1 and 2.
    pm.OnPointerMove({70, 30});
    pm.OnPointerMove({105, 30}); // to key 2
    pm.OnButtonUp({105, 30});
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(SelectEnds(), 1u);
    const auto clicks = std::count_if(window.seen.begin(), window.seen.end(),
                                      [](const uitest::Seen& s) { return s.type == "click"; });
    EXPECT_EQ(clicks, 1) << "only the first press and release, on the same key, is a click";
}

TEST_F(DevicePicture, KeysDrawTheirLightTintedAndTheKeySetMarkOnlyWhenShown)
{
    ui::HeadlessWindowHost& host = window.Host();
    host.PaintNow();
    const int paints = host.PaintCount();
    // The mark is already in this state, so the paint count must not change.
    Key(0)->SetKeySetHidden(true); // as it is: no repaint
    skin.platform.Headless().RunPending();
    EXPECT_EQ(host.PaintCount(), paints);

    // The expected tint colour below is 0xFF102030: the 24-bit colour given here with an FF top
    // byte.
    Key(0)->ShowLight(0x102030, 128, true);
    Key(0)->SetKeySetHidden(false);
    skin.platform.Headless().RunPending();
    host.PaintNow();
    bool tinted = false;
    bool marked = false;
    for (const auto& entry : host.LastPaint().Entries()) {
        if (entry.tinted && entry.tint.colour == 0xFF102030u && entry.tint.strength == 128)
            tinted = true;
        if (entry.text.find("mark.png") != std::string::npos)
            marked = true;
    }
    EXPECT_TRUE(tinted);
    EXPECT_TRUE(marked);
}

TEST_F(DevicePicture, ADoubleClickOnAKeySendsDbclick)
{
    ui::PaintManager& pm = window.GetPaintManager();
    pm.OnPointerMove({25, 25});
    // A double click and its release give two events on key 0, the dbclick first and then a click.
    pm.OnDoubleClick({25, 25});
    pm.OnButtonUp({25, 25});
    std::vector<std::string> events;
    for (const uitest::Seen& s : window.seen)
        if (s.name == "k0")
            events.push_back(s.type);
    EXPECT_EQ(events, (std::vector<std::string>{"dbclick", "click"}));
}

} // namespace
