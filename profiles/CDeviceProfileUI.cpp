/*
 * Drives a device page's profile bar: a combo of profile names, a name edit, a collapsible menu
 * and up to eight operation tabs. The profile list lives in a list file (ListPath), and each
 * profile lives in its own file named by its id (ProfilePath). list_ is the in-memory copy that
 * the combo shows, and it stands in whenever the list file is unreadable or empty. An operation
 * reads the list file afresh, finds the selected profile by id near its combo index, changes the
 * list and the profile file, writes the list, and then rebuilds the combo through Show.
 * FindControls must have run before the combo and tabs are used; InitList, SelectProfile,
 * ShowProfileMenu and SelectTab call it themselves.
 */
#include "profiles/CDeviceProfileUI.h"

#include "base/JsonFile.h"
#include "base/JsonRead.h"
#include "base/TimestampId.h"
#include "profiles/JsonEdit.h"
#include "profiles/ProfileNaming.h"
#include "profiles/StoredDocument.h"
#include "ui/Combo.h"
#include "ui/ListLabelElement.h"
#include "ui/Option.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

// The fixed height given to each combo item that Show creates.
constexpr int kComboItemHeight = 30;

// Operation tabs 1 to 8.
constexpr std::array<std::string_view, 8> kTabNames = {"deng_Op_tab",    "key_Op_tab",        "macro_Op_tab",
                                                       "system_Op_tab",  "cursor_Op_tab",     "6533_voice_Op_tab",
                                                       "magic_Op_tab",   "Virtual7.1_Op_tab"};
// Positions in kTabNames and tabs_, so a Tab value indexes both; SelectTab's 1-based n is one more
// than these.
enum Tab { kLight, kKeys, kMacros, kSystem, kCursor, kVoice, kMagic, kVirtual };

// What a device kind hides and shows of the tabs; the others keep the layout's.
struct TabVisibility {
    // Matched against deviceKind_ in ApplyTabVisibility.
    int kind;
    std::vector<Tab> hidden;
    std::vector<Tab> shown;
};

const std::vector<TabVisibility>& TabVisibilityTable()
{
    // Example: kind 4 hides cursor, macros and keys, and leaves system and light as the layout has
    // them; kind 7 also shows voice, magic and virtual. Kinds that are not listed change nothing.
    static const std::vector<TabVisibility> table = {
        {1, {kCursor}, {}},
        {3, {kCursor, kMacros, kSystem, kKeys}, {}},
        {5, {kCursor, kMacros, kSystem, kKeys}, {}},
        {4, {kCursor, kMacros, kKeys}, {}},
        {7, {kCursor, kMacros, kSystem, kKeys}, {kVoice, kMagic, kVirtual}},
    };
    return table;
}

// The headset's own equaliser curves, which a reset keeps.
constexpr std::array<const char*, 2> kHeadsetKeptMembers = {"CustomEQNameInfo", "CustomEQHzValueInfo"};
// The only kind whose reset carries members over from the old profile.
constexpr int kKindHeadset = 7;

} // namespace

std::string_view CDeviceProfileUI::GetClass() const
{
    return "DeviceProfileUI";
}

bool CDeviceProfileUI::IsClass(std::string_view name) const
{
    // True for its own class name and for any name the horizontal layout base accepts.
    return ui::MatchesClass(name, "DeviceProfile") || ui::HorizontalLayout::IsClass(name);
}

void CDeviceProfileUI::SetPaths(std::string folder, std::string templatePath)
{
    folder_ = std::move(folder);
    templatePath_ = std::move(templatePath);
}

void CDeviceProfileUI::FindControls()
{
    // Lookups run only once. The flag is set before they run, so a control missing from the layout
    // stays null, and each use of one checks for that.
    if (controlsFound_)
        return;
    controlsFound_ = true;
    const auto find = [this](std::string_view name) {
        return FindIf([name](ui::Control* control) { return control->GetName() == name; });
    };
    combo_ = dynamic_cast<ui::Combo*>(find("device_profile_combo"));
    nameEdit_ = find("device_profile_name_edit");
    menuLayout_ = find("profile_menu_layout");
    if ((spreadButton_ = find("profile_fun_spread_btn"))) {
        // The fore image gives the collapsed look and the user data holds the expanded image;
        // ShowProfileMenu swaps between them.
        collapsedImage_ = spreadButton_->GetForeImage();
        expandedImage_ = spreadButton_->GetUserData();
    }
    // Option groups span the window, and every page set has its own tabs.
    static int instances = 0;
    // The counter is shared by all instances, so the first page set gets "device_op_tabs_1", the
    // next "device_op_tabs_2", and selecting a tab in one set does not clear another set's.
    const std::string group = "device_op_tabs_" + std::to_string(++instances);
    for (size_t i = 0; i < kTabNames.size(); ++i)
        if ((tabs_[i] = dynamic_cast<ui::Option*>(find(kTabNames[i]))))
            tabs_[i]->SetGroup(group);
}

