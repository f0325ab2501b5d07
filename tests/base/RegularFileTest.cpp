/*
 * Tests that ReadRegularFile reads only regular files no larger than its limit and empties its
 * output whenever it refuses. It also tests that ReadJsonFile gives null for a FIFO without
 * waiting on it.
 */
#include "base/JsonFile.h"
#include "base/RegularFile.h"
#include "tests/support/FifoPath.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(ReadRegularFile, ReadsWholeFilesUpToTheLimit)
{
    TempFolder temp;
    const std::string path = temp / "doc";
    const std::string text(10000, 'x');
    std::ofstream(path, std::ios::binary) << text;
    std::string bytes;
    EXPECT_TRUE(ReadRegularFile(path, bytes, 10000));
    EXPECT_EQ(bytes, text);
    // A limit one byte short of the file's 10000 bytes refuses the file and leaves the output
    // empty.
    EXPECT_FALSE(ReadRegularFile(path, bytes, 9999));
    EXPECT_TRUE(bytes.empty());
}

// Neither a FIFO nor anything else but a regular file is read, and none of
// them blocks the reader.
TEST(ReadRegularFile, RefusesAnythingButARegularFileAtOnce)
{
    TempFolder temp;
    const FifoPath fifo(temp / "fifo");
    for (const std::string& path : {fifo.Path(), temp.path(), std::string("/dev/zero"), temp / "missing"}) {
        // Starting from "old" shows that a refusal empties the output.
        std::string bytes = "old";
        bool read = true;
        EXPECT_TRUE(fifo.ReturnsWithoutAWriter([&] { read = ReadRegularFile(path, bytes); })) << path;
        EXPECT_FALSE(read) << path;
        EXPECT_TRUE(bytes.empty()) << path;
    }
}

TEST(ReadJsonFile, FifoReadsAsNoDocumentWithoutBlocking)
{
    TempFolder temp;
    const FifoPath fifo(temp / "settings.json");
    // Starting from 1 rather than null shows that the null afterwards came from ReadJsonFile.
    Json::Value document(1);
    EXPECT_TRUE(fifo.ReturnsWithoutAWriter([&] { document = ReadJsonFile(fifo.Path()); }));
    EXPECT_TRUE(document.isNull());
}

} // namespace
