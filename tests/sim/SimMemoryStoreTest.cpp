/*
 * Tests how simulated device memory survives between runs. SimMemoryStore keeps each product's
 * memory as a JSON document named after the product in a state folder, and SimMemoryDocument
 * converts between memory and that JSON. Keep both loads any existing document into the given
 * memory and makes later changes to it reach the file, either soon after the change, on Flush, or
 * when the store is destroyed. Only the areas in SimMemoryDocument::kAreas are written. A document
 * that does not fit its product is renamed to ".bak", the factory memory stays, and a trace line
 * gives the reason.
 */
#include "base/JsonFile.h"
#include "base/JsonRead.h"
#include "sim/SimDevices.h"
#include "sim/SimMemoryDocument.h"
#include "sim/SimMemoryStore.h"
#include "tests/device/TraceCapture.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

// A missing file gives an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WaitFor(const std::function<bool()>& ready)
{
    // The five-minute bound makes a store that never writes fail the test instead of hanging it;
    // the condition is polled every 10 ms.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Whether two memories hold the same bytes in every kept area.
bool SameKeptMemory(const SimDeviceMemory& a, const SimDeviceMemory& b)
{
    // Only kept areas are compared, so regions that are never written, such as status, may differ.
    for (const SimMemoryDocument::Area& area : SimMemoryDocument::kAreas)
        if (a.Get(area.region) != b.Get(area.region))
            return false;
    return true;
}

TEST(SimMemoryStore, FirmwareChangeIsWrittenSoonAndFoundByTheNextRun)
{
    TempFolder state;
    const std::string document = state / "mouse.json";
    SimDevices devices(state.path());
    // This writes bytes 7, 8 and 9 at offset 2 of the settings, so the hex text reads "0000" for
    // offsets 0 and 1 followed by "070809".
    ASSERT_TRUE(devices.Plug("mouse")->ChangeSettingsOnDevice(2, {7, 8, 9}));
    // Written while the devices are still plugged: a crash now loses nothing.
    ASSERT_TRUE(WaitFor([&] { return JsonText(ReadJsonFile(document), "settings").starts_with("0000070809"); }));
    EXPECT_FALSE(std::filesystem::exists(state / "keyboard.json")) << "unchanged memory is not written";

    SimDevices nextRun(state.path());
    // The next run reaches the same kept memory through the receiver product rather than the mouse
    // itself.
    EXPECT_EQ(nextRun.Firmware("mouse-receiver")->Memory().Get(SimRegion::Settings, 2, 3), (Bytes{7, 8, 9}))
        << "both routes of the mouse reach the memory it kept";
}

TEST(SimMemoryStore, OnlyWhatTheDeviceKeepsIsWritten)
{
    TempFolder state;
    const auto memory = SimDeviceMemory::Keyboard();
    SimMemoryStore store(state.path());
    store.Keep("keyboard", memory);
    // Light frame and status are outside the kept areas, so these changes alone produce no
    // document.
    memory->Set(SimRegion::LightFrame, 0, {1, 2, 3});
    memory->Set(SimRegion::Status, 0, {9});
    store.Flush();
    EXPECT_FALSE(std::filesystem::exists(store.DocumentPath("keyboard"))) << "streamed frames and status are not kept";

    // Offset 510 becomes hex characters 1020 to 1023, two characters per byte, which is why "abcd"
    // is read at substr(1020, 4).
    memory->Set(SimRegion::KeyColours, 510, {0xAB, 0xCD});
    store.Flush();
    const Json::Value document = ReadJsonFile(store.DocumentPath("keyboard"));
    EXPECT_EQ(JsonText(document, "product"), "keyboard");
    EXPECT_EQ(JsonText(document, "key-colours").substr(1020, 4), "abcd");
    EXPECT_FALSE(document.isMember("status"));
}

TEST(SimMemoryStore, PendingChangeIsWrittenWhenTheStoreGoes)
{
    TempFolder state;
    const auto memory = SimDeviceMemory::MousePad();
    {
        // The folder does not exist yet, and nothing is flushed in this scope; only the store's
        // destruction can write the change.
        SimMemoryStore store(state / "new/folder");
        store.Keep("mousepad", memory);
        memory->Set(SimRegion::Settings, 1, {0x05});
    }
    const auto loaded = SimDeviceMemory::MousePad();
    SimMemoryStore again(state / "new/folder");
    again.Keep("mousepad", loaded);
    EXPECT_EQ(loaded->Get(SimRegion::Settings, 1, 1), Bytes{0x05});
}

TEST(SimMemoryDocument, RoundTripKeepsEveryKeptArea)
{
    const auto changed = SimDeviceMemory::Mouse();
    changed->Set(SimRegion::Macro, 0, {0xAA, 0x55, 0x10});
    // Offset 4095 is the last byte of the 4096-byte recoil area.
    changed->Set(SimRegion::Recoil, 4095, {0x7F});
    changed->Set(SimRegion::KeyTable, 30, {0x01, 0x02, 0x03});
    const Json::Value document = SimMemoryDocument::ToJson(*changed, "mouse");
    EXPECT_FALSE(document.isMember("status"));

    const auto loaded = SimDeviceMemory::Mouse();
    std::string why;
    ASSERT_TRUE(SimMemoryDocument::Load(document, "mouse", *loaded, why)) << why;
    EXPECT_TRUE(SameKeptMemory(*loaded, *changed));
}

// The name labels the test through CaseName, and why is the reason expected in the trace line.
struct BrokenCase {
    const char* name;
    const char* product;
    // Turns the product's own factory document into a broken one.
    std::function<std::string(Json::Value&)> breakIt;
    std::string why;
};

// Each call returns a fresh factory memory; any product other than "mouse" or "keyboard" gets the
// mousepad's.
std::shared_ptr<SimDeviceMemory> Factory(const std::string& product)
{
    return product == "mouse" ? SimDeviceMemory::Mouse()
           : product == "keyboard" ? SimDeviceMemory::Keyboard()
                                   : SimDeviceMemory::MousePad();
}

class BrokenDocument : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDocument, IsSetAsideAndTheFactoryMemoryUsed)
{
    const BrokenCase& c = GetParam();
    TempFolder state;
    TraceCapture trace;
    Json::Value document = SimMemoryDocument::ToJson(*Factory(c.product), c.product);
    // Loading stops short of everything: a document that fails on a later
    // area does not leave this earlier one changed.
    document["settings"] = std::string(JsonText(document, "settings")).replace(0, 2, "ff");
    // Some cases ignore the document and return fixed text; the others change it and return its
    // styled form.
    const std::string text = c.breakIt(document);
    const std::string path = state / (std::string(c.product) + ".json");
    // The temporary stream is closed at the end of this statement, before the store reads the
    // file.
    std::ofstream(path) << text;

