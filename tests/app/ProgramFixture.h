#pragma once

#include "tests/app/ProgramProcess.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// What the tests of the program itself share.
namespace programtest {

inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Width and height from a PNG's header; {0, 0} when it is no PNG.
inline std::pair<uint32_t, uint32_t> PngSize(const std::string& path)
{
    const std::string data = ReadText(path);
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0 || data.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto word = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<uint8_t>(data[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

// Looks every 20 ms until `ready` holds; the limit is far beyond what a
// loaded machine needs, so only what never happens runs into it.
inline bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds timeout = std::chrono::minutes(5))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The program's environment for a test: its own folders, no display.
class ProgramTest : public ::testing::Test {
protected:
    std::map<std::string, std::string> Environment(const std::string& traceFile = {}) const
    {
        std::map<std::string, std::string> env{{"QT_QPA_PLATFORM", "offscreen"},
                                               {"XDG_DATA_HOME", temp / "data"},
                                               {"XDG_CONFIG_HOME", temp / "config"},
                                               {"XDG_CACHE_HOME", temp / "cache"},
                                               {"XDG_STATE_HOME", temp / "state"},
                                               {"XDG_RUNTIME_DIR", temp.path()}};
        if (!traceFile.empty())
            env["VELTRANE_DEBUG_FILE"] = traceFile;
        return env;
    }

    TempFolder temp;
};

// veltrane --demo --script FILE offscreen, with the user's folders of the test,
// its stderr kept.
class DemoScriptTest : public ProgramTest {
protected:
    // `extra` arguments come before the script; `environment` adds to the test's.
    std::optional<int> RunScript(const std::string& scriptPath, const std::vector<std::string>& extra = {},
                                 const std::map<std::string, std::string>& environment = {})
    {
        ProgramProcess program;
        program.errorFile = temp / "stderr.txt";
        program.workingDirectory = temp.path();
        std::vector<std::string> args{"--demo"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"--script", scriptPath});
        std::map<std::string, std::string> env = Environment(temp / "trace.txt");
        for (const auto& [name, value] : environment)
            env[name] = value;
        if (!program.Start(args, env))
            return std::nullopt;
        return program.Wait(std::chrono::minutes(5));
    }
    std::string Errors() const { return ReadText(temp / "stderr.txt"); }
};

} // namespace programtest
