#include "base/JsonFile.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/PrivateBus.h"

#include <gtest/gtest.h>

namespace {

using namespace programtest;

std::string Script(const std::string& name)
{
    return std::string(VELTRANE_SOURCE_DIR) + "/tests/lighting/scripts/" + name;
}

class LightingScriptRun : public DemoScriptTest {
protected:
    std::optional<int> Run(const std::string& script) { return RunScript(Script(script)); }
    // The light record of the mouse's selected profile.
    Json::Value StoredLight() const
    {
        const std::string folder = temp / "data/Veltrane Software/mouse/";
        const Json::Value list = ReadJsonFile(folder + "ProfileList.ini");
        const Json::Value& entry = list["profilelist"][list["profileselect"].asUInt()];
        return ReadJsonFile(folder + entry["profileUUID"].asString() + ".Json")["Device"][0]["LightInfo"];
    }

    PrivateBus bus;
};

TEST_F(LightingScriptRun, TheProfileHoldsWhatThePageShowedAndTheNextRunShowsItAgain)
{
    ASSERT_EQ(Run("lighting-edit.script"), 0) << Errors();
    const Json::Value light = StoredLight();
    EXPECT_EQ(light["SelectItem"], 3) << StyledJsonText(light);
    EXPECT_EQ(light["Light"], 3);
    EXPECT_EQ(light["Speed"], 1);
    EXPECT_EQ(light["Fx"], 0);
    EXPECT_EQ(light["MultiColor"], 0);
    EXPECT_EQ(light["Red"], 255);
    EXPECT_EQ(light["Green"], 255);
    EXPECT_EQ(light["Blue"], 0);
    EXPECT_EQ(PngSize(temp / "lighting-wave.png"), std::make_pair(1000u, 640u));
    EXPECT_EQ(PngSize(temp / "lighting-off.png"), std::make_pair(1000u, 640u));

    ASSERT_EQ(Run("lighting-again.script"), 0) << Errors();
    EXPECT_EQ(StoredLight(), light) << "showing the profile changes nothing";
}

} // namespace