// The list.

void CDeviceProfileUI::InitList()
{
    FindControls();
    // A missing or unreadable list file gives an empty list, which then takes the branch below.
    std::optional<ProfileListDocument> read = ProfileListDocument::Read(ListPath());
    ProfileListDocument list = read ? std::move(*read) : ProfileListDocument();
    // An empty list gets one profile, "profile1", written from the template and selected, so the
    // combo starts with at least one entry.
    if (list.Count() == 0) {
        const std::string uuid = NewUuid(list);
        WriteProfile(ReadJsonFile(templatePath_), "profile1", uuid);
        list.Append("profile1", uuid);
        list.SetSelected(0);
        list.Write(ListPath());
    }
    const int selected = list.Selected();
    // An empty id and a hint of -1 fill the combo without selecting anything; SelectProfile then
    // selects the profile and stores the selection.
    Show(std::move(list), {}, -1);
    SelectProfile(selected, false);
    ApplyTabVisibility();
}

void CDeviceProfileUI::SelectProfile(int index, bool notify)
{
    FindControls();
    // Out-of-range indexes do nothing.
    if (index < 0 || static_cast<size_t>(index) >= list_.Count())
        return;
    if (combo_)
        combo_->SelectItem(index, false, notify);
    SetEditedName(list_.Name(static_cast<size_t>(index)));
    currentUuid_ = list_.Uuid(static_cast<size_t>(index));
    // The list file is read afresh and the profile found by id, with the combo index as hint. If
    // the file lacks it, the in-memory list and index are used instead, and that list is the one
    // written.
    ProfileListDocument list = ReadList();
    int entry = list.Find(currentUuid_, index);
    if (entry < 0) {
        list = list_;
        entry = index;
    }
    list.SetSelected(entry);
    list.Write(ListPath());
    Show(std::move(list), currentUuid_, entry);
}

int CDeviceProfileUI::GetSelectedIndex() const
{
    // -1 when the layout has no combo.
    return combo_ ? combo_->GetCurSel() : -1;
}

int CDeviceProfileUI::GetProfileCount() const
{
    return static_cast<int>(list_.Count());
}

std::string CDeviceProfileUI::GetEditedName() const
{
    return nameEdit_ ? nameEdit_->GetText() : std::string();
}

void CDeviceProfileUI::SetEditedName(const std::string& name)
{
    if (nameEdit_)
        nameEdit_->SetText(name);
}

void CDeviceProfileUI::ShowProfileMenu(bool show)
{
    FindControls();
    if (menuLayout_)
        menuLayout_->SetVisible(show);
    // Without an expanded image the button keeps whatever image it has.
    if (spreadButton_ && !expandedImage_.empty())
        spreadButton_->SetForeImage(show ? expandedImage_ : collapsedImage_);
}

bool CDeviceProfileUI::IsProfileMenuVisible() const
{
    return menuLayout_ && menuLayout_->IsVisible();
}

int CDeviceProfileUI::ReloadSnapshot()
{
    // The snapshot is kept apart from list_, so GetProfilePathAt indexes stay stable while the
    // combo's list changes; call this before using them.
    std::optional<ProfileListDocument> read = ProfileListDocument::Read(ListPath());
    snapshot_ = read ? std::move(*read) : ProfileListDocument();
    return static_cast<int>(snapshot_.Count());
}

std::string CDeviceProfileUI::GetProfilePathAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= snapshot_.Count())
        return {};
    return ProfilePath(snapshot_.Uuid(static_cast<size_t>(index)));
}

// Operations.

bool CDeviceProfileUI::AddProfile()
{
    // The limit is checked against the shown list, not the list file.
    if (GetProfileCount() >= kMaxProfiles)
        return false;
    // The selected id is taken before the list changes, so Show can reselect the same profile
    // afterwards.
    const std::string selected = SelectedUuid();
    ProfileListDocument list = ReadList();
    const std::string name = NewProfileName(list.Names());
    const std::string uuid = NewUuid(list);
    WriteProfile(ReadJsonFile(templatePath_), name, uuid);
    // The new profile is not selected, so the stored selection stays.
    list.Append(name, uuid);
    list.Write(ListPath());
    Show(std::move(list), selected, GetSelectedIndex());
    return true;
}

