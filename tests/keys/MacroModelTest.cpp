/*
 * Tests the macro model and the shipped macro page. The first tests cover free functions: delay
 * parsing clamped to 0..65535, packing an event into four bytes, picking new and imported names
 * that avoid taken ones regardless of case, and remapping key assignments when a macro is removed.
 * The MacroPage fixture opens the page over a temporary folder. That folder holds macro.config, a
 * MacroInfo array of name and Guid entries, and one <Guid>.mac file per macro; helpers write and
 * read those files and reach the page's rows. The page tests cover adding, the fifty-macro limit,
 * deleting, renaming, showing, saving, exporting and importing, as well as spoilt lists, a list
 * that cannot be written and Guids that are no plain file names.
 */
#include "base/JsonFile.h"
#include "keys/CMacroControlUI.h"
#include "keys/KeyAssignmentTypes.h"
#include "keys/MacroEvent.h"
#include "keys/MacroFile.h"
#include "keys/MacroNaming.h"
#include "keys/MacroReferences.h"
#include "tests/keys/KeyPanelFixture.h"
#include "tests/support/FifoPath.h"
#include "ui/Label.h"
#include "ui/List.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using keystest::ReadText;

// Writes raw bytes with no JSON handling, to plant spoilt or foreign files.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST(MacroEvent, DelaysAreClampedNeverWrapped)
{
    // Leading digits are read up to the first non-digit ("12ms" gives 12, "ms" gives 0). A leading
    // space and leading zeros are accepted and a negative gives 0. Any value past 65535, even one
    // too long for any integer type, gives 65535.
    const std::pair<std::string_view, uint16_t> typed[] = {
        {"", 0},          {"0", 0},     {"65535", 65535}, {"65536", 65535}, {"99999999999999999999999", 65535},
        {"-5", 0},        {"12ms", 12}, {"ms", 0},        {" 7", 7},        {"000300", 300},
    };
    for (const auto& [text, delay] : typed)
        EXPECT_EQ(MacroEvent::ParseDelay(text), delay) << "\"" << text << "\"";

    // DelayOf takes the delay as a string or a number with the same clamping. A non-scalar Delay
    // or a non-object event gives 0.
    Json::Value event;
    event["Delay"] = "70000";
    EXPECT_EQ(MacroEvent::DelayOf(event), 65535);
    event["Delay"] = 70000; // as a recoil pattern file holds it
    EXPECT_EQ(MacroEvent::DelayOf(event), 65535);
    event["Delay"] = -1;
    EXPECT_EQ(MacroEvent::DelayOf(event), 0);
    event["Delay"] = Json::Value(Json::arrayValue);
    EXPECT_EQ(MacroEvent::DelayOf(event), 0);
    EXPECT_EQ(MacroEvent::DelayOf(Json::Value("not an object")), 0);
}

TEST(MacroEvent, PacksDelayTypeWithThePressBitAndButton)
{
    Json::Value press;
    press["Action"] = "down";
    press["Button"] = 0x04;
    press["Type"] = 10;
    press["Delay"] = "300";
    // 300 is 0x012C, stored low byte first as 0x2C 0x01. Type 10 is 0x0A, and a press sets the top
    // bit to give 0x8A. The button byte follows.
    EXPECT_EQ(PackedMacroEvent::Pack(MacroEvent::FromJson(press)).bytes, (std::array<uint8_t, 4>{0x2C, 0x01, 0x8A, 0x04}));
    press["Action"] = "up";
    press["Delay"] = "70000";
    // A release leaves type 0x0A unmarked. 70000 clamps to 0xFFFF instead of wrapping to 70000 -
    // 65536 = 4464.
    EXPECT_EQ(PackedMacroEvent::Pack(MacroEvent::FromJson(press)).bytes, (std::array<uint8_t, 4>{0xFF, 0xFF, 0x0A, 0x04}))
        << "the longest delay, not 70000 wrapped";
    // A foreign file's type cannot pose as a press.
    press["Type"] = 0x8A;
    // Type 0x8A on a release packs as 0x0A, so only Action sets the press bit.
    EXPECT_EQ(PackedMacroEvent::Pack(MacroEvent::FromJson(press)).bytes[2], 0x0A);
    // The aggregate fields are down, type, button and delay; a round trip through ToJson and
    // FromJson keeps all four.
    const MacroEvent back = MacroEvent::FromJson(MacroEvent{true, 9, 0x02, 5}.ToJson());
    EXPECT_EQ(back.down, true);
    EXPECT_EQ(back.type, 9);
    EXPECT_EQ(back.button, 0x02);
    EXPECT_EQ(back.delay, 5);
}

