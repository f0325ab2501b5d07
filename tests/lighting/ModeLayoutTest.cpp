#include "tests/lighting/LightPageFixture.h"
#include "ui/TabLayout.h"

#include <sstream>
#include <vector>

// Which controls each light mode lets the user reach, on the shipped page,
// against the mode tables of the device kinds written out here as the
// lighting page's description gives them: per row the modes, then the
// seven-colour switch, the colour, the direction, brightness and speed
// (E enabled, D disabled, - as the table's starting step left it), then what
// else the row does.

namespace {

using namespace lighttest;

struct Row {
    std::vector<std::pair<int, int>> modes; // inclusive ranges
    const char* cells;                      // seven, colour, direction, bright, speed
    std::vector<std::string> also;          // speed-hidden, same, colour-off, rgb-off, sub, custom, audio, page-1
    const char* left = "light_set_right_to_left_text";
    const char* right = "light_set_left_to_right_text";
};

bool Has(const Row& row, const char* what)
{
    return std::find(row.also.begin(), row.also.end(), what) != row.also.end();
}

const std::vector<Row> kKeyboard = {
    {{{1, 2}}, "EE-EE", {}},
    {{{3, 3}, {24, 24}}, "EE-EE", {}, "light_set_clockwise_text", "light_set_anticlockwise_text"},
    {{{4, 4}}, "DDDEE", {"same", "colour-off"}},
    {{{5, 5}, {23, 23}}, "EEDEE", {"same"}},
    {{{6, 6}}, "EEDED", {"same"}},
    {{{16, 16}}, "EEDED", {}},
    {{{7, 10}, {13, 15}, {22, 22}, {25, 25}}, "EEDEE", {}},
    {{{11, 11}, {26, 26}}, "DDDEE", {"colour-off"}},
    {{{12, 12}}, "DD-EE", {"rgb-off"}, "light_set_down_to_up_text", "light_set_up_to_down_text"},
    {{{17, 17}}, "DDDEE", {"speed-hidden", "sub", "colour-off"}},
    {{{18, 18}}, "DDEED", {"colour-off"}, "light_set_outside_to_inside_text", "light_set_inside_to_outside_text"},
    {{{20, 20}}, "DEDED", {"speed-hidden", "custom"}},
    {{{21, 21}}, "EE-EE", {}, "light_set_up_to_down_text", "light_set_down_to_up_text"},
    {{{27, 27}}, "DDDEE", {}},
    {{{28, 28}}, "DDDDD", {"same"}},
    {{{29, 29}}, "EE-ED", {"speed-hidden", "audio", "page-1"}},
    {{{30, 30}}, "DDDED", {"colour-off"}},
    {{{0, 0}, {19, 19}, {31, 255}}, "DDDDD", {}},
};

const std::vector<Row> kMouse = {
    {{{0, 0}, {5, 5}}, "EE-EE", {}},
    {{{1, 1}}, "DDDEE", {"same"}},
    {{{2, 2}, {4, 4}, {6, 6}}, "EEDEE", {"same"}},
    {{{3, 3}}, "DEDED", {"same"}},
    {{{7, 8}}, "DDDEE", {}},
    {{{9, 9}}, "DDDDD", {"same"}},
    {{{10, 255}}, "DDDDD", {}},
};

const std::vector<Row> kPad = {
    {{{0, 0}}, "EE-EE", {}},
    {{{1, 1}}, "DDDEE", {"same"}},
    {{{2, 2}, {4, 4}}, "EEDEE", {"same"}},
    {{{3, 3}}, "DEDED", {"same"}},
    {{{5, 7}, {9, 255}}, "DDDDD", {}},
    {{{8, 8}}, "DDDDD", {"same"}},
};

// No direction column and no starting step.
const std::vector<Row> kSmall = {
    {{{0, 0}, {2, 3}}, "EE-EE", {}},
    {{{1, 1}}, "DE-ED", {}},
    {{{4, 4}}, "DD-EE", {}},
    {{{5, 255}}, "DD-DD", {}},
};

const Row& RowOf(const std::vector<Row>& table, int mode)
{
    const int index = mode < 0 ? 255 : mode;
    for (const Row& row : table)
        for (const auto& [first, last] : row.modes)
            if (index >= first && index <= last)
                return row;
    throw std::logic_error("mode in no row");
}

// What the user can reach, read off the page.
struct Seen {
    bool seven, palette, swatch, edit, left, right, bright, speed;
    bool speedShown, subShown, customShown, audioShown, sameShown;
    int colourPage;
    std::string leftText, rightText;

    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << "seven " << s.seven << " palette " << s.palette << " swatch " << s.swatch << " edit " << s.edit
               << " left " << s.left << " right " << s.right << " bright " << s.bright << " speed " << s.speed
               << " | speed shown " << s.speedShown << " sub " << s.subShown << " custom " << s.customShown
               << " audio " << s.audioShown << " same " << s.sameShown << " | page " << s.colourPage << " | "
               << s.leftText << " / " << s.rightText;
}

class ModeLayout : public LightPageFixture {
protected:
    void SetUp() override { Open(false); }

