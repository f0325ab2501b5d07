/*
 * Runs the real program as a separate process in demo mode with a script, each test in a temporary
 * folder of its own. It then checks the exit code, stderr, the pictures written and the trace
 * file. Run starts the process with the script's full path and waits up to five minutes, returning
 * no value if the process would not start. Tool runs the hid tool in this process on the same
 * simulated state folder, so memory one side writes is read by the other across runs.
 */
#include "tests/app/ProgramFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/PrivateBus.h"
#include "tools/hidtool/HidTool.h"

#include <QColor>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace programtest;
using namespace std::chrono_literals;

// Scripts are read from the source tree. Error messages therefore name this full path, which the
// failure tests rebuild with Script.
std::string Script(const std::string& name) { return std::string(VELTRANE_SOURCE_DIR) + "/tests/app/scripts/" + name; }

// veltrane --demo --script FILE offscreen, in a folder of the test's own
// (where the script's pictures land), its stderr and trace kept.
class ScriptRun : public ProgramTest {
protected:
    // stderr and the working directory are set before Start. A picture named in a script, such as
    // window.png, then lands in the test's folder.
    std::optional<int> Run(const std::string& script)
    {
        program.errorFile = temp / "stderr.txt";
        program.workingDirectory = temp.path();
        if (!program.Start({"--demo", "--script", Script(script)}, Environment(temp / "trace.txt")))
            return std::nullopt;
        return program.Wait(5min);
    }
    std::string Errors() const { return ReadText(temp / "stderr.txt"); }
    std::string Traced() const { return ReadText(temp / "trace.txt"); }
    std::string StateFolder() const { return temp / "state/Veltrane Software/demo/"; }

    // The hid tool on the same simulated devices and memory.
    std::string Tool(const std::vector<std::string>& command) const
    {
        // The tool works on the mouse's simulated memory in the state folder. A nonzero exit fails
        // the test and shows the tool's stderr.
        std::vector<std::string> args{"--sim", "--state", StateFolder(), "--device", "mouse"};
        args.insert(args.end(), command.begin(), command.end());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(HidTool::Run(args, out, err), 0) << err.str();
        return out.str();
    }

    PrivateBus bus;
    ProgramProcess program;
};

TEST_F(ScriptRun, PassingScriptEndsTheProgramWithZero)
{
    EXPECT_EQ(Run("demo-window.script"), 0) << Errors();
    EXPECT_EQ(Errors(), "");
    // The window picture measures 1000 by 640 pixels.
    EXPECT_EQ(PngSize(temp / "window.png"), std::make_pair(1000u, 640u));
    // The run ended as the program ends: workers stopped, window gone.
    EXPECT_NE(Traced().find("抓取设备线程设定退出"), std::string::npos);
}

// The colour of the window picture at a point.
QRgb PixelOf(const std::string& picture, int x, int y)
{
    const QImage image(QString::fromStdString(picture));
    // A missing or unreadable picture gives 0, which none of the expected colours equals.
    return image.isNull() ? 0 : image.pixel(x, y);
}

TEST_F(ScriptRun, SkinChooserColoursThePictureKeepsTheChoiceAndTheAboutBoxCloses)
{
    // A picture of the user's own, one colour, under a name that is no image text.
    QImage own(64, 40, QImage::Format_ARGB32);
    own.fill(QColor(0x40, 0xA0, 0x30));
    ASSERT_TRUE(own.save(QString::fromStdString(temp / "it's a \"pic\" = 1 ü file='x.png'.png"), "PNG"));

    ASSERT_EQ(Run("skin-chooser.script"), 0) << Errors();
    // Below the title bar, beside the page's content: the window's background.
    EXPECT_EQ(PixelOf(temp / "swatch.png", 12, 600), qRgb(0x2A, 0x24, 0x17));
    EXPECT_EQ(PixelOf(temp / "own.png", 12, 600), qRgb(0x40, 0xA0, 0x30));
    // The skin choice is kept in main.ini under the test folder's data.
    EXPECT_EQ(ReadText(temp / "data/Veltrane Software/main.ini"), "[SKINIMAGE]\nFLAGS=1\nIMAGE=common/skin/background_2.png\n");
}

