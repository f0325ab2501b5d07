/*
 * Checks the recoil pattern files at three levels. The ShootPattern helpers turn one bullet into
 * six events of a slot's JSON and back. ShootPatternFiles keeps a user copy of each slot beside a
 * default. BuildShootImage packs all slots into one byte image. ShootFiles copies the shipped
 * patterns into a temporary default folder, so tests may delete or break them, and hands
 * ShootPatternFiles an empty user folder; the last test writes the shipped image to a simulated
 * mouse and reads it back.
 */
#include "base/JsonFile.h"
#include "keys/ShootPatternFiles.h"
#include "tests/device/ProtocolFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using ShootPattern::Bullet;

// The shipped patterns in the source tree, as a folder path ending in a slash so a file name can
// be appended.
std::string Shipped()
{
    return std::string(VELTRANE_SOURCE_DIR) + "/DefaultData/";
}

// The whole file as raw bytes, so tests compare exact contents rather than parsed JSON; a missing
// file reads as empty.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the bytes as given, which lets tests plant files that are not JSON.
void Put(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

Json::Value Events(const std::string& path)
{
    return ReadJsonFile(path)["Events"];
}

// One event object with the four keys a pattern event holds, in the form the expectations compare
// against.
Json::Value Event(const char* action, int button, int delay, int type)
{
    Json::Value event;
    event["Action"] = action;
    event["Button"] = button;
    event["Delay"] = delay;
    event["Type"] = type;
    return event;
}

// A user folder and a default folder holding the four shipped patterns.
class ShootFiles : public ::testing::Test {
protected:
    ShootFiles()
    {
        std::filesystem::create_directory(defaults / "");
        // Copies rather than the shipped files themselves, so tests may remove or alter the
        // defaults.
        for (int slot = 0; slot < ShootPattern::kGunCount; ++slot)
            std::filesystem::copy_file(Shipped() + ShootPattern::FileName(slot), DefaultPath(slot));
    }
    std::string DefaultPath(int slot) const { return files.DefaultPath(slot); }
    std::string UserPath(int slot) const { return files.UserPath(slot); }

    TempFolder user;
    TempFolder defaults;
    // Declared after both folders, so by member order their paths exist when it is built.
    ShootPatternFiles files{user.path(), defaults.path()};
};

TEST(ShootPatternShipped, FourSlotsOf30BulletsThatClimb)
{
    for (int slot = 0; slot < ShootPattern::kGunCount; ++slot) {
        const Json::Value document = ReadJsonFile(Shipped() + ShootPattern::FileName(slot));
        ASSERT_TRUE(ShootPattern::IsUsable(document)) << slot;
        // 180 events is 30 bullets of 6 events each.
        ASSERT_EQ(document["Events"].size(), 180u) << slot;
        int climb = 0;
        for (int b = 0; b < ShootPattern::kBulletCount; ++b) {
            const Bullet bullet = ShootPattern::ReadBullet(document, b);
            EXPECT_TRUE(bullet.up) << slot << " " << b;
            EXPECT_GT(bullet.delay, 0);
            // Sums the y distances of all 30 bullets; each slot must climb more than 100 in total.
            climb += bullet.y;
            // Reading and writing a bullet back gives the same six events.
            Json::Value copy = document;
            ShootPattern::WriteBullet(copy, b, bullet);
            EXPECT_EQ(copy, document) << slot << " " << b;
        }
        EXPECT_GT(climb, 100) << slot;
    }
}

TEST_F(ShootFiles, SavingOneBulletRewritesItsSixEventsOnly)
{
    // Prepare gives the slot a user file from its default, so before holds the default events.
    ASSERT_TRUE(files.Prepare(2));
    const Json::Value before = Events(UserPath(2));
    ASSERT_TRUE(files.SaveBullet(2, 0, Bullet{true, 3, false, 12, 90}));
    ASSERT_TRUE(files.SaveBullet(2, 29, Bullet{false, 255, true, 0, 65535}));
    const Json::Value after = Events(UserPath(2));
    ASSERT_EQ(after.size(), 180u);
    // A written bullet's six events are two fixed events with Button 1, then the x move (Type 4,
    // Delay 5) carrying the x distance, then the y move (Type 5) carrying the y distance and the
    // bullet's delay, then two zero events of Types 4 and 5.
    EXPECT_EQ(after[0], Event("down", 1, 10, 1));
    EXPECT_EQ(after[1], Event("up", 1, 0, 1));
    EXPECT_EQ(after[2], Event("down", 3, 5, 4));
    EXPECT_EQ(after[3], Event("up", 12, 90, 5));
    EXPECT_EQ(after[4], Event("down", 0, 0, 4));
    EXPECT_EQ(after[5], Event("up", 0, 0, 5));
    // Bullet 29 starts at event 174, so its moves are events 176 and 177; as bullets 0 and 29
    // show, each flag picks its move's action, true giving down and false up.
    EXPECT_EQ(after[176], Event("up", 255, 5, 4));
    EXPECT_EQ(after[177], Event("down", 0, 65535, 5));
    // Events 6 to 173, the bullets in between, stay as they were.
    for (Json::ArrayIndex i = 6; i < 174; ++i)
        EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_EQ(files.LoadBullet(2, 0), (Bullet{true, 3, false, 12, 90}));
}

TEST(ShootPatternEdits, TypedValuesAreHeldToWhatTheMouseStores)
{
    const struct {
        const char* text;
        int distance;
        int delay;
    } cases[] = {{"12", 12, 12},       {"300", 255, 300},  {"70000", 255, 65535}, {"-5", 0, 0},
                 {"abc", 0, 0},        {"", 0, 0},         {" 7", 7, 7},          {"8x", 8, 8},
                 {"99999999999999999999999", 255, 65535}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShootPattern::ParseDistance(c.text), c.distance) << c.text;
        EXPECT_EQ(ShootPattern::ParseDelay(c.text), c.delay) << c.text;
    }
    // A bullet out of range is stored held, so the packed byte never wraps.
    Json::Value document;
    ShootPattern::WriteBullet(document, 0, Bullet{false, 300, false, -4, 70000});
    EXPECT_EQ(ShootPattern::ReadBullet(document, 0), (Bullet{false, 255, false, 0, 65535}));
}