TEST(MacroNaming, NewAndImportedNamesAvoidTakenOnesWithoutRegardToCase)
{
    // New names take the lowest free macro_N. With macro_1 and MACRO_3 taken the next is macro_2,
    // and after it macro_4, since MACRO_3 blocks 3 regardless of case.
    EXPECT_EQ(NewMacroName({}), "macro_1");
    EXPECT_EQ(NewMacroName({"macro_1", "MACRO_3"}), "macro_2");
    EXPECT_EQ(NewMacroName({"macro_1", "MACRO_3", "macro_2"}), "macro_4");
    // An import uses the file's stem. If the stem clashes regardless of case, the lowest free
    // number from 2 becomes the bare name. A dot in a folder name is not taken for an extension.
    EXPECT_EQ(ImportMacroName("/home/u/macro_1.mac", {"aim"}), "macro_1");
    EXPECT_EQ(ImportMacroName("/home/u/macro_1.mac", {"MACRO_1"}), "2");
    EXPECT_EQ(ImportMacroName("/home/u/macro_1.mac", {"macro_1", "2"}), "3");
    EXPECT_EQ(ImportMacroName("/a.b/combo", {}), "combo");
}

TEST(MacroReferences, KeysFollowTheirMacroWhenOneGoes)
{
    // Each key's standard assignment is type 0x10, which is what ForgetMacro puts back on a key
    // whose macro goes.
    const auto key = [](uint16_t index, uint8_t type, uint8_t p1, uint8_t p2) {
        const KeyAssignment standard{index, 0x10, 0x01, 0, 0};
        return KeyAssignmentEntry{{index, type, p1, p2, 0}, standard};
    };
    // Macro 2 of 4 (index 1) goes.
    std::vector<KeyAssignmentEntry> keys = {key(0, 0x70, 0, 1), key(1, 0x70, 1, 2), key(2, 0x71, 2, 9),
                                            key(3, 0x70, 3, 0), key(4, 0x30, 1, 2)};
    // True for index 1 because key 1 is a 0x70 with param1 1; no key holds index 4.
    EXPECT_TRUE(RefersToMacro(keys, 1));
    EXPECT_FALSE(RefersToMacro(keys, 4));
    // Types 0x70 and 0x71 hold the macro index in param1. The key on the removed index gets its
    // standard assignment back, and higher indices shift down by one (key 3 goes from 3 to 2, key
    // 2 from 2 to 1). Lower indices, param2 and other types stay as they are.
    EXPECT_TRUE(ForgetMacro(keys, 1));
    EXPECT_EQ(keys[0].current, (KeyAssignment{0, 0x70, 0, 1, 0}));
    EXPECT_EQ(keys[1].current, keys[1].standard) << "its macro went: the factory assignment";
    EXPECT_EQ(keys[2].current, (KeyAssignment{2, 0x71, 1, 9, 0}));
    EXPECT_EQ(keys[3].current, (KeyAssignment{3, 0x70, 2, 0, 0}));
    EXPECT_EQ(keys[4].current, (KeyAssignment{4, 0x30, 1, 2, 0})) << "a media key's bytes are no macro";
    // Indices outside the four macros, including -1, return false.
    EXPECT_FALSE(ForgetMacro(keys, 7));
    EXPECT_FALSE(ForgetMacro(keys, -1));
}

// The shipped macro page over a temporary device folder.
class MacroPage : public ::testing::Test {
protected:
    // Opens the page from the shipped layout at 672 by 528 and points it at this test's own
    // temporary folder.
    MacroPage()
    {
        page = shipped.Open<CMacroControlUI>("MacroControl", "MacroSetControlUI",
                                             "XML\\CustomControlXML\\MacroControl.xml", 672, 528);
        page->SetMacroFolder(folder.path());
    }

