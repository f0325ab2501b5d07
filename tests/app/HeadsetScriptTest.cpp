/*
 * Runs the headset sound demo script through the program fixture and checks what it leaves behind:
 * the saved profile, the trace of audio property writes, and screenshots. Profile reads
 * ProfileList.ini, picks the entry indexed by profileselect, and reads that entry's profile file
 * from the same folder. It returns the first Device object of that file.
 */
#include "base/JsonFile.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/PrivateBus.h"

#include <gtest/gtest.h>

namespace {

using namespace programtest;

// Script paths are resolved from the source tree given at build time, so tests do not depend on
// the working folder.
std::string Script(const std::string& name) { return std::string(VELTRANE_SOURCE_DIR) + "/tests/app/scripts/" + name; }

class HeadsetScriptRun : public DemoScriptTest {
protected:
    // The headset's selected profile as saved.
    Json::Value Profile() const
    {
        const std::string folder = temp / "data/Veltrane Software/HD/";
        const Json::Value list = ReadJsonFile(folder + "ProfileList.ini");
        const Json::Value& entry = list["profilelist"][list["profileselect"].asUInt()];
        return ReadJsonFile(folder + entry["profileUUID"].asString() + ".Json")["Device"][0];
    }

    PrivateBus bus;
};

TEST_F(HeadsetScriptRun, APresetABandASavedAndDeletedCurveReachTheChipAndTheProfile)
{
    // A nonzero script result fails the test and prints the errors collected.
    ASSERT_EQ(RunScript(Script("headset-sound.script")), 0) << Errors();
    const Json::Value profile = Profile();
    // On failure, the list file is printed to show which profile was selected.
    ASSERT_TRUE(profile.isObject()) << ReadText(temp / "data/Veltrane Software/HD/ProfileList.ini");
    const Json::Value& system = profile["SystemSetStages"];
    EXPECT_EQ(system["EqType"].asInt(), 1);
    EXPECT_EQ(system["CustomEqSeletIndex"].asInt(), -1);
    EXPECT_EQ(system["MagicEnable"].asInt(), 1);
    EXPECT_EQ(system["MagicType"].asInt(), 4);
    EXPECT_TRUE(profile["CustomEQNameInfo"].isArray());
    EXPECT_EQ(profile["CustomEQNameInfo"].size(), 0u);
    EXPECT_EQ(profile["CustomEQHzValueInfo"].size(), 0u) << "the curve's values went with it";
    // Band 5, counting from 0, of the sixth EQ row holds the -7 that the trace shows written to
    // EQ_Slider6.
    EXPECT_EQ(profile["EQHzValueInfo"][4][5]["value"].asInt(), -7);
    const std::string trace = ReadText(temp / "trace.txt");
    for (const char* line : {"audio property write Enable_EQ_GFX P param=- value=1 result=0",
                             "audio property write EQ_Slider6 P param=- value=-7 result=0",
                             "audio property write EQ_Slider3 P param=- value=5 result=0",
                             "audio property write MagicVoice_Selection R param=- value=3 result=0",
                             "audio property write VirtualSurroundEffectControl P param=4,-1,0 value=1 result=0"})
        EXPECT_NE(trace.find(line), std::string::npos) << line;
    // Each screenshot the script took must be 1000x640.
    for (const char* picture : {"headset-page.png", "headset-sound.png", "headset-voice-changer.png",
                                "headset-surround.png"})
        EXPECT_EQ(PngSize(temp / picture), std::make_pair(1000u, 640u)) << picture;
}

} // namespace