    static std::string Text(const char* id) { return *ui::ResourceManager::Instance().Language().Find(id); }

    Seen Read(CKestrelUSBDevice* device)
    {
        const auto enabled = [&](const char* name) { return In(device, name)->IsEnabled(); };
        // Visible inside the page: the page set itself may be hidden.
        const auto shown = [&](const char* name) {
            for (const ui::Control* c = In(device, name); c && c != device; c = c->GetParent())
                if (!c->IsOwnVisible())
                    return false;
            return true;
        };
        return {enabled("deng_7color_check"), enabled("deng_Color_Pallet"), enabled("color_option_3"),
                enabled("deng_edit_G"), enabled("deng_FXL_check"), enabled("deng_FXR_check"),
                enabled("deng_light_slider"), enabled("deng_speed_slider"), shown("deng_speed_slider"),
                shown("light_combo_ZZCCmodeSelect"), shown("light_combo_custommodeSelect"),
                shown("light_combo_audiomodeSelect"), shown("deng_same_mode"),
                In<ui::TabLayout>(device, "light_color_tablayout")->GetCurSel(),
                In(device, "deng_FXL_check")->GetText(), In(device, "deng_FXR_check")->GetText()};
    }

    // What a row makes of the page; the synchronise button shows in the
    // rows that share their effect while it is available.
    static Seen Expect(const Row& row, bool sameAvailable)
    {
        const auto on = [&](int column) { return row.cells[column] != 'D'; };
        const bool section = !Has(row, "colour-off");
        const bool colour = section && on(1);
        return {section && on(0),
                colour,
                colour,
                colour && !Has(row, "rgb-off"),
                on(2),
                on(2),
                on(3),
                on(4),
                !Has(row, "speed-hidden"),
                Has(row, "sub"),
                Has(row, "custom"),
                Has(row, "audio"),
                sameAvailable && Has(row, "same"),
                Has(row, "page-1") ? 1 : 0,
                Text(row.left),
                Text(row.right)};
    }

    // Every mode up and down again on one page, so nothing one mode sets
    // stays for the next.
    void Walk(CKestrelUSBDevice* device, int kind, const std::vector<Row>& table, bool sameAvailable)
    {
        CLightControlUI& page = Page(device);
        page.SetDeviceKind(kind);
        std::vector<int> modes;
        for (int mode = 0; mode <= 33; ++mode)
            modes.push_back(mode);
        modes.push_back(255);
        modes.push_back(-1);
        for (int mode = 33; mode >= 0; --mode)
            modes.push_back(mode);
        for (int mode : modes) {
            page.ApplyModeLayout(kind, mode);
            EXPECT_EQ(Read(device), Expect(RowOf(table, mode), sameAvailable))
                << "kind " << kind << " mode " << mode;
        }
    }
};

TEST_F(ModeLayout, KeyboardTableWithTheSynchroniseButtonOnItsSharedEffects)
{
    // The page as it is once its keyboard has been read (greyed before).
    In(Keyboard(), "device_function_switch")->SetEnabled(true);
    for (bool available : {true, false}) {
        Page(Keyboard()).SetSameModeAvailable(available);
        Walk(Keyboard(), 1, kKeyboard, available);
    }
}

TEST_F(ModeLayout, MouseAndPadTablesWithTheSynchroniseButtonOnlyWhileOtherDevicesAreThere)
{
    for (bool available : {true, false}) {
        Page(Mouse()).SetSameModeAvailable(available);
        Walk(Mouse(), 2, kMouse, available);
        for (int kind : {3, 4, 7})
            Walk(Mouse(), kind, kPad, available);
    }
}

TEST_F(ModeLayout, SmallTableLeavesTheDirectionAsItWas)
{
    Page(Mouse()).ApplyModeLayout(2, 0);
    Walk(Mouse(), 5, kSmall, false);
}

TEST_F(ModeLayout, OtherKindsChangeNothing)
{
    CLightControlUI& page = Page(Mouse());
    page.ApplyModeLayout(2, 3);
    const Seen before = Read(Mouse());
    for (int kind : {0, 6, 9, 8})
        page.ApplyModeLayout(kind, 9);
    EXPECT_EQ(Read(Mouse()), before);
}

} // namespace