    // The list file holds a MacroInfo array of MacroName and Guid entries, as WriteList builds it.
    std::string ListPath() const { return folder / "macro.config"; }
    std::string MacroPath(const std::string& guid) const { return folder / (guid + ".mac"); }
    void WriteList(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        Json::Value list;
        list["MacroInfo"] = Json::Value(Json::arrayValue);
        for (const auto& [name, guid] : entries) {
            Json::Value entry;
            entry["MacroName"] = name;
            entry["Guid"] = guid;
            list["MacroInfo"].append(entry);
        }
        ASSERT_TRUE(WriteJsonFile(list, ListPath()));
    }
    std::vector<std::pair<std::string, std::string>> StoredList() const
    {
        std::vector<std::pair<std::string, std::string>> entries;
        // Entries come back in file order as name and Guid pairs.
        const Json::Value list = ReadJsonFile(ListPath());
        for (const Json::Value& entry : list["MacroInfo"])
            entries.emplace_back(entry["MacroName"].asString(), entry["Guid"].asString());
        return entries;
    }
    static Json::Value Event(const char* action, int type, int button, const char* delay)
    {
        Json::Value event;
        event["Action"] = action;
        event["Type"] = type;
        event["Button"] = button;
        event["Delay"] = delay;
        return event;
    }
    void WriteMacro(const std::string& guid, const std::vector<Json::Value>& events)
    {
        Json::Value array(Json::arrayValue);
        for (const Json::Value& event : events)
            array.append(event);
        // The file's own MacroName is "stored name", unlike any list name, so tests can tell when
        // the page rewrites the file.
        ASSERT_TRUE(MacroFile::Write(MacroPath(guid), "stored name", guid, array));
    }
    ui::List* Actions() { return shipped.window.FindAs<ui::List>("macro_action_list"); }
    // Finds a row's delay edit by control name; the result is null when no such Edit exists in the
    // row.
    ui::Edit* Delay(int row)
    {
        return dynamic_cast<ui::Edit*>(Actions()->GetItemAt(row)->FindIf(
            [](ui::Control* control) { return control->GetName() == "macro_delay"; }));
    }
    // Column 0 holds the event name and column 1 the action, or a move's distance.
    std::string Cell(int row, int column)
    {
        auto* cells = dynamic_cast<ui::Container*>(Actions()->GetItemAt(row));
        return cells->GetItemAt(column)->GetText();
    }
    bool Enabled(const char* name) { return shipped.window.Find(name)->IsEnabled(); }

    TempFolder folder;
    keystest::ShippedPanel shipped;
    CMacroControlUI* page = nullptr;
};

TEST_F(MacroPage, AddsNamesTheNextFreeMacroAndWritesTheListOnly)
{
    WriteList({{"macro_1", "g1"}, {"MACRO_3", "g3"}});
    page->LoadMacroList();
    // Loading selects the first macro.
    EXPECT_EQ(page->GetSelectedMacro(), 0);
    // macro_2 fills the gap and macro_4 follows because MACRO_3 blocks 3. Each add selects the new
    // macro, here index 3.
    EXPECT_EQ(page->AddMacro(), "macro_2");
    EXPECT_EQ(page->AddMacro(), "macro_4");
    EXPECT_EQ(page->GetMacroNames(), (std::vector<std::string>{"macro_1", "MACRO_3", "macro_2", "macro_4"}));
    EXPECT_EQ(page->GetSelectedMacro(), 3);
    // The new entry gets its own fresh Guid; adding writes only the list.
    const auto stored = StoredList();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[3].first, "macro_4");
    EXPECT_EQ(stored[3].second, page->GetSelectedGuid());
    EXPECT_NE(stored[2].second, stored[3].second);
    EXPECT_FALSE(std::filesystem::exists(MacroPath(stored[3].second))) << "the first save makes the file";
    EXPECT_TRUE(Enabled("macro_btn_name_sub"));
}

TEST_F(MacroPage, HoldsFiftyMacrosAtMost)
{
    std::vector<std::pair<std::string, std::string>> entries;
    // Fifty entries fill the page. Further adds and imports return an empty name and leave the
    // list at fifty.
    for (int i = 0; i < 50; ++i)
        entries.emplace_back("m" + std::to_string(i), "g" + std::to_string(i));
    WriteList(entries);
    // The import source exists, so its refusal comes from the limit alone.
    WriteText(folder / "in.mac", "{}");
    page->LoadMacroList();
    EXPECT_EQ(page->AddMacro(), "");
    EXPECT_EQ(page->ImportMacro(folder / "in.mac"), "");
    EXPECT_EQ(StoredList().size(), 50u);
}