    const auto memory = Factory(c.product);
    SimMemoryStore store(state.path());
    store.Keep(c.product, memory);
    // Equality with a fresh factory memory also shows that the changed first settings byte was not
    // applied.
    EXPECT_TRUE(SameKeptMemory(*memory, *Factory(c.product)));
    EXPECT_FALSE(std::filesystem::exists(path));
    // The original text is moved aside unchanged, and no document is left at the original path.
    EXPECT_EQ(ReadText(path + ".bak"), text) << "kept as it was";
    EXPECT_TRUE(trace.Contains("demo memory: " + path + " does not fit the " + c.product + " (" + c.why +
                               "); set aside as " + path + ".bak, the factory memory is used"))
        << trace.Text();
}

// Each reason is the first check that fails. For example, keyboard_renamed passes the product
// check and then fails on settings, because the keyboard's length differs from the mouse's 1024
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Documents, BrokenDocument,
    ::testing::Values(
        BrokenCase{"not_json", "mouse", [](Json::Value&) { return std::string("{ \"product\": "); },
                   "it is no readable JSON document"},
        BrokenCase{"empty", "keyboard", [](Json::Value&) { return std::string(); }, "it is no readable JSON document"},
        BrokenCase{"array", "mouse", [](Json::Value&) { return std::string("[1, 2]"); }, "not a JSON object"},
        BrokenCase{"other_product", "mouse",
                   [](Json::Value&) { return StyledJsonText(SimMemoryDocument::ToJson(*SimDeviceMemory::Keyboard(), "keyboard")); },
                   "\"product\" is not \"mouse\""},
        BrokenCase{"keyboard_renamed", "mouse",
                   [](Json::Value&) { return StyledJsonText(SimMemoryDocument::ToJson(*SimDeviceMemory::Keyboard(), "mouse")); },
                   "\"settings\" is not 1024 bytes of hex"},
        BrokenCase{"area_short", "mouse",
                   [](Json::Value& d) {
                       // Dropping two hex digits leaves the recoil area one byte short, 4095
                       // bytes.
                       d["recoil"] = JsonText(d, "recoil").substr(2);
                       return StyledJsonText(d);
                   },
                   "\"recoil\" is not 4096 bytes of hex"},
        BrokenCase{"area_missing", "keyboard",
                   [](Json::Value& d) {
                       // A missing area is reported the same way as one of the wrong length.
                       d.removeMember("macro");
                       return StyledJsonText(d);
                   },
                   "\"macro\" is not 7168 bytes of hex"},
        BrokenCase{"area_not_hex", "keyboard",
                   [](Json::Value& d) {
                       // "zz" keeps the length right but makes the text not hex.
                       d["key-map"] = "zz" + JsonText(d, "key-map").substr(2);
                       return StyledJsonText(d);
                   },
                   "\"key-map\" is not 512 bytes of hex"},
        BrokenCase{"area_a_number", "mousepad",
                   [](Json::Value& d) {
                       // A number is reported the same way as a string of the wrong length.
                       d["settings"] = 12;
                       return StyledJsonText(d);
                   },
                   "\"settings\" is not 512 bytes of hex"},
        BrokenCase{"area_the_product_lacks", "mousepad",
                   [](Json::Value& d) {
                       // The mousepad has no key table, so any value for it is refused, even a
                       // valid one-byte hex string.
                       d["key-table"] = "00";
                       return StyledJsonText(d);
                   },
                   "the product has no \"key-table\""},
        BrokenCase{"info_of_another_product", "mouse",
                   [](Json::Value& d) {
                       // Only the first two bytes of the info area are replaced, so its length
                       // stays valid.
                       d["info"] = "5b50" + JsonText(d, "info").substr(4);
                       return StyledJsonText(d);
                   },
                   "its device information names another product"}),
    CaseName());

} // namespace