struct FailingScript {
    const char* name;
    const char* file;
    std::string where; // line and source
    std::string found;
};

class FailingScriptRun : public ScriptRun, public ::testing::WithParamInterface<FailingScript> {};

TEST_P(FailingScriptRun, EndsWithOneAndNamesTheLine)
{
    const FailingScript& c = GetParam();
    EXPECT_EQ(Run(c.file), 1);
    // stderr holds exactly one line naming the script path, line and source, followed by the
    // "found:" line.
    EXPECT_EQ(Errors(), "veltrane: " + Script(c.file) + ":" + c.where + "\n  found: " + c.found + "\n");
    EXPECT_NE(Traced().find("抓取设备线程设定退出"), std::string::npos) << "shut down as usual";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, FailingScriptRun,
    ::testing::Values(
        FailingScript{"unknown_control", "fail-unknown-control.script", "3: click savebtn",
                      "there is no control named savebtn"},
        FailingScript{"hidden_click", "fail-hidden-click.script", "3: click maxbtn", "maxbtn is hidden"},
        FailingScript{"false_expectation", "fail-expectation.script", "3: expect-visible No_device_Link",
                      "No_device_Link is hidden"},
        FailingScript{"wait_for_time_out", "fail-wait-for.script", "2: wait-for mouse_page hidden 300",
                      "after 300 ms, mouse_page is visible"},
        FailingScript{"unused_answer", "fail-unused-answer.script", "2: answer yes",
                      "no message box asked for this answer"}),
    CaseName());

TEST_F(ScriptRun, UnparsableLineEndsWithTwoBeforeAnythingRuns)
{
    // A parse error ends the run with 2 before anything starts.
    EXPECT_EQ(Run("bad-line.script"), 2);
    EXPECT_EQ(Errors(), "veltrane: " + Script("bad-line.script") +
                            ":4: clik setbtn\n  cannot parse: unknown command \"clik\"\n");
    EXPECT_EQ(Traced(), "") << "no window, no devices, no bus";
    // No state folder is made, since no device was ever opened.
    EXPECT_FALSE(std::filesystem::exists(temp / "state"));
}

TEST_F(ScriptRun, DemoMemoryOutlivesTheRun)
{
    // Changed while the program is not running, as on hardware between two runs.
    EXPECT_EQ(Tool({"write-settings", "0", "0102030405"}), "result=1\n");
    ASSERT_EQ(Run("demo-window.script"), 0) << Errors();
    const std::string settings = Tool({"read-settings", "0", "66"});
    // The run keeps the bytes written between runs.
    EXPECT_EQ(settings.rfind("result=1\ndata=0102030405", 0), 0u) << settings;
    // A read of 66 bytes gives 132 hex digits after "data=".
    EXPECT_EQ(settings.size(), std::string("result=1\ndata=\n").size() + 2 * 66);
}

TEST_F(ScriptRun, BrokenDemoMemoryIsSetAsideAndTheRunWorks)
{
    std::filesystem::create_directories(StateFolder());
    // The JSON is cut off mid-object, so the memory file cannot be read.
    std::ofstream(StateFolder() + "mouse.json") << "{ \"product\": \"mouse\", \"settings\": ";
    ASSERT_EQ(Run("demo-window.script"), 0) << Errors();
    // The broken file is kept, unchanged, under a .bak name.
    EXPECT_EQ(ReadText(StateFolder() + "mouse.json.bak"), "{ \"product\": \"mouse\", \"settings\": ");
    EXPECT_NE(Traced().find("demo memory: " + StateFolder() + "mouse.json does not fit the mouse"), std::string::npos);
    // The memory read afterwards is the factory memory, not the broken file.
    EXPECT_EQ(Tool({"read-settings", "0", "5"}), "result=1\ndata=0000040200\n") << "the factory memory";
}

} // namespace