// A list file spoilt after the page read it is rebuilt from the rows the
// page shows, never replaced by a list of the new macro alone; one spoilt
// before is kept beside.
TEST_F(MacroPage, ASpoiltListIsRebuiltFromTheRows)
{
    WriteList({{"aim", "g1"}, {"jump", "g2"}});
    page->LoadMacroList();
    // Truncated JSON is written after LoadMacroList. The add then writes aim, jump and macro_1,
    // and the spoilt bytes go to macro.config.bak.
    WriteText(ListPath(), "{\"MacroInfo\": [");
    EXPECT_EQ(page->AddMacro(), "macro_1");
    const auto stored = StoredList();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0], (std::pair<std::string, std::string>{"aim", "g1"}));
    EXPECT_EQ(stored[1], (std::pair<std::string, std::string>{"jump", "g2"}));
    EXPECT_EQ(ReadText(ListPath() + ".bak"), "{\"MacroInfo\": [");
}

TEST_F(MacroPage, DeletesTheSelectedMacroFoundByItsGuid)
{
    WriteList({{"aim", "g1"}, {"jump", "g2"}, {"crouch", "g3"}});
    WriteMacro("g2", {Event("down", 10, 4, "5")});
    page->LoadMacroList();
    // Selects row 1, jump, through the name list.
    shipped.window.FindAs<ui::List>("macro_name_list")->SelectItem(1, false, false);
    // Another writer put the macro first meanwhile: the file's position counts.
    WriteList({{"jump", "g2"}, {"aim", "g1"}, {"crouch", "g3"}});
    // Delete looks the Guid up in the file as it is now, so g2 goes from position 0 and the rest
    // keep their order.
    EXPECT_EQ(page->DeleteSelectedMacro(), 0);
    EXPECT_EQ(StoredList(), (std::vector<std::pair<std::string, std::string>>{{"aim", "g1"}, {"crouch", "g3"}}));
    EXPECT_FALSE(std::filesystem::exists(MacroPath("g2")));
    EXPECT_EQ(page->GetMacroNames(), (std::vector<std::string>{"aim", "crouch"}));
    EXPECT_EQ(page->GetSelectedMacro(), 0) << "the first one is selected";
    // Each delete returns 0 while a macro is left. Once none is, delete returns -1, the delete
    // button and action layout are disabled and the name edit is cleared.
    EXPECT_EQ(page->DeleteSelectedMacro(), 0);
    EXPECT_EQ(page->DeleteSelectedMacro(), 0);
    EXPECT_EQ(page->GetSelectedMacro(), -1);
    EXPECT_EQ(page->DeleteSelectedMacro(), -1);
    EXPECT_TRUE(StoredList().empty());
    EXPECT_FALSE(Enabled("macro_btn_name_sub"));
    EXPECT_FALSE(Enabled("macro_action_layout"));
    EXPECT_EQ(shipped.window.FindAs<ui::Edit>("macro_edit_macroname")->GetText(), "");
}

TEST_F(MacroPage, AMacroFileGoesOnlyAfterTheListAndWhileNoEntryNamesIt)
{
    // Two entries share g1, so deleting the first leaves the file because "aim again" still names
    // it.
    WriteList({{"aim", "g1"}, {"aim again", "g1"}, {"jump", "g2"}});
    WriteMacro("g1", {});
    WriteMacro("g2", {});
    page->LoadMacroList();
    EXPECT_EQ(page->DeleteSelectedMacro(), 0);
    EXPECT_TRUE(std::filesystem::exists(MacroPath("g1"))) << "another entry names the file";

    // The list cannot be written (a full disk): nothing goes.
    shipped.window.FindAs<ui::List>("macro_name_list")->SelectItem(1, false, false);
    const std::string before = ReadText(ListPath());
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process. The 8-byte limit is smaller than any list of the remaining entries.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int deleted = page->DeleteSelectedMacro();
    // Limit and handler are restored right after the call, so the checks and later tests write
    // files normally.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    // A failed list write returns -1 and leaves the list, g2's file and the page's two macros as
    // they were.
    EXPECT_EQ(deleted, -1);
    EXPECT_EQ(ReadText(ListPath()), before);
    EXPECT_TRUE(std::filesystem::exists(MacroPath("g2")));
    EXPECT_EQ(page->GetMacroCount(), 2);
}

