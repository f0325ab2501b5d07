/*
 * Runs the whole program as a child process in demo mode with a script, on a private session bus,
 * against an UpdateServer that offers newer mouse firmware. The tests then check the requests it
 * made, the downloaded file, and what the firmware tool or the file manager received. UpdateRun's
 * constructor sets the scenario, and Run passes the server URL and CA through environment
 * variables, then waits up to 240 seconds. FileManagerStandIn starts a helper process, which must
 * print "ready" before the test goes on, and stops it on destruction.
 */
#include "tests/app/ProgramFixture.h"
#include "tests/support/PrivateBus.h"
#include "tests/update/UpdateServer.h"
#include "update/Sha256.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace programtest;
using namespace updatetest;
using namespace std::chrono_literals;

// 20000 bytes; their SHA-256 and size go into the offer, so the download must match both.
const std::string kFirmware(20000, 'F');

std::string ScriptPath(const std::string& name) { return SourcePath("tests/update/scripts/" + name); }

// The stand-in file manager (FileManagerStandIn.cpp) on the test's bus.
class FileManagerStandIn {
public:
    explicit FileManagerStandIn(const std::string& log)
    {
        // The child's stdout is the pipe's write end; the constructor reads up to the first
        // newline and requires "ready", so it returns only after the helper has reported ready.
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        std::string program = ProgramFolder() + "veltrane-test-file-manager";
        std::string argument = log;
        char* argv[] = {program.data(), argument.data(), nullptr};
        const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent's write end is closed so that read returns 0 if the child exits without
        // writing, instead of blocking forever.
        close(pipeFds[1]);
        std::string line;
        char c = 0;
        // Skipped if posix_spawn failed, which leaves line empty and throws below.
        while (failed == 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(pipeFds[0]);
        if (line != "ready")
            throw std::runtime_error("the stand-in file manager did not start");
    }
    ~FileManagerStandIn()
    {
        // SIGTERM, then waitpid reaps the child.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

// veltrane --demo --script FILE on a bus of its own, against the stand-in
// update service over https (its CA given in VELTRANE_UPDATE_CA_FILE),
// which offers newer firmware for the mouse only.
class UpdateRun : public ProgramTest {
protected:
    UpdateRun()
    {
        Sha256 digest;
        digest.Add({reinterpret_cast<const uint8_t*>(kFirmware.data()), kFirmware.size()});
        Json::Value scenario;
        // Only the mouse key gets a newer version; the "*" entry answers with version 0.
        Json::Value& offer = scenario["queries"]["KOVRA_1_RD40M2B_MS_1"]["body"];
        offer["name"] = "MS";
        offer["version"] = "0103";
        offer["version_name"] = "1.03";
        offer["path"] = "files/MS.hex";
        offer["size"] = static_cast<Json::Int64>(kFirmware.size());
        offer["sha256"] = digest.Hex();
        scenario["queries"]["*"]["body"]["name"] = "none";
        scenario["queries"]["*"]["body"]["version"] = "0";
        // Served under /api/ because the relative path files/MS.hex is joined to the base URL.
        scenario["files"]["/api/files/MS.hex"]["text"] = kFirmware;
        server.SetScenario(scenario);
    }

    std::optional<int> Run(const std::string& script, const std::map<std::string, std::string>& more = {})
    {
        std::map<std::string, std::string> env = Environment(temp / "trace.txt");
        env["VELTRANE_UPDATE_URL"] = server.Base();
        env["VELTRANE_UPDATE_CA_FILE"] = CertPath("ca.pem");
        // std::map::insert keeps keys already set, so more can add variables but cannot replace
        // the URL or the CA.
        env.insert(more.begin(), more.end());
        program.errorFile = temp / "stderr.txt";
        program.workingDirectory = temp.path();
        if (!program.Start({"--demo", "--script", ScriptPath(script)}, env))
            return std::nullopt;
        return program.Wait(240s);
    }
    std::string Errors() const { return ReadText(temp / "stderr.txt"); }
    std::string Downloaded() const { return temp / "cache/Veltrane Software/UpdateData/MS.hex"; }
    // A firmware tool: a shell script writing down its arguments, one a line, then `body`.
    std::string Tool(const std::string& body) const
    {
        const std::string path = temp / "tool.sh";
        // Writes "$1" and "$2" to tool-args.txt, one per line, then runs body; the file is made
        // executable so the program can start it.
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$1\" \"$2\" > '" << temp / "tool-args.txt" << "'\n" << body;
        chmod(path.c_str(), 0700);
        return path;
    }
    std::vector<std::string> Bodies(const char* method) const
    {
        std::vector<std::string> bodies;
        for (const Json::Value& request : server.Requests())
            if (request["method"].asString() == method)
                bodies.push_back(method == std::string("GET") ? request["target"].asString()
                                                               : request["body"].asString());
        return bodies;
    }

    PrivateBus bus;
    UpdateServer server;
    ProgramProcess program;
};

TEST_F(UpdateRun, TheOfferedFirmwareIsDownloadedAndShownInTheFileManager)
{
    FileManagerStandIn fileManager(temp / "shown.txt");
    ASSERT_EQ(Run("update-download.script"), 0) << Errors();
    EXPECT_EQ(Errors(), "");
    // The demo's mouse, keyboard and mouse pad report firmware 1.02.
    EXPECT_EQ(Bodies("POST"), (std::vector<std::string>{"app_key=KOVRA_1_RD40M2B_MS_1&version=102",
                                                        "app_key=KOVRA_1_RD40K3B_KB_1&version=102",
                                                        "app_key=KOVRA_2_RD40K5C_1_K31_1&version=102",
                                                        "app_key=KOVRA_0_ALL_Veltrane%20Software_1&version=2302"}));
    // Only the mouse's file is fetched.
    EXPECT_EQ(Bodies("GET"), std::vector<std::string>{"/api/files/MS.hex"});
    EXPECT_EQ(ReadText(Downloaded()), kFirmware);
    struct stat info {};
    ASSERT_EQ(stat(Downloaded().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // Polled with WaitFor, because the helper writes its log on its own schedule, apart from the
    // program's exit.
    EXPECT_TRUE(WaitFor([&] { return ReadText(temp / "shown.txt") == "file://" + Downloaded() + "\n"; }))
        << ReadText(temp / "shown.txt");
}

TEST_F(UpdateRun, TheFirmwareToolsMessagesBringTheRowUpToDate)
{
    const std::string post = "gdbus call --session --dest com.veltrane.Software --object-path /com/veltrane/Software "
                             "--method com.veltrane.Software.PostMessage '{4695579F-999A-41d4-9FAF-EFFCE93EBF15}' ";
    // The tool posts 50% progress with code 4, blocks until progress.png exists in the temp
    // folder, then posts code 1.
    const std::string tool = Tool(post + "4 50\nwhile [ ! -e '" + temp / "progress.png" + "' ]; do sleep 0.1; done\n" +
                                  post + "1 0\n");
    ASSERT_EQ(Run("update-firmware-tool.script", {{"VELTRANE_FIRMWARE_TOOL", tool}}), 0) << Errors();
    // The file and the mouse's device node.
    EXPECT_EQ(ReadText(temp / "tool-args.txt"), Downloaded() + "\nsim:mouse\n");
}

TEST_F(UpdateRun, AToolThatEndsWithoutAWordFailsTheRow)
{
    // The tool exits without posting a message; the run must still end with status 0, and the tool
    // must have been started.
    ASSERT_EQ(Run("update-silent-tool.script", {{"VELTRANE_FIRMWARE_TOOL", Tool("exit 0\n")}}), 0) << Errors();
    EXPECT_TRUE(std::filesystem::exists(temp / "tool-args.txt"));
}

} // namespace
