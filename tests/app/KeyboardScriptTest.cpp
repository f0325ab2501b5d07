#include "base/JsonFile.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/PrivateBus.h"

#include <QColor>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace programtest;
using namespace std::chrono_literals;

// veltrane --demo --script FILE offscreen on the keyboard's page; the script
// checks the simulated keyboard's memory itself (expect-memory).
class KeyboardScriptRun : public ProgramTest {
protected:
    std::optional<int> RunDemo(const std::string& script)
    {
        ProgramProcess program;
        program.errorFile = temp / "stderr.txt";
        program.workingDirectory = temp.path();
        if (!program.Start({"--demo", "--script", std::string(VELTRANE_SOURCE_DIR) + "/tests/app/scripts/" + script},
                           Environment(temp / "trace.txt")))
            return std::nullopt;
        return program.Wait(180s);
    }

    // The keyboard's only profile document.
    Json::Value KeyboardProfile() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(temp / "data/Veltrane Software/keyboard"))
            if (entry.path().extension() == ".Json")
                return ReadJsonFile(entry.path().string());
        return {};
    }

    PrivateBus bus;
};

// Pixels of the keyboard's picture (the upper part of the page) that are
// plainly red, and plainly cyan.
std::pair<int, int> RedAndCyanInPicture(const std::string& path)
{
    const QImage image(QString::fromStdString(path));
    int red = 0;
    int cyan = 0;
    for (int y = 0; y < image.height() / 2; ++y)
        for (int x = image.width() * 3 / 10; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 110 && c.red() > 2 * c.green() && c.red() > 2 * c.blue();
            cyan += c.blue() > 110 && c.green() > 80 && c.blue() > 2 * c.red();
        }
    return {red, cyan};
}

// The custom colour mode: a click and a drag over the picture colour the
// keys in the group's bank (the script checks the bytes) and in the
// profile's group; the report rate reaches the settings record.
TEST_F(KeyboardScriptRun, CustomColoursAndReportRateReachTheKeyboardAndItsProfile)
{
    ASSERT_EQ(RunDemo("keyboard-custom.script"), 0) << ReadText(temp / "stderr.txt");
    EXPECT_EQ(PngSize(temp / "keyboard-custom.png"), std::make_pair(1000u, 640u));
    EXPECT_EQ(PngSize(temp / "keyboard-settings.png"), std::make_pair(1000u, 640u));

    const Json::Value custom = KeyboardProfile()["Device"][0]["CustomLightMode"];
    EXPECT_EQ(custom["CustomLightModeGroupIndex"].asInt(), 2);
    const Json::Value& group = custom["LightColorInfo"][2];
    for (int key : {64, 65, 66, 67, 86, 87, 88}) {
        EXPECT_EQ(group[key]["Red"].asInt(), 255) << key;
        EXPECT_EQ(group[key]["Green"].asInt(), 0) << key;
    }
    EXPECT_EQ(group[85]["Red"].asInt(), 0) << "Z lies outside the drag";
    EXPECT_EQ(KeyboardProfile()["Device"][0]["SystemStages"]["PollingRate"].asInt(), 2);
}

// A pattern the keyboard draws itself, on the picture: the game keys light
// four red keys for a shooter and eight for racing, where fewer keys glow
// cyan beside them.
TEST_F(KeyboardScriptRun, TheGameKeysPatternLightsTheChosenSetOnThePicture)
{
    ASSERT_EQ(RunDemo("keyboard-pattern.script"), 0) << ReadText(temp / "stderr.txt");
    const auto [shooterRed, shooterCyan] = RedAndCyanInPicture(temp / "keyboard-gamekeys-shooter.png");
    const auto [racingRed, racingCyan] = RedAndCyanInPicture(temp / "keyboard-gamekeys-racing.png");
    EXPECT_GT(shooterRed, 100);
    EXPECT_GT(racingRed, shooterRed * 3 / 2);
    EXPECT_GT(shooterCyan, racingCyan * 3 / 2);
    EXPECT_GT(racingCyan, 100);
}

} // namespace