TEST_F(MacroPage, RenamesRefusingBlankAndTakenNames)
{
    WriteList({{"aim", "g1"}, {"jump", "g2"}});
    WriteMacro("g1", {});
    page->LoadMacroList();
    // Out parameter; after the successful rename it holds 0, the selected macro's position.
    int index = -1;
    // Names are compared trimmed and regardless of case, and the selected macro's own name counts
    // as taken.
    EXPECT_EQ(page->RenameSelectedMacro("AIM", index), CMacroControlUI::RenameResult::NameInUse) << "its own name";
    EXPECT_EQ(page->RenameSelectedMacro(" jump ", index), CMacroControlUI::RenameResult::NameInUse);
    // A name of only whitespace gives Blank rather than NameInUse.
    EXPECT_EQ(page->RenameSelectedMacro("  \t", index), CMacroControlUI::RenameResult::Blank);
    EXPECT_EQ(page->RenameSelectedMacro(" sniper ", index), CMacroControlUI::RenameResult::Done);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(StoredList()[0].first, " sniper ") << "kept as typed";
    EXPECT_EQ(ReadJsonFile(MacroPath("g1"))["MacroName"], "stored name") << "the file follows at its next save";
    page->SaveSelectedMacro();
    EXPECT_EQ(ReadJsonFile(MacroPath("g1"))["MacroName"], " sniper ");
}

TEST_F(MacroPage, ShowsEventsWithNamesActionsAndClampedDelays)
{
    WriteList({{"aim", "g1"}});
    // The events are a key, a modifier with an oversized delay, a mouse button with a non-numeric
    // delay, and a move (type 4) whose Button holds the distance.
    WriteMacro("g1", {Event("down", 10, 0x04, "35"), Event("up", 9, 0x02, "70000"), Event("down", 1, 0x01, "x"),
                      Event("down", 4, 30, "0")});
    page->LoadMacroList();
    ASSERT_EQ(page->GetEventCount(), 4);
    // Type 10 with button 0x04 shows as A. Row 1's 70000 shows clamped, row 2's "x" shows 0, and
    // row 3's move shows its distance 30 in the action column.
    EXPECT_EQ(Cell(0, 0), "A");
    EXPECT_EQ(Cell(0, 1), "Press");
    EXPECT_EQ(Delay(0)->GetText(), "35");
    EXPECT_EQ(Cell(1, 0), "Left Shift");
    EXPECT_EQ(Cell(1, 1), "Release");
    EXPECT_EQ(Delay(1)->GetText(), "65535");
    EXPECT_EQ(Cell(2, 0), "Left button");
    EXPECT_EQ(Delay(2)->GetText(), "0");
    EXPECT_EQ(Cell(3, 0), "Move left");
    EXPECT_EQ(Cell(3, 1), "30");
    EXPECT_EQ(Actions()->GetItemAt(0)->GetName(), "macro_action");
}

TEST_F(MacroPage, SavesEveryRowWithItsDelayAndSkipsRowsWithoutAnEvent)
{
    WriteList({{"aim", "g1"}});
    WriteMacro("g1", {Event("down", 10, 4, "1"), Event("up", 10, 4, "2"), Event("down", 10, 5, "3")});
    page->LoadMacroList();
    // A blank delay saves as 0 and 999999 as 65535, and the edit is rewritten with the saved
    // value.
    Delay(0)->SetText("");
    Delay(2)->SetText("999999");
    // Clearing row 1's user data leaves it without an event, so the save skips it and returns 2.
    Actions()->GetItemAt(1)->SetUserData("");
    EXPECT_EQ(page->SaveSelectedMacro(), 2);
    const Json::Value file = ReadJsonFile(MacroPath("g1"));
    // The save writes version 64 plus the list's name and Guid into the file.
    EXPECT_EQ(file["Version"], 64);
    EXPECT_EQ(file["Guid"], "g1");
    EXPECT_EQ(file["MacroName"], "aim");
    ASSERT_EQ(file["Events"].size(), 2u);
    EXPECT_EQ(file["Events"][0]["Delay"], "0");
    EXPECT_EQ(file["Events"][1]["Delay"], "65535");
    EXPECT_EQ(file["Events"][1]["Button"], 5) << "the row after the empty one is kept";
    EXPECT_EQ(Delay(0)->GetText(), "0");
}

