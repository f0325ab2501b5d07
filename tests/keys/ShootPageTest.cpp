/*
 * Drives the recoil page through its public calls and its named controls, then checks what the
 * page shows against the pattern files it writes. The fixture opens the page on the shipped panel
 * and points it at a temporary user folder and the shipped default folder before InitPage. It then
 * starts on gun 0, bullet 0. After InitPage, each slot's user file equals its default, as the
 * first test checks. Shown joins the two direction labels, the two distances and the delay into
 * one string, so one comparison covers the whole visible bullet.
 */
#include "app/script/ScriptActions.h"
#include "base/JsonFile.h"
#include "keys/CShootControlUI.h"
#include "tests/keys/KeyPanelFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The shipped recoil page on the headless platform, the user's pattern
// files in a temporary folder, the shipped defaults beside the program.
class ShootPage : public ::testing::Test {
protected:
    ShootPage()
    {
        page = panel.Open<CShootControlUI>("ShootControl", "ShootKeySetControlUI",
                                           "XML\\CustomControlXML\\ShootControl.xml", 672, 420);
        page->SetUserFolder(user.path());
        page->SetDefaultFolder(DefaultDataFolder());
        page->InitPage();
        page->SelectGun(0);
        page->SelectBullet(0);
    }

    // Looks the control up by name in the panel window's paint manager and dereferences the result
    // directly.
    ui::Control& Named(const std::string& name) { return *panel.window.GetPaintManager().FindControl(name); }
    std::string Text(const std::string& name) { return Named(name).GetText(); }
    // Goes through the same script actions a scripted user runs, and on failure prints what the
    // outcome reports as found.
    void Type(const std::string& name, const std::string& text)
    {
        const ScriptOutcome outcome = ScriptActions::TypeText(Named(name), name, text);
        EXPECT_TRUE(outcome.ok) << outcome.found;
    }
    void Click(const std::string& name)
    {
        const ScriptOutcome outcome = ScriptActions::Click(Named(name), name);
        EXPECT_TRUE(outcome.ok) << outcome.found;
    }
    std::string Shown()
    {
        return Text("bullet_x_check") + " " + Text("bullet_x_eidt") + ", " + Text("bullet_y_check") + " " +
               Text("bullet_y_eidt") + ", " + Text("bullet_delay_eidt");
    }

    TempFolder user;
    keystest::ShippedPanel panel;
    CShootControlUI* page = nullptr;
};

TEST_F(ShootPage, StartsWithTheShippedSlotsAndShowsTheFirstBullet)
{
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->ControlsFound());
    for (int slot = 0; slot < CShootControlUI::kGunCount; ++slot)
        EXPECT_EQ(ReadJsonFile(user / ShootPattern::FileName(slot)),
                  ReadJsonFile(DefaultDataFolder() + ShootPattern::FileName(slot)));
    const ShootPattern::Bullet first = ShootPattern::ReadBullet(ReadJsonFile(user / "ShootData_0.Shoot"), 0);
    // The index label counts from 1, so bullet 0 shows as 1.
    EXPECT_EQ(Text("bullet_select_index"), "1");
    EXPECT_EQ(Text("bullet_y_eidt"), std::to_string(first.y));
    EXPECT_EQ(Text("bullet_y_check"), "Move up");
    EXPECT_TRUE(static_cast<ui::Option&>(Named("shoot_gun_op_0")).IsSelected());
}

TEST_F(ShootPage, BulletChoiceStaysWithinTheThirty)
{
    // Stepping back from the first bullet and forward from the last both stay put, so the label
    // holds at 1 and then at 30.
    page->SelectPreviousBullet();
    EXPECT_EQ(Text("bullet_select_index"), "1");
    page->SelectBullet(29);
    page->SelectNextBullet();
    EXPECT_EQ(Text("bullet_select_index"), "30");
    EXPECT_TRUE(static_cast<ui::Option&>(Named("bullet_op_29")).IsSelected());
    EXPECT_FALSE(static_cast<ui::Option&>(Named("bullet_op_0")).IsSelected());
}

TEST_F(ShootPage, SavedBulletHoldsTheEditsHeldToTheirRanges)
{
    page->SelectGun(2);
    page->SelectBullet(3);
    Click("bullet_x_check");
    page->ShowXDirection();
    // The y option is clicked only if it is already selected, so it ends unselected and the y move
    // reads as down whatever the gun stored.
    if (static_cast<ui::Option&>(Named("bullet_y_check")).IsSelected())
        Click("bullet_y_check");
    page->ShowYDirection();
    // 300 is above the distance range, so it is shown and stored as 255.
    Type("bullet_x_eidt", "300");
    Type("bullet_y_eidt", "12");
    Type("bullet_delay_eidt", "90");
    ASSERT_TRUE(page->SaveBullet());
    EXPECT_EQ(Shown(), "Move left 255, Move down 12, 90");
    // Bullet 3 takes events 18 to 23 at six per bullet, so events 20 and 21 are its x and y moves:
    // the held distance lands in event 20's Button and the delay in event 21's Delay.
    const Json::Value events = ReadJsonFile(user / "ShootData_2.Shoot")["Events"];
    EXPECT_EQ(events[20]["Action"], "down");
    EXPECT_EQ(events[20]["Button"], 255);
    EXPECT_EQ(events[21]["Action"], "up");
    EXPECT_EQ(events[21]["Delay"], 90);

    // Another slot and back: the page reads the file again.
    page->SelectGun(1);
    page->ShowBullet();
    page->SelectGun(2);
    page->ShowBullet();
    EXPECT_EQ(Shown(), "Move left 255, Move down 12, 90");

    // ResetGun puts the slot's default content back in the user file.
    EXPECT_TRUE(page->ResetGun());
    EXPECT_EQ(ReadJsonFile(user / "ShootData_2.Shoot"), ReadJsonFile(DefaultDataFolder() + "ShootData_2.Shoot"));
}

TEST_F(ShootPage, ImportRefusesWhatIsNoPatternAndExportCopies)
{
    // Exporting first leaves a copy of slot 0 to compare against after the refused import.
    ASSERT_TRUE(page->ExportGun(user / "out.shoot"));
    WriteJsonFile(Json::Value(Json::arrayValue), user / "bad.shoot");
    // A JSON array is no pattern object, so the import is refused and slot 0 keeps its contents.
    EXPECT_EQ(page->ImportGun(user / "bad.shoot"), CShootControlUI::ImportResult::Invalid);
    EXPECT_EQ(ReadJsonFile(user / "ShootData_0.Shoot"), ReadJsonFile(user / "out.shoot"));
    Json::Value empty(Json::objectValue);
    WriteJsonFile(empty, user / "empty.shoot");
    EXPECT_EQ(page->ImportGun(user / "empty.shoot"), CShootControlUI::ImportResult::Imported);
    EXPECT_EQ(Shown(), "Move right 0, Move down 0, 0") << "a file without events shows zeros";
}

} // namespace
