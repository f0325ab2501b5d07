/*
 * Tests the keyboard repeat settings. KeyRepeat::FromPage turns the page's delay option and rate
 * slider into a delay and a repeat interval in milliseconds. DesktopKeyRepeat::ForThisDesktop
 * picks GSettings for a GNOME desktop, picks the X server on XFCE with an Xvfb server running, and
 * picks nothing on XFCE without a display.
 */
#include "desktop/KeyRepeat.h"
#include "desktop/gsettings/GSettingsKeyRepeat.h"
#include "desktop/xkb/XkbKeyRepeat.h"
#include "tests/support/ScopedEnv.h"
#include "tests/ui_qt/XvfbSession.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <regex>

namespace {

TEST(KeyRepeat, ThePagesDelayOptionsAndRateSlider)
{
    // The second value is the repeat interval: 400 ms gives the 2.5 a second of the slowest case,
    // and 33 ms gives about 30 a second.
    const struct {
        int option;
        int rate;
        KeyRepeat expected;
    } cases[] = {
        {0, 0, {250, 400}},  // the slowest: 2.5 a second
        {3, 31, {1000, 33}}, // the fastest: 30 a second
        {1, 15, {500, 63}},  // 2.5 + 27.5 × 15 / 31 = 15.8 a second
        {4, 40, {250, 33}},  // an option beyond the four counts as the first; the rate is clamped
        {-1, -3, {250, 400}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyRepeat::FromPage(c.option, c.rate), c.expected) << c.option << ", " << c.rate;
}

// GNOME's setting on GSettings' memory backend: the values land in the keys
// GNOME's settings daemon reads, with the repeat switched on.
TEST(KeyRepeat, GnomeGetsItInItsKeyboardSettings)
{
    ScopedEnv backend("GSETTINGS_BACKEND", "memory");
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    // With DISPLAY unset, the choice rests on the desktop name alone.
    ScopedEnv display("DISPLAY", std::nullopt);
    std::unique_ptr<DesktopKeyRepeat> repeat = DesktopKeyRepeat::ForThisDesktop();
    ASSERT_NE(repeat, nullptr) << "the schema comes with gsettings-desktop-schemas";
    EXPECT_EQ(repeat->Name(), GSettingsKeyRepeat::kSchema);

    GSettings* settings = g_settings_new(GSettingsKeyRepeat::kSchema);
    // The repeat is switched off first, so the check below shows that Apply turns it on.
    g_settings_set_boolean(settings, "repeat", FALSE);
    ASSERT_TRUE(repeat->Apply({750, 50}));
    EXPECT_EQ(g_settings_get_uint(settings, "delay"), 750u);
    EXPECT_EQ(g_settings_get_uint(settings, "repeat-interval"), 50u);
    EXPECT_TRUE(g_settings_get_boolean(settings, "repeat"));
    g_object_unref(settings);
}

TEST(KeyRepeat, NoDesktopMeansTheProfileOnly)
{
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", "XFCE");
    ScopedEnv display("DISPLAY", std::nullopt);
    EXPECT_EQ(DesktopKeyRepeat::ForThisDesktop(), nullptr);
}

// Elsewhere the X server's own repeat, as xset shows it.
TEST(KeyRepeat, TheXServerTakesItAsXsetShows)
{
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", "XFCE");
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.Start());
    ASSERT_TRUE(XvfbSession::Have("xset"));
    std::unique_ptr<DesktopKeyRepeat> repeat = DesktopKeyRepeat::ForThisDesktop();
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->Name(), "XKB on " + xvfb.Display());

    const std::regex shown(R"(auto repeat delay:\s*(\d+)\s+repeat rate:\s*(\d+))");
    // At an interval of 33 ms the server reports a rate of 30, and at 400 ms, which is 2.5 a
    // second, it reports 2.
    for (const auto& [page, delay, rate] : {std::tuple{KeyRepeat::FromPage(3, 31), "1000", "30"},
                                             std::tuple{KeyRepeat::FromPage(0, 0), "250", "2"}}) {
        ASSERT_TRUE(repeat->Apply(page));
        const std::string report = XvfbSession::Output("xset -display " + xvfb.Display() + " q");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(report, match, shown)) << report;
        EXPECT_EQ(match[1], delay) << report;
        EXPECT_EQ(match[2], rate) << report;
        EXPECT_NE(report.find("auto repeat:  on"), std::string::npos) << report;
    }
    // Apply must report failure on a display where no server runs.
    EXPECT_FALSE(XkbKeyRepeat(":9999").Apply({500, 33})) << "no server there";
}

} // namespace