TEST_F(MacroPage, ExportAndImportCopyTheFileByteForByte)
{
    WriteList({{"macro_1", "g1"}});
    WriteMacro("g1", {Event("down", 10, 4, "1"), Event("up", 10, 4, "20")});
    page->LoadMacroList();
    const std::string exported = folder / "out/macro_1.mac";
    std::filesystem::create_directories(folder / "out");
    // Export copies the .mac file exactly.
    ASSERT_TRUE(page->ExportSelectedMacro(exported));
    EXPECT_EQ(ReadText(exported), ReadText(MacroPath("g1")));

    // The stem macro_1 is taken, so the imports are named 2, then 3. Each adds an entry with a new
    // Guid, copies the bytes to its file, and selects and loads it.
    EXPECT_EQ(page->ImportMacro(exported), "2");
    EXPECT_EQ(page->ImportMacro(exported), "3");
    const auto stored = StoredList();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].second, page->GetSelectedGuid());
    EXPECT_EQ(ReadText(MacroPath(stored[2].second)), ReadText(exported));
    EXPECT_EQ(page->GetEventCount(), 2) << "the imported macro is loaded";
    EXPECT_EQ(ReadJsonFile(MacroPath(stored[2].second))["Guid"], "g1") << "as imported until its next save";

    // Only a regular file is a macro file.
    EXPECT_EQ(page->ImportMacro(folder / "out"), "");
    EXPECT_EQ(page->ImportMacro(folder / "missing.mac"), "");
    // Opening a FIFO for reading blocks until a writer appears. ReturnsWithoutAWriter checks that
    // the import comes back, names nothing and adds no entry.
    const FifoPath fifo(folder / "fifo.mac");
    std::string imported = "not returned";
    EXPECT_TRUE(fifo.ReturnsWithoutAWriter([&] { imported = page->ImportMacro(fifo.Path()); }));
    EXPECT_EQ(imported, "");
    EXPECT_EQ(StoredList().size(), 3u);
}

// A Guid that is no plain file name names no file: nothing is read,
// written or deleted through it, and the entry keeps its place.
TEST_F(MacroPage, GuidsThatAreNoPlainNamesReachNoFile)
{
    // A macro file outside the page's folder, reachable only through the "../outside" Guid.
    WriteText(folder / "outside.mac", R"({"Events": [{"Action": "down", "Type": 10, "Button": 4, "Delay": "1"}]})");
    std::filesystem::create_directories(folder / "sub");
    WriteList({{"bad", "../outside"}, {"good", "g2"}});
    // The page works in sub/, where "../outside" would resolve to folder/outside.mac; the list is
    // copied there.
    page->SetMacroFolder(folder / "sub/");
    std::filesystem::copy_file(ListPath(), folder / "sub/macro.config");
    page->LoadMacroList();
    EXPECT_EQ(page->GetMacroNames(), (std::vector<std::string>{"bad", "good"}));
    // The bad macro is selected first and loads no events. Saving it returns -1, and deleting
    // returns 0, yet the outside file survives.
    EXPECT_EQ(page->GetEventCount(), 0);
    EXPECT_EQ(page->SaveSelectedMacro(), -1);
    EXPECT_EQ(page->DeleteSelectedMacro(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "outside.mac"));
}

TEST_F(MacroPage, AFullMacroSaysSo)
{
    WriteList({{"aim", "g1"}});
    // Exactly kMaxEvents events load, and the save writes them all back.
    std::vector<Json::Value> events(MacroFile::kMaxEvents, Event("down", 10, 4, "1"));
    WriteMacro("g1", events);
    page->LoadMacroList();
    EXPECT_EQ(page->SaveSelectedMacro(), MacroFile::kMaxEvents);
}

} // namespace
