#pragma once

#include "profiles/ProfileListDocument.h"
#include "ui/HorizontalLayout.h"

#include <array>
#include <string>

namespace ui {
class Combo;
class Option;
} // namespace ui

// The profile list of one device page set: keeps the kind's list file
// ("ProfileList.ini" in the device's data folder) and the profile files it
// names, shows the profiles in "device_profile_combo" and the selected one's
// name in "device_profile_name_edit", and makes, copies, imports, exports,
// renames, resets and deletes profiles. It never loads a profile into a
// device: after a selection, a deletion or a reset the main window has the
// device load the selected profile.
//
// Every operation that changes the list reads the list file again, changes
// it and writes it back whole. It acts on the profile the combo shows as
// selected, found in the file by its UUID; when the file no longer holds
// that profile, the list the combo shows is written instead. The combo then
// shows the list as written.
//
// Controls are found by name inside this control on first use; a missing
// control leaves its part out. UI thread only.
class CDeviceProfileUI : public ui::HorizontalLayout {
public:
    // AddProfile refuses at this many profiles.
    static constexpr int kMaxProfiles = 50;

    enum class RenameResult { NoSelection = -1, NameInUse = 0, Done = 1, Blank = 2 };

    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;

    // deviceKind: the kind code of the device (1 keyboard, 2 mouse, 3 mouse
    // pad, 7 headset); it chooses the operation tabs shown.
    void SetDeviceKind(int kind) { deviceKind_ = kind; }
    int GetDeviceKind() const { return deviceKind_; }
    // folder: the device's data folder, ending in '/'; templatePath: the
    // shipped defaults file, the template of new and reset profiles.
    void SetPaths(std::string folder, std::string templatePath);

    // Loads the list (making a first profile "profile1" when there is none),
    // fills the combo, selects the stored selection (the first profile when
    // it is outside the list) and sets the operation tabs for the kind.
    void InitList();
    // Selects combo item `index` (notifying only when asked), shows its name
    // and stores it as the selection in the list file.
    void SelectProfile(int index, bool notify);
    int GetSelectedIndex() const;
    int GetProfileCount() const;
    const std::string& GetCurrentUuid() const { return currentUuid_; }
    // The names the combo shows, in its order.
    std::vector<std::string> GetProfileNames() const { return list_.Names(); }

    std::string GetEditedName() const;
    void SetEditedName(const std::string& name);
    // Shows or hides the management rows ("profile_menu_layout").
    void ShowProfileMenu(bool show);
    bool IsProfileMenuVisible() const;

    // A copy of the list file for walks over every profile that must not
    // disturb the list; answers its number of profiles.
    int ReloadSnapshot();
    // The profile file of the snapshot's entry `index` ("" outside it).
    std::string GetProfilePathAt(int index) const;

    // Each answers whether it changed something. A new, copied or imported
    // profile joins the end of the list and is not selected.
    bool AddProfile();
    // Removes the selected profile and selects the one before it (the first
    // when it was the first); the last profile is never removed.
    bool DeleteProfile();
    bool CopyProfile();
    // `path` is a profile file the user chose (JSON with "profilename" and
    // "profileUUID"); it is copied in under its file's base name.
    bool ImportProfile(const std::string& path);
    // Writes the selected profile to `path`.
    bool ExportProfile(const std::string& path);
    // Rewrites the selected profile from the template, keeping its name (and
    // a headset's own equaliser curves).
    bool ResetProfile();
    RenameResult RenameProfile(const std::string& name);
    // Selects operation tab n (1 to 8) and clears the others, without a
    // notification; any other n clears all of them.
    void SelectTab(int n);

protected:
    // Where new profile UUIDs come from: NewTimestampId (tests give their own).
    virtual std::string NextTimestampId() const;

private:
    struct Target {
        ProfileListDocument list; // the list to edit and write
        int index = -1;           // the selected profile's entry in it
    };

    void FindControls();
    std::string ListPath() const { return folder_ + ProfileListDocument::kFileName; }
    std::string ProfilePath(const std::string& uuid) const { return folder_ + uuid + ".Json"; }
    // The list file as it is now, or the shown list when the file has none.
    ProfileListDocument ReadList() const;
    // The list to edit for the selected profile; nothing without a selection.
    std::optional<Target> SelectedTarget() const;
    // A timestamp id that names no existing file and no entry.
    std::string NewUuid(const ProfileListDocument& list) const;
    // The template with the profile's name and UUID.
    Json::Value TemplateFor(const std::string& name, const std::string& uuid) const;
    bool WriteProfile(Json::Value document, const std::string& name, const std::string& uuid) const;
    // Takes `list` as the shown list: the combo's items follow it, and the
    // item of `selectUuid` (near `hint`) is selected without a notification.
    void Show(ProfileListDocument list, const std::string& selectUuid, int hint);
    std::string SelectedUuid() const;
    void ApplyTabVisibility();

    int deviceKind_ = 0;
    std::string folder_;
    std::string templatePath_;
    std::string currentUuid_;
    ProfileListDocument list_;
    ProfileListDocument snapshot_;

    bool controlsFound_ = false;
    ui::Combo* combo_ = nullptr;
    ui::Control* nameEdit_ = nullptr;
    ui::Control* menuLayout_ = nullptr;
    // The expand button shows its own image while the menu is hidden and
    // the one in its user data while it is shown.
    ui::Control* spreadButton_ = nullptr;
    std::string collapsedImage_;
    std::string expandedImage_;
    std::array<ui::Option*, 8> tabs_{};
};