bool CDeviceProfileUI::DeleteProfile()
{
    std::optional<Target> target = SelectedTarget();
    // At least one profile must remain in both the shown list and the list file.
    if (!target || GetProfileCount() < 2 || target->list.Count() < 2)
        return false;
    ProfileListDocument& list = target->list;
    const auto index = static_cast<size_t>(target->index);
    const std::string removed = list.Uuid(index);
    // The entry before the deleted one becomes selected, or the new first entry when the first was
    // deleted: deleting index 2 of 4 selects 1, and deleting 0 selects the old index 1, which is
    // now 0.
    const int next = index == 0 ? 0 : target->index - 1;
    list.Remove(index);
    list.SetSelected(next);
    // The list goes first: a list naming a deleted file must never be left.
    if (list.Write(ListPath()) && list.Find(removed) < 0)
        std::remove(ProfilePath(removed).c_str());
    // The id is read before Show moves list into list_; SetEditedName then reads the name from
    // list_.
    currentUuid_ = list.Uuid(static_cast<size_t>(next));
    Show(std::move(list), currentUuid_, next);
    SetEditedName(list_.Name(static_cast<size_t>(next)));
    return true;
}

bool CDeviceProfileUI::CopyProfile()
{
    std::optional<Target> target = SelectedTarget();
    if (!target)
        return false;
    ProfileListDocument& list = target->list;
    const auto index = static_cast<size_t>(target->index);
    // This is the source's id, so after Append, Show reselects the source and not the copy.
    const std::string selected = list.Uuid(index);
    const std::string name = CopyProfileName(list.Name(index), list.Names());
    const std::string uuid = NewUuid(list);
    // A source that is missing or does not parse gives a copy that loads
    // the defaults, as the source does.
    WriteProfile(ReadStoredDocument(ProfilePath(selected)).document, name, uuid);
    list.Append(name, uuid);
    list.Write(ListPath());
    Show(std::move(list), selected, target->index);
    return true;
}

bool CDeviceProfileUI::ImportProfile(const std::string& path)
{
    // Only a file whose top level is a JSON object is imported; its name comes from
    // ImportProfileName, given the path and the names already in use.
    Json::Value file = ReadJsonFile(path);
    if (!file.isObject())
        return false;
    const std::string selected = SelectedUuid();
    ProfileListDocument list = ReadList();
    const std::string name = ImportProfileName(path, list.Names());
    const std::string uuid = NewUuid(list);
    // WriteProfile overwrites profilename and profileUUID, so the imported file's own id is
    // replaced by the fresh one.
    WriteProfile(std::move(file), name, uuid);
    list.Append(name, uuid);
    list.Write(ListPath());
    Show(std::move(list), selected, GetSelectedIndex());
    return true;
}

bool CDeviceProfileUI::ExportProfile(const std::string& path)
{
    std::optional<Target> target = SelectedTarget();
    if (!target)
        return false;
    const auto index = static_cast<size_t>(target->index);
    const std::string uuid = target->list.Uuid(index);
    Json::Value profile = ReadStoredDocument(ProfilePath(uuid)).document;
    // A profile without a readable file runs on the defaults: that is what
    // it holds.
    if (profile.isNull()) {
        profile = ReadJsonFile(templatePath_);
        EditMember(profile, "profilename") = target->list.Name(index);
        EditMember(profile, "profileUUID") = uuid;
    }
    return WriteJsonFile(profile, path);
}

bool CDeviceProfileUI::ResetProfile()
{
    std::optional<Target> target = SelectedTarget();
    if (!target)
        return false;
    const auto index = static_cast<size_t>(target->index);
    const std::string uuid = target->list.Uuid(index);
    Json::Value profile = ReadJsonFile(templatePath_);
    // Only a headset whose template has an object at Device[0] keeps members; every other kind
    // gets the bare template.
    if (deviceKind_ == kKindHeadset && JsonElement(JsonMember(profile, "Device"), 0).isObject()) {
        // Members that are absent or null in the old Device[0] are not copied, so the template's
        // values stand for them.
        const Json::Value old = JsonElement(JsonMember(ReadJsonFile(ProfilePath(uuid)), "Device"), 0);
        Json::Value& device = profile["Device"][0];
        for (const char* member : kHeadsetKeptMembers)
            if (!JsonMember(old, member).isNull())
                device[member] = JsonMember(old, member);
    }
    // The name comes from the list and the id stays the same, so the list file needs no write.
    return WriteProfile(std::move(profile), target->list.Name(index), uuid);
}

