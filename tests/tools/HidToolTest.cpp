/*
 * Tests the hid tool's command line by calling HidTool::Run inside the test process through
 * RunTool. Devices come either from a SysfsFixture tree or from --sim, whose simulated products
 * can keep their memory in a --state folder between runs. The checks pin down the printed lines
 * and the exit status. Status is 0 for success, 1 when the device gives no success or a node can't
 * be opened, and 2 for usage errors. A read outside a memory area prints result=0 yet exits 0.
 */
#include "sim/SimDescriptors.h"
#include "tests/device/SysfsFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"
#include "tools/hidtool/HidTool.h"

#include <gtest/gtest.h>
#include <array>
#include <fstream>
#include <sstream>

namespace {

// One run's exit status, with everything the tool wrote to stdout and stderr.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun RunTool(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    // The string streams capture the tool's output in place of the real stdout and stderr.
    const int status = HidTool::Run(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(HidToolList, PrintsEachPathOfAFixtureTree)
{
    SysfsFixture fixture;
    // AddNode takes the hidraw number, vendor id, product id, interface number and report
    // descriptor, as the printed paths and fields below show.
    fixture.AddNode(3, 0x320F, 0x7C1F, 1, SimDescriptors::CommandInterface());
    fixture.AddNode(8, 0x0C76, 0x1630, 3, SimDescriptors::HeadsetInterface());
    const ToolRun run = RunTool({"list", "--sysfs", fixture.SysfsRoot()});
    EXPECT_EQ(run.status, 0);
    const std::string mouse = "/dev/hidraw3&vid_320f&pid_7c1f&mi_01";
    // A descriptor with several collections yields one line per collection, with &colNN in the
    // path. The headset's single one keeps the bare path and col=0. Ids print as four lowercase
    // hex digits.
    EXPECT_EQ(run.out,
              mouse + "&col01 vid=320f pid=7c1f mi=1 col=1 up=0001 u=0006 in=9 out=2 feat=0\n" +
              mouse + "&col02 vid=320f pid=7c1f mi=1 col=2 up=0001 u=0080 in=2 out=0 feat=0\n" +
              mouse + "&col03 vid=320f pid=7c1f mi=1 col=3 up=000c u=0001 in=3 out=0 feat=0\n" +
              mouse + "&col04 vid=320f pid=7c1f mi=1 col=4 up=ff1c u=0092 in=64 out=64 feat=0\n" +
              "/dev/hidraw8&vid_0c76&pid_1630&mi_03 vid=0c76 pid=1630 mi=3 col=0 up=000c u=0001 in=3 out=17 feat=0\n");
}

TEST(HidToolList, SimAddsTheSimulatedProductsAfterTheMachinesOwn)
{
    SysfsFixture fixture;
    fixture.AddNode(1, 0x0C76, 0x1630, 3, SimDescriptors::HeadsetInterface());
    const ToolRun run = RunTool({"list", "--sysfs", fixture.SysfsRoot(), "--sim"});
    EXPECT_EQ(run.status, 0);
    // rfind at position 0 tests that the output begins with the tree's own node, so the machine's
    // nodes come before the sim: entries.
    EXPECT_EQ(run.out.rfind("/dev/hidraw1&vid_0c76", 0), 0u);
    EXPECT_NE(run.out.find("\nsim:mouse&vid_320f&pid_7c1f&mi_01&col04 vid=320f pid=7c1f mi=1 col=4 up=ff1c u=0092"
                           " in=64 out=64 feat=0\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("\nsim:headset&vid_0c76&pid_1630&mi_03 vid=0c76"), std::string::npos);
}

TEST(HidToolList, UnreadableTreeListsNothingAndSucceeds)
{
    // A root that can't be read counts as a machine with no nodes, not as an error.
    const ToolRun run = RunTool({"list", "--sysfs", "/nonexistent-sysfs"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST(HidTool, UnknownCommandIsAUsageError)
{
    EXPECT_EQ(RunTool({"frobnicate"}).status, 2);
    EXPECT_EQ(RunTool({"list", "--bogus"}).status, 2);
}

} // namespace

namespace {

struct CommandCase {
    std::string name;
    std::vector<std::string> args;
    std::string out;
    int status = 0; // 1 when the printed result is no success
};

class HidToolCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(HidToolCommand, PrintsResultAndData)
{
    // The error text is printed on a status mismatch to show why the tool refused.
    const ToolRun run = RunTool(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_EQ(run.out, GetParam().out);
}

// The mouse's info answer, expected alike when it is reached directly and through its receiver.
const std::string kMouseInfo = "1f7c0201000b20000025336468006400000000000000000000000000000000000000";

// --device picks the simulated product and --fault makes it misbehave in the named way. The tool
// reports each fault as a result of 0 or below with status 1. Reads past an area, or of an area
// the product lacks, print result=0 with no data line and still exit 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, HidToolCommand,
    ::testing::Values(
        CommandCase{"Info", {"--sim", "info"}, "result=1\ndata=" + kMouseInfo + "\n"},
        CommandCase{"InfoThroughReceiver", {"--sim", "--device", "mouse-receiver", "info"},
                    "result=1\ndata=" + kMouseInfo + "\n"},
        CommandCase{"ReadSettings", {"--sim", "--device", "mousepad", "read-settings", "0", "9"},
                    "result=1\ndata=000204020001ff0000\n"},
        CommandCase{"ReadKeys", {"--sim", "read-keys"},
                    "result=1\ndata=100100100200100400101000100800130100130200130300a01b00169001147802\n"},
        CommandCase{"Status", {"--sim", "status"}, "result=1\ndata=640001000200\n"},
        CommandCase{"LinkDirect", {"--sim", "link"}, "result=1\n"},
        CommandCase{"LinkDeviceOff", {"--sim", "--device", "keyboard-receiver", "--fault", "device-off", "link"},
                    "result=0\n", 1},
        CommandCase{"DeviceOff", {"--sim", "--device", "keyboard-receiver", "--fault", "device-off", "status"},
                    "result=-101\n", 1},
        CommandCase{"WrongEcho", {"--sim", "--fault", "wrong-echo", "status"}, "result=0\n", 1},
        CommandCase{"StatusFF", {"--sim", "--fault", "status-ff", "status"}, "result=-102\n", 1},
        CommandCase{"StatusFE", {"--sim", "--fault", "status-fe", "info"}, "result=-103\n", 1},
        CommandCase{"WriteFails", {"--sim", "--fault", "write-fails", "read-settings", "0", "1"}, "result=-1\n", 1},
        CommandCase{"WriteSettings", {"--sim", "--device", "keyboard", "write-settings", "0x1a", "0a0b0c"},
                    "result=1\n"},
        CommandCase{"ReadMemoryInfo", {"--sim", "read-memory", "info", "0", "2"}, "result=1\ndata=1f7c\n"},
        CommandCase{"ReadMemoryKeyTable", {"--sim", "read-memory", "key-table", "3", "3"}, "result=1\ndata=100200\n"},
        CommandCase{"ReadMemoryMacro", {"--sim", "--device", "keyboard", "read-memory", "macro", "7164", "4"},
                    "result=1\ndata=00000000\n"},
        CommandCase{"ReadMemoryPastTheArea", {"--sim", "read-memory", "recoil", "4095", "2"}, "result=0\n"},
        CommandCase{"ReadMemoryAreaTheProductLacks", {"--sim", "--device", "mousepad", "read-memory", "key-map", "0", "1"},
                    "result=0\n"}),
    CaseName());

TEST(HidToolState, MemoryWrittenInOneRunIsReadInTheNext)
{
    TempFolder state;
    // A write through the receiver route must be found by the next run through the direct route,
    // both by read-settings and in the settings memory area.
    EXPECT_EQ(RunTool({"--sim", "--state", state.path(), "--device", "keyboard-receiver", "write-settings", "4", "a1b2"})
                  .out,
              "result=1\n");
    // The other route of the same keyboard, in another run.
    EXPECT_EQ(RunTool({"--sim", "--state", state.path(), "--device", "keyboard", "read-settings", "4", "2"}).out,
              "result=1\ndata=a1b2\n");
    EXPECT_EQ(RunTool({"--sim", "--state", state.path(), "--device", "keyboard", "read-memory", "settings", "4", "2"}).out,
              "result=1\ndata=a1b2\n");
    // Without the folder the devices start from the factory memory.
    EXPECT_EQ(RunTool({"--sim", "--device", "keyboard", "read-settings", "4", "2"}).out, "result=1\ndata=0001\n");
}

TEST(HidToolKeyboard, ReadsTheKeyMapAndAColourBank)
{
    // The keyboard's own order starts with the five macro keys (LEDs 120 to 124), then Escape (LED 0).
    const ToolRun map = RunTool({"--sim", "--device", "keyboard", "read-keymap"});
    // 170 key-map bytes print as 340 hex digits after the 15 characters of "result=1\ndata=\n",
    // 355 in all.
    ASSERT_EQ(map.out.size(), std::string("result=1\ndata=\n").size() + 2 * 170);
    EXPECT_TRUE(map.out.starts_with("result=1\ndata=78797a7b7c0015")) << map.out;
    // Bank 3 at LEDs 0 and 1.
    const ToolRun bank = RunTool({"--sim", "--device", "keyboard-receiver", "read-colours", "3"});
    EXPECT_TRUE(bank.out.starts_with("result=1\ndata=004bff014bfe")) << bank.out;
    // 510 colour bytes give 15 + 1020 = 1035 characters. Bank 10 is refused as a usage error.
    EXPECT_EQ(bank.out.size(), std::string("result=1\ndata=\n").size() + 2 * 510);
    EXPECT_EQ(RunTool({"--sim", "--device", "keyboard", "read-colours", "10"}).status, 2);
}

TEST(HidToolCommands, UsageErrors)
{
    // Each line is a usage error. The cases are: info for the headset, the device-off fault on the
    // direct mouse, an unknown fault, an odd number of hex digits, a missing length, info with
    // neither --sim nor --path, an area the device does not keep, and --state without --sim.
    EXPECT_EQ(RunTool({"--sim", "--device", "headset", "info"}).status, 2);
    EXPECT_EQ(RunTool({"--sim", "--device", "mouse", "--fault", "device-off", "info"}).status, 2);
    EXPECT_EQ(RunTool({"--sim", "--fault", "sparks", "info"}).status, 2);
    EXPECT_EQ(RunTool({"--sim", "write-settings", "0", "abc"}).status, 2);
    EXPECT_EQ(RunTool({"--sim", "read-settings", "0"}).status, 2);
    EXPECT_EQ(RunTool({"info"}).status, 2);
    EXPECT_EQ(RunTool({"--sim", "read-memory", "status", "0", "1"}).status, 2) << "not an area the device keeps";
    EXPECT_EQ(RunTool({"--sim", "read-memory", "settings", "0"}).status, 2);
    EXPECT_EQ(RunTool({"--state", "state", "--path", "/dev/hidraw0", "info"}).status, 2) << "--state is for --sim";
}

// The twelve reports of one colour: for red, green and blue, LEDs 0-6 and
// 7-12 of ear cup 0x22, then of 0x44.
std::vector<std::string> HeadsetReports(const std::array<std::string, 3>& values)
{
    // Colour is the outer loop, then cup, then group, so all red reports come first. Index 5 is
    // the second letter of "aa" or "ad", and adding the colour moves it on by one or two.
    std::vector<std::string> reports;
    for (size_t colour = 0; colour < 3; ++colour)
        for (const char* cup : {"22", "44"})
            for (size_t group = 0; group < 2; ++group) {
                std::string report = std::string("ff") + cup + (group == 0 ? "aa" : "ad") + "00";
                report[5] = static_cast<char>(report[5] + colour); // aa/ab/ac, ad/ae/af
                for (size_t led = 0; led < (group == 0 ? 7u : 6u); ++led)
                    report += values[colour];
                // Padding with zero digits to 34 hex characters gives 17-byte reports, the out=17
                // the headset node lists. For example, blue in cup 44, group 1 is ff44af00, then
                // six copies of the value, then 14 zeros.
                report.resize(34, '0');
                reports.push_back(report);
            }
    return reports;
}

TEST(HidToolHeadset, HeadsetLightSendsAndPrintsTheTwelveReports)
{
    // ff8000 reaches the headset as channel values f7, 7f and 00, not as the colour's own bytes.
    const ToolRun run = RunTool({"--sim", "--device", "headset", "headset-light", "ff8000"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::string expected;
    for (const std::string& report : HeadsetReports({"f7", "7f", "00"}))
        expected += "report=" + report + " result=1\n";
    EXPECT_EQ(run.out, expected);
    // Refused: no --device headset, a colour of four digits, a non-hex digit, and no colour at
    // all.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--sim", "headset-light", "ff8000"}, {"--sim", "--device", "headset", "headset-light", "ff80"},
          {"--sim", "--device", "headset", "headset-light", "ff800g"}, {"--sim", "--device", "headset", "headset-light"}})
        EXPECT_EQ(RunTool(args).status, 2) << args.back();
}

TEST(HidToolHeadset, ANodeWithoutTheSetReportRequestTakesTheReportsWritten)
{
    // A plain file stands for a node of a kernel that does not know the
    // request: the reports are written to it one after the other.
    SysfsFixture fixture;
    fixture.AddNode(4, 0x0C76, 0x1630, 3, SimDescriptors::HeadsetInterface());
    const std::string node = fixture.DeviceRoot() + "/hidraw4";
    const ToolRun run =
        RunTool({"--sysfs", fixture.SysfsRoot(), "--path", node + "&vid_0c76&pid_1630&mi_03", "headset-light", "102030"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream file(node, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string hex;
    // The written bytes are turned back into lowercase hex. This lets them match the report
    // strings, joined with nothing between them because a file keeps no report boundaries.
    for (unsigned char c : written) {
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02x", c);
        hex += digits;
    }
    std::string expected;
    for (const std::string& report : HeadsetReports({"0f", "1f", "2f"}))
        expected += report;
    EXPECT_EQ(hex, expected);
}

TEST(HidToolCommands, RealPathThatCannotBeOpenedFails)
{
    const ToolRun run = RunTool({"--sysfs", "/nonexistent-sysfs", "--path", "/dev/hidraw99&vid_320f&pid_7c1f&mi_01&col04",
                                 "status"});
    // The node can't be opened, so nothing is printed and the status is 1, not a usage error.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
}

TEST(HidToolCommands, RealPathOnAFixtureNodeRunsTheCommand)
{
    SysfsFixture fixture;
    fixture.AddNode(2, 0x320F, 0x7C1F, 1, SimDescriptors::CommandInterface());
    fixture.AddNode(3, 0x320F, 0x7C20, 1, SimDescriptors::CommandInterface());
    // The stand-in nodes (plain files) take the write and never answer.
    const std::string cable = fixture.DeviceRoot() + "/hidraw2&vid_320f&pid_7c1f&mi_01&col04";
    const std::string receiver = fixture.DeviceRoot() + "/hidraw3&vid_320f&pid_7c20&mi_01&col04";
    struct Case {
        std::string path;
        std::string command;
        std::string out;
        int status;
    };
    // Only the receiver's route asks the device whether the link is up.
    const Case cases[] = {
        {cable, "status", "result=0\n", 1},
        {cable, "link", "result=1\n", 0},
        {receiver, "link", "result=0\n", 1},
    };
    // No answer ever comes from these nodes. So status on the cable route fails, while link there
    // succeeds without reading anything.
    for (const Case& c : cases) {
        const ToolRun run = RunTool({"--sysfs", fixture.SysfsRoot(), "--path", c.path, c.command});
        EXPECT_EQ(run.status, c.status) << c.path << " " << c.command << " " << run.err;
        EXPECT_EQ(run.out, c.out) << c.path << " " << c.command;
    }
}

} // namespace

namespace {

TEST(HidToolShootImage, PrintsTheRecoilImageOfAFolder)
{
    TempFolder folder;
    {
        // The temporary stream is closed at the end of its statement, so the tool reads the whole
        // file.
        std::ofstream(folder / "ShootData_1.Shoot")
            << R"({"Events": [{"Action": "down", "Button": 1, "Delay": 10, "Type": 1}]})";
    }
    const ToolRun run = RunTool({"shoot-image", folder.path()});
    EXPECT_EQ(run.status, 0);
    // The image is 44 bytes, printed as 88 hex digits across the split literal.
    EXPECT_EQ(run.out, "length=44\n"
                       "data=aa552c000400000000000000000000001800" "1c00" "2400" "2800"
                       "00000000" "01000000" "0a008101" "00000000" "00000000\n");
    // Without a folder argument the command is a usage error.
    EXPECT_EQ(RunTool({"shoot-image"}).status, 2);
}

} // namespace