TEST(ShootPatternEdits, ReadsAreTypeCheckedAndTakeDelayAsDigits)
{
    Json::Value document;
    document["Events"] = Json::Value(Json::arrayValue);
    // Six non-object events make bullet 0 read as the zero Bullet rather than failing.
    for (int i = 0; i < 6; ++i)
        document["Events"].append(Json::Value("not an event"));
    EXPECT_EQ(ShootPattern::ReadBullet(document, 0), Bullet{});
    // Event 2's uppercase action still yields true for the first flag. Event 3's Button is a
    // string, which the type-checked read leaves at 0, while its Delay string of digits reads as
    // 120.
    document["Events"][2] = Event("DOWN", 9, 5, 4);
    document["Events"][3] = Json::Value(Json::objectValue);
    document["Events"][3]["Action"] = "down";
    document["Events"][3]["Button"] = "7";
    document["Events"][3]["Delay"] = "120";
    EXPECT_EQ(ShootPattern::ReadBullet(document, 0), (Bullet{true, 9, true, 0, 120}));
    // A document that is not an object reads as the zero Bullet.
    EXPECT_EQ(ShootPattern::ReadBullet(Json::Value("text"), 3), Bullet{});
}

// What a user file holds at page start, and what the slot holds after.
TEST_F(ShootFiles, BrokenOrMissingFilesAreReplacedByTheDefaultAndKept)
{
    // A missing file is replaced with no backup. An unparsable file, a non-object, or an Events
    // that is not an array is replaced, and its old bytes are kept in .bak. An object whose Events
    // is an array, even an empty one, stays as it is.
    const struct {
        const char* contents; // nullptr: no file
        bool replaced;
        bool kept;
    } cases[] = {{nullptr, true, false},
                 {"{ not json", true, true},
                 {"[1, 2]", true, true},
                 {R"({"Events": {"0": 1}})", true, true},
                 {R"({"Events": [], "Note": "mine"})", false, false}};
    for (const auto& c : cases) {
        // Both files are removed each round, so one case's file or backup does not carry into the
        // next.
        std::filesystem::remove(UserPath(1));
        std::filesystem::remove(UserPath(1) + ".bak");
        if (c.contents)
            Put(UserPath(1), c.contents);
        ASSERT_TRUE(files.Prepare(1));
        EXPECT_EQ(Bytes(UserPath(1)) == Bytes(DefaultPath(1)), c.replaced) << (c.contents ? c.contents : "none");
        EXPECT_EQ(std::filesystem::exists(UserPath(1) + ".bak"), c.kept);
        if (c.kept) {
            EXPECT_EQ(Bytes(UserPath(1) + ".bak"), c.contents);
        }
    }
    // Slot 3 has neither a user file nor a default, so Prepare fails and reads give the zero
    // Bullet.
    std::filesystem::remove(DefaultPath(3));
    EXPECT_FALSE(files.Prepare(3));
    EXPECT_EQ(files.LoadBullet(3, 4), Bullet{});
}

