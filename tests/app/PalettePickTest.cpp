/*
 * Tests the palette dialog that picks a DPI stage's colour. The pick runs the dialog until it
 * closes, so each test first queues a task through WhenOpen; that task runs while the dialog is
 * up, paints it and acts on it through script actions. After the pick returns, the checks find the
 * chosen colour in the mouse's stage colour, its profile, its save and record counters and the
 * firmware's settings. When the dialog is closed without a colour, or the stage lies out of range,
 * they find nothing changed.
 */
#include "app/script/ScriptActions.h"
#include "lighting/CColorSelectWnd.h"
#include "profiles/CMouseProfiledata.h"
#include "sim/SimFirmware.h"
#include "tests/app/MainWindowFixture.h"
#include "ui/Option.h"

#include <gtest/gtest.h>

namespace {

using apptest::MainWindowFixture;

// The open palette dialogs.
std::vector<CColorSelectWnd*> OpenDialogs()
{
    // Collects every registered window that is a palette dialog; tests use the result to check
    // that exactly one is open, or none.
    std::vector<CColorSelectWnd*> open;
    for (ui::WindowHandle handle : ui::WindowRegistry::Instance().AllWindows())
        if (auto* dialog = dynamic_cast<CColorSelectWnd*>(ui::WindowRegistry::Instance().Find(handle)))
            open.push_back(dialog);
    return open;
}

class PalettePick : public MainWindowFixture {
protected:
    // While the dialog runs: paints it once, then lets `user` act on it.
    void WhenOpen(const std::function<void(CColorSelectWnd&)>& user)
    {
        // The lambda copies `user`, so the callback outlives this call and can run later, once the
        // dialog's loop is spinning.
        Loop().Post([this, user] {
            const std::vector<CColorSelectWnd*> open = OpenDialogs();
            // A failed assertion here returns only from the queued task.
            ASSERT_EQ(open.size(), 1u);
            platform.HostOf(open[0]->GetHandle())->PaintNow();
            user(*open[0]);
        });
    }
    // A non-fatal check lets the remaining steps run, so the dialog still gets closed after a
    // failed action.
    static void Act(const ScriptOutcome& outcome) { EXPECT_TRUE(outcome.ok) << outcome.found; }
    static ui::Control& In(CColorSelectWnd& dialog, const char* name)
    {
        return *dialog.GetPaintManager().FindControl(name);
    }
};

TEST_F(PalettePick, AcceptedColourGoesIntoTheStageTheProfileAndTheMouse)
{
    OpenWithConnectedMouse();
    const int saves = Mouse()->saves;
    const int records = Mouse()->profileRecords;
    const uint32_t before = Mouse()->GetDpiColour(1);
    // Formats a 0xRRGGBB value as "r,g,b": for example, 0x102030 gives "16,32,48".
    const auto channels = [](uint32_t colour) {
        return std::to_string((colour >> 16) & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
               std::to_string(colour & 0xFF);
    };
    WhenOpen([&](CColorSelectWnd& dialog) {
        EXPECT_EQ(In(dialog, "color_edit_r").GetText() + "," + In(dialog, "color_edit_g").GetText() + "," +
                      In(dialog, "color_edit_b").GetText(),
                  channels(before));
        EXPECT_FALSE(In(dialog, "7color_layout").IsVisible());
        EXPECT_FALSE(window->IsEnabled()) << "modal to the main window";
        // A second click while it is open does nothing.
        window->PickDpiStageColor(2);
        EXPECT_EQ(OpenDialogs().size(), 1u);
        Act(ScriptActions::TypeText(In(dialog, "color_edit_r"), "color_edit_r", "300"));
        // Input above one byte is clamped, so 300 shows as 255.
        EXPECT_EQ(In(dialog, "color_edit_r").GetText(), "255");
        Act(ScriptActions::Click(In(dialog, "okbtn"), "okbtn"));
    });
    window->PickDpiStageColor(1);
    EXPECT_TRUE(OpenDialogs().empty());
    // Red becomes 255, green and blue are kept, and the top byte becomes 0xFF: for example,
    // 0x00123456 becomes 0xFFFF3456.
    EXPECT_EQ(Mouse()->GetDpiColour(1), 0xFFFF0000u | (before & 0xFFFFu));
    EXPECT_EQ(Mouse()->MouseProfile().GetDpiStages().at(1).red, 255);
    EXPECT_EQ(Mouse()->saves, saves + 1);
    EXPECT_EQ(Mouse()->profileRecords, records + 1);

    // Closed without a colour: nothing changes; the next click opens it again.
    WhenOpen([](CColorSelectWnd& dialog) { Act(ScriptActions::Click(In(dialog, "closebtn"), "closebtn")); });
    const uint32_t fifth = Mouse()->GetDpiColour(4);
    window->PickDpiStageColor(4);
    EXPECT_EQ(Mouse()->GetDpiColour(4), fifth);
    // A dialog closed without a colour adds no profile record.
    EXPECT_EQ(Mouse()->profileRecords, records + 1);
}

// A click on a stage's colour on the mouse page marks the stage while the
// palette chooses its colour, which then reaches the mouse.
TEST_F(PalettePick, TheStagesColourOptionOpensThePaletteForItsStage)
{
    OpenWithConnectedMouse();
    auto* option = dynamic_cast<ui::Option*>(
        window->GetPaintManager().FindSubControlByName(Mouse(), "DPI_color_option_3"));
    ASSERT_TRUE(option);
    WhenOpen([&](CColorSelectWnd& dialog) {
        EXPECT_TRUE(option->IsSelected());
        Act(ScriptActions::TypeText(In(dialog, "color_edit_g"), "color_edit_g", "17"));
        Act(ScriptActions::Click(In(dialog, "okbtn"), "okbtn"));
    });
    // The click on the option opens the palette; the queued task sees the option selected while
    // the dialog is up, and it is deselected once the dialog closes.
    window->GetPaintManager().SendNotify(option, "click");
    EXPECT_TRUE(OpenDialogs().empty());
    EXPECT_FALSE(option->IsSelected());
    EXPECT_EQ((Mouse()->GetDpiColour(3) >> 8) & 0xFF, 17u);
    // Stage 3's green in the settings record of the mouse's profile 0.
    EXPECT_EQ(devices.Firmware("mouse")->Memory().Get(SimRegion::Settings, 14 + 9 * 3 + 7, 1), std::vector<uint8_t>{17});
}

TEST_F(PalettePick, StagesOutsideTheFiveOpenNothing)
{
    OpenWithConnectedMouse();
    const int records = Mouse()->profileRecords;
    // The valid stages run from 0 to 4; -1 and 5 fall outside them on each side.
    for (int stage : {-1, 5}) {
        bool opened = false;
        // Should a dialog open after all, this task flags it and closes it, so the pick cannot
        // wait forever.
        Loop().Post([&] {
            for (CColorSelectWnd* dialog : OpenDialogs()) {
                opened = true;
                dialog->Close(0);
            }
        });
        window->PickDpiStageColor(stage);
        // Draining the loop makes the queued task run even when no dialog held the loop open.
        Loop().RunPending();
        EXPECT_FALSE(opened) << stage;
    }
    EXPECT_EQ(Mouse()->profileRecords, records);
}

} // namespace
