/*
 * Checks IniFile::Read and IniFile::Write on real files in a temporary folder. Write sets keys in
 * one section and keeps every other line, while Read returns one key's value or nullopt. The tests
 * compare exact file text, check that section and key names match without regard to case, and
 * check that each refused write leaves the existing file as it was.
 */
#include "base/IniFile.h"
#include "tests/support/FifoPath.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Reads in binary mode, so line endings are compared exactly as written.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(IniFile, ChangesItsKeysAndKeepsEverythingElse)
{
    TempFolder folder;
    const std::string path = folder / "main.ini";
    // The expected text shows section and key names matching without regard to case. The existing
    // key "flags" is rewritten as "FLAGS=1" in place, and the new key IMAGE goes at the end of its
    // section, before the next header. The CRLF line ends in LF, and the comment and the other
    // sections are kept.
    std::ofstream(path) << "; kept\r\n[OTHER]\nIMAGE=other.png\n\n[skinimage]\n flags = 0 \nNOTE=mine\n[LAST]\nA=1\n";
    ASSERT_TRUE(IniFile::Write(path, "SKINIMAGE", {{"FLAGS", "1"}, {"IMAGE", "common/bg 2.png"}}));
    EXPECT_EQ(Contents(path),
              "; kept\n[OTHER]\nIMAGE=other.png\n\n[skinimage]\nFLAGS=1\nNOTE=mine\nIMAGE=common/bg 2.png\n[LAST]\nA=1\n");
    // Key lookup ignores case too: "image" finds IMAGE.
    EXPECT_EQ(IniFile::Read(path, "SKINIMAGE", "image"), "common/bg 2.png");
    EXPECT_EQ(IniFile::Read(path, "OTHER", "IMAGE"), "other.png");
    EXPECT_EQ(IniFile::Read(path, "SKINIMAGE", "missing"), std::nullopt);
    EXPECT_EQ(IniFile::Read(path, "NONE", "A"), std::nullopt);

    // A new file, then a new section after the others.
    const std::string fresh = folder / "new.ini";
    ASSERT_TRUE(IniFile::Write(fresh, "SKINIMAGE", {{"FLAGS", "0"}}));
    ASSERT_TRUE(IniFile::Write(fresh, "MORE", {{"X", "a=b"}}));
    // A new file is created, a later section is appended after the others, and the value "a=b"
    // reads back whole, so only the first '=' separates key from value.
    EXPECT_EQ(Contents(fresh), "[SKINIMAGE]\nFLAGS=0\n[MORE]\nX=a=b\n");
    EXPECT_EQ(IniFile::Read(fresh, "MORE", "X"), "a=b");
    EXPECT_EQ(IniFile::Read(folder / "absent.ini", "MORE", "X"), std::nullopt);
}

TEST(IniFile, RefusesWhatWouldBreakTheFileAndKeepsTheOldOne)
{
    TempFolder folder;
    const std::string path = folder / "main.ini";
    ASSERT_TRUE(IniFile::Write(path, "SKINIMAGE", {{"IMAGE", "a.png"}}));
    // A newline in a value, '=' in a key and ']' in a section name are all refused, and the file
    // keeps its earlier contents.
    EXPECT_FALSE(IniFile::Write(path, "SKINIMAGE", {{"IMAGE", "a.png\n[EVIL]"}}));
    EXPECT_FALSE(IniFile::Write(path, "SKINIMAGE", {{"IM=AGE", "a"}}));
    EXPECT_FALSE(IniFile::Write(path, "SKIN]", {{"IMAGE", "a"}}));
    EXPECT_EQ(Contents(path), "[SKINIMAGE]\nIMAGE=a.png\n");

    // A file that cannot be read whole (here: far larger than any settings
    // file) is never replaced by the new keys alone.
    const std::string large = folder / "large.ini";
    // A single comment line of 2 MiB, beyond what Write accepts reading.
    const std::string lines = "[OTHER]\n" + std::string(2 * 1024 * 1024, ';') + "\n";
    std::ofstream(large) << lines;
    EXPECT_FALSE(IniFile::Write(large, "SKINIMAGE", {{"FLAGS", "1"}}));
    EXPECT_EQ(Contents(large), lines);

    // A FIFO where the file belongs is neither waited on nor replaced.
    const FifoPath fifo(folder / "fifo.ini");
    // ReturnsWithoutAWriter checks that these calls return while no process writes to the FIFO.
    EXPECT_TRUE(fifo.ReturnsWithoutAWriter([&] {
        EXPECT_EQ(IniFile::Read(fifo.Path(), "SKINIMAGE", "FLAGS"), std::nullopt);
        EXPECT_FALSE(IniFile::Write(fifo.Path(), "SKINIMAGE", {{"FLAGS", "1"}}));
    }));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo.Path()));

    // A folder that is not there takes no file.
    EXPECT_FALSE(IniFile::Write(folder / "absent/main.ini", "SKINIMAGE", {{"FLAGS", "1"}}));
    // No file with ".tmp." in its name may remain in the folder after the refused writes above.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << "no temporary file left";
}

} // namespace