TEST_F(ShootFiles, SaveBuildsOnTheDefaultAndNeverLeavesNulls)
{
    // SaveBullet on an unreadable user file backs it up, then writes the bullet into a copy of the
    // default rather than into the garbage.
    Put(UserPath(0), "garbage");
    ASSERT_TRUE(files.SaveBullet(0, 5, Bullet{false, 1, true, 2, 3}));
    EXPECT_EQ(Bytes(UserPath(0) + ".bak"), "garbage");
    Json::Value expected = ReadJsonFile(DefaultPath(0));
    ShootPattern::WriteBullet(expected, 5, Bullet{false, 1, true, 2, 3});
    EXPECT_EQ(ReadJsonFile(UserPath(0)), expected);

    // Without a default, the bullets before the saved one are zero bullets.
    std::filesystem::remove(DefaultPath(1));
    ASSERT_TRUE(files.SaveBullet(1, 2, Bullet{true, 4, true, 5, 6}));
    const Json::Value events = Events(UserPath(1));
    // Saving bullet 2 needs 18 events, 3 bullets of 6; bullets 0 and 1 are filled as zero bullets
    // whose first two events carry Button 1.
    ASSERT_EQ(events.size(), 18u);
    for (Json::ArrayIndex i = 0; i < 12; ++i) {
        ASSERT_TRUE(events[i].isObject()) << i;
        EXPECT_EQ(events[i]["Button"].asInt(), i % 6 < 2 ? 1 : 0) << i;
    }
    EXPECT_EQ(events[0], Event("down", 1, 10, 1));
    // Event 15 is bullet 2's y move, carrying distance 5 and delay 6, and its true flag gives
    // down.
    EXPECT_EQ(events[15], Event("down", 5, 6, 5));
}

TEST_F(ShootFiles, CopiesKeepThePatternWhateverGoesWrong)
{
    ASSERT_TRUE(files.Prepare(0));
    ASSERT_TRUE(files.SaveBullet(0, 0, Bullet{true, 40, true, 41, 42}));
    const std::string mine = Bytes(UserPath(0));

    // Importing or exporting the slot's own file keeps it.
    EXPECT_EQ(files.Import(0, UserPath(0)), ShootPatternFiles::ImportResult::Imported);
    EXPECT_TRUE(files.Export(0, UserPath(0)));
    EXPECT_EQ(Bytes(UserPath(0)), mine);

    // A copy that cannot read its source or write its target changes nothing.
    EXPECT_EQ(files.Import(0, user / "missing.shoot"), ShootPatternFiles::ImportResult::Invalid);
    EXPECT_FALSE(files.Export(0, user / "no-folder/out.shoot"));
    // With its default gone, Restore fails and leaves the user file as it was.
    std::filesystem::remove(DefaultPath(0));
    EXPECT_FALSE(files.Restore(0));
    EXPECT_EQ(Bytes(UserPath(0)), mine);

    // Only a JSON object of at most 1 MiB imports.
    const struct {
        std::string contents;
        ShootPatternFiles::ImportResult result;
    } imports[] = {{"not json", ShootPatternFiles::ImportResult::Invalid},
                   {"[]", ShootPatternFiles::ImportResult::Invalid},
                   {"{\"Events\": []}" + std::string(ShootPatternFiles::kMaxImportBytes, ' '),
                    ShootPatternFiles::ImportResult::Invalid},
                   {"{\"Name\": \"no events\"}", ShootPatternFiles::ImportResult::Imported}};
    // The third case is valid JSON padded past kMaxImportBytes, so size alone refuses it. An
    // accepted import copies the source bytes as they are, and a refused one leaves the slot's
    // bytes unchanged.
    for (const auto& c : imports) {
        Put(user / "in.shoot", c.contents);
        const std::string before = Bytes(UserPath(0));
        EXPECT_EQ(files.Import(0, user / "in.shoot"), c.result) << c.contents.substr(0, 20);
        EXPECT_EQ(Bytes(UserPath(0)), c.result == ShootPatternFiles::ImportResult::Imported ? c.contents : before);
    }
    // An imported file without "Events" shows zeros.
    EXPECT_EQ(files.LoadBullet(0, 0), Bullet{});
}