CDeviceProfileUI::RenameResult CDeviceProfileUI::RenameProfile(const std::string& name)
{
    std::optional<Target> target = SelectedTarget();
    if (!target)
        return RenameResult::NoSelection;
    if (IsBlankProfileName(name))
        return RenameResult::Blank;
    ProfileListDocument& list = target->list;
    // The duplicate test skips the entry being renamed, so renaming a profile to its own name is
    // accepted.
    for (size_t i = 0; i < list.Count(); ++i)
        if (static_cast<int>(i) != target->index && SameProfileName(list.Name(i), name))
            return RenameResult::NameInUse;
    const auto index = static_cast<size_t>(target->index);
    const std::string uuid = list.Uuid(index);
    // The list is written before the profile file; the name in the list is the one the combo
    // shows.
    list.SetName(index, name);
    list.Write(ListPath());
    // A profile file that does not parse keeps its bytes; the list holds the name.
    StoredDocument stored = ReadStoredDocument(ProfilePath(uuid));
    if (!stored.damaged) {
        EditMember(stored.document, "profilename") = name;
        WriteJsonFile(stored.document, ProfilePath(uuid));
    }
    Show(std::move(list), uuid, target->index);
    SetEditedName(name);
    return RenameResult::Done;
}

void CDeviceProfileUI::SelectTab(int n)
{
    FindControls();
    // n is 1-based: SelectTab(1) selects the light tab and unselects the rest, and any n outside 1
    // to 8 unselects all of them.
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i])
            tabs_[i]->Selected(static_cast<int>(i) == n - 1, false);
}

// Helpers.

ProfileListDocument CDeviceProfileUI::ReadList() const
{
    std::optional<ProfileListDocument> read = ProfileListDocument::Read(ListPath());
    // A list file that is missing, unreadable or empty gives a copy of list_, so operations still
    // act on what the combo shows.
    return read && read->Count() > 0 ? std::move(*read) : list_;
}

std::optional<CDeviceProfileUI::Target> CDeviceProfileUI::SelectedTarget() const
{
    const int selected = GetSelectedIndex();
    if (selected < 0 || static_cast<size_t>(selected) >= list_.Count())
        return std::nullopt;
    const std::string uuid = list_.Uuid(static_cast<size_t>(selected));
    Target target{ReadList(), -1};
    // The id is searched for with the combo index as hint, so the target is the same profile even
    // when the list file's order differs. If it is not found, list_ at the combo index is used.
    target.index = target.list.Find(uuid, selected);
    if (target.index < 0)
        target = {list_, selected};
    return target;
}

std::string CDeviceProfileUI::SelectedUuid() const
{
    const int selected = GetSelectedIndex();
    // Empty when nothing is selected, which makes Show leave the combo with no selection.
    return selected >= 0 ? list_.Uuid(static_cast<size_t>(selected)) : std::string();
}

std::string CDeviceProfileUI::NextTimestampId() const
{
    return NewTimestampId();
}

std::string CDeviceProfileUI::NewUuid(const ProfileListDocument& list) const
{
    // Ids are drawn until one is neither in the list nor the name of an existing path; lstat also
    // counts a dangling link as taken.
    for (;;) {
        std::string id = NextTimestampId();
        struct stat info{};
        if (list.Find(id) < 0 && lstat(ProfilePath(id).c_str(), &info) != 0)
            return id;
    }
}

bool CDeviceProfileUI::WriteProfile(Json::Value document, const std::string& name, const std::string& uuid) const
{
    // The name and id are stamped into the document so the file matches its list entry; the answer
    // is false when nothing was written.
    EditMember(document, "profilename") = name;
    EditMember(document, "profileUUID") = uuid;
    return WriteJsonFile(document, ProfilePath(uuid));
}

void CDeviceProfileUI::Show(ProfileListDocument list, const std::string& selectUuid, int hint)
{
    list_ = std::move(list);
    if (!combo_)
        return;
    const int count = static_cast<int>(list_.Count());
    // Existing items are reused and extra ones removed from the end, so the combo ends with one
    // item per list entry.
    while (combo_->GetCount() > count)
        combo_->Remove(combo_->GetItemAt(combo_->GetCount() - 1));
    for (int i = 0; i < count; ++i) {
        ui::Control* item = combo_->GetItemAt(i);
        if (!item) {
            item = new ui::ListLabelElement;
            item->SetFixedHeight(kComboItemHeight);
            combo_->Add(item);
        }
        const std::string name = list_.Name(static_cast<size_t>(i));
        item->SetText(name);
        item->SetUserData(name);
    }
    // An empty id selects nothing; otherwise the entry found by id near hint is selected.
    combo_->SelectItem(selectUuid.empty() ? -1 : list_.Find(selectUuid, hint), false, false);
    combo_->Invalidate();
}

void CDeviceProfileUI::ApplyTabVisibility()
{
    // Every row for the device's kind is applied, with its hidden tabs set before its shown ones.
    for (const TabVisibility& row : TabVisibilityTable()) {
        if (row.kind != deviceKind_)
            continue;
        for (Tab tab : row.hidden)
            if (tabs_[tab])
                tabs_[tab]->SetVisible(false);
        for (Tab tab : row.shown)
            if (tabs_[tab])
                tabs_[tab]->SetVisible(true);
    }
}