TEST_F(ShootFiles, ExportImportRoundTripAndRestoreOfADeletedFile)
{
    ASSERT_TRUE(files.Prepare(3));
    ASSERT_TRUE(files.SaveBullet(3, 7, Bullet{true, 1, false, 2, 3}));
    // Export copies the user file byte for byte, and importing that copy into slot 2 brings bullet
    // 7 along.
    ASSERT_TRUE(files.Export(3, user / "out.shoot"));
    EXPECT_EQ(Bytes(user / "out.shoot"), Bytes(UserPath(3)));
    ASSERT_TRUE(files.Prepare(2));
    EXPECT_EQ(files.Import(2, user / "out.shoot"), ShootPatternFiles::ImportResult::Imported);
    EXPECT_EQ(files.LoadBullet(2, 7), (Bullet{true, 1, false, 2, 3}));

    // Prepare recreates a deleted user file from its default, and Restore overwrites slot 2's
    // import with its default.
    std::filesystem::remove(UserPath(3));
    ASSERT_TRUE(files.Prepare(3));
    EXPECT_EQ(Bytes(UserPath(3)), Bytes(DefaultPath(3)));
    EXPECT_TRUE(files.Restore(2));
    EXPECT_EQ(Bytes(UserPath(2)), Bytes(DefaultPath(2)));
}

TEST(ShootImage, PacksAtMost180ObjectEventsPerSlot)
{
    TempFolder folder;
    // Slot 0 holds an object event, a bare number, and a move whose Button is over 255 and whose
    // Delay is a digit string. Slot 1 has no file, slot 2 has 250 events, and slot 3 is not JSON.
    Json::Value events(Json::arrayValue);
    events.append(Event("down", 1, 10, 1));
    events.append(Json::Value(7)); // not an event: skipped, not counted
    Json::Value move = Event("up", 300, 0, 5);
    move["Delay"] = "513";
    events.append(move);
    Json::Value slot0;
    slot0["Events"] = events;
    WriteJsonFile(slot0, folder / "ShootData_0.Shoot");
    Json::Value many;
    for (int i = 0; i < 250; ++i)
        many["Events"].append(Event("down", i, i, 4));
    WriteJsonFile(many, folder / "ShootData_2.Shoot");
    Put(folder / "ShootData_3.Shoot", "broken");

    const std::vector<uint8_t> image = BuildShootImage(folder.path());
    // The expected length is 16 + 24 + 728 = 768 bytes, and the head carries it low byte first in
    // its bytes 2 and 3.
    const size_t length = 16 + 6 * 4 + 4 * (2 + 180);
    ASSERT_EQ(image.size(), length);
    const std::vector<uint8_t> head = {0xAA, 0x55, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                       4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       24, 0, 36, 0, 40, 0, static_cast<uint8_t>(764 & 0xFF), 764 >> 8,
                                       2, 0, 0, 0, 10, 0, 0x81, 1, 0x01, 0x02, 0x05, 255,
                                       0, 0, 0, 0,
                                       180, 0, 0, 0, 0, 0, 0x84, 0};
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + static_cast<long>(head.size())), head);
    // Event 179 of slot 2 is the last one packed; slot 3 has none.
    EXPECT_EQ(std::vector<uint8_t>(image.end() - 8, image.end()),
              (std::vector<uint8_t>{179, 0, 0x84, 179, 0, 0, 0, 0}));
}

class ShootImageOnSim : public ProtocolFixture {};

TEST_F(ShootImageOnSim, ShippedPatternsFitTheRecoilMemoryAndPassItsCheck)
{
    SimFirmware& mouse = Connect("mouse");
    const std::vector<uint8_t> image = BuildShootImage(Shipped());
    // The 720 in the size check is the shipped files' 4 slots of 180 events.
    ASSERT_EQ(image.size(), 16u + 6 * 4 + 4 * 720);
    // The write is framed by BeginTransfer and EndTransfer, each call returning 1, and the
    // simulated recoil region then holds the image byte for byte.
    EXPECT_EQ(channel.BeginTransfer(), 1);
    EXPECT_EQ(channel.WriteShootMemory(image.data(), image.size()), 1);
    EXPECT_EQ(channel.EndTransfer(), 1);
    EXPECT_EQ(mouse.Memory().Get(SimRegion::Recoil, 0, image.size()), image);
}

} // namespace
