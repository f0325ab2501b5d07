// The key assignments of a device: its key-set panel, its macro page and
// the assignments its profile holds.
#include "models/CKestrelUSBDevice.h"

#include "device/catalogue/DeviceIdentity.h"
#include "keys/CKeySetControlUI.h"
#include "keys/CMacroControlUI.h"
#include "keys/KeyAssignmentTypes.h"
#include "keys/MacroListDocument.h"

namespace {

// Finds the first control under `page` whose name equals `name` and casts it to T. The result is
// null when no control has that name or when the match is not a T.
template <class T>
T* FindItem(ui::Control* page, std::string_view name)
{
    return dynamic_cast<T*>(page->FindIf([name](ui::Control* control) { return control->GetName() == name; }));
}

} // namespace

// Binds the macro page before anything reads macro names, so MacroNames reads the page's freshly
// loaded list. When there is no key-set panel, macroNames_ is still set but nothing is shown.
void CKestrelUSBDevice::BindKeyPages()
{
    macroPage_ = FindItem<CMacroControlUI>(this, "MacroControlItem");
    if (macroPage_) {
        macroPage_->SetMacroFolder(UserFolder());
        macroPage_->LoadMacroList();
    }
    macroNames_ = MacroNames();
    keySetPanel_ = FindItem<CKeySetControlUI>(this, "KeySetControlItem");
    if (!keySetPanel_)
        return;
    keySetPanel_->InitControls();
    // Keyboards and keyboard receivers get the keyboard panel, and every other kind gets the mouse
    // panel.
    const bool keyboard = Kind() == kKindKeyboard || Kind() == kKindKeyboardReceiver;
    keySetPanel_->SetDeviceKind(keyboard ? CKeySetControlUI::kKindKeyboard : CKeySetControlUI::kKindMouse);
    keySetPanel_->SetOwnerWindow(MainWindow());
    keySetPanel_->SetMacroNames(macroNames_);
    ShowSelectedKey();
}

// Prefers the bound macro page. Without one, it reads the list file in the user folder, and an
// unreadable file falls back to the names of a default-constructed document.
std::vector<std::string> CKestrelUSBDevice::MacroNames() const
{
    if (macroPage_)
        return macroPage_->GetMacroNames();
    const std::string path = UserFolder() + MacroListDocument::kFileName;
    return MacroListDocument::Read(path).value_or(MacroListDocument()).Names();
}

void CKestrelUSBDevice::SelectKey(int index)
{
    selectedKey_ = index;
    ShowSelectedKey();
}

void CKestrelUSBDevice::ShowSelectedKey()
{
    if (!keySetPanel_)
        return;
    // A negative selection or one past the end of the list clears the panel instead of showing an
    // entry.
    if (selectedKey_ >= 0 && static_cast<size_t>(selectedKey_) < keyAssignments_.size()) {
        keySetPanel_->SetAssignment(keyAssignments_[static_cast<size_t>(selectedKey_)]);
    } else {
        keySetPanel_->ClearAssignment();
    }
}

// Returns 0 and changes nothing when no valid key is selected. Otherwise it edits a copy of the
// list and keeps the selected entry's own keyIndex: with key 3 holding keyIndex 12 and an entry
// carrying keyIndex 0, the stored assignment keeps 12.
int CKestrelUSBDevice::StoreKeyAssignment(const KeyAssignmentEntry& entry)
{
    if (selectedKey_ < 0 || static_cast<size_t>(selectedKey_) >= keyAssignments_.size())
        return 0;
    std::vector<KeyAssignmentEntry> assignments = keyAssignments_;
    KeyAssignment& current = assignments[static_cast<size_t>(selectedKey_)].current;
    const uint16_t keyIndex = current.keyIndex;
    current = entry.current;
    current.keyIndex = keyIndex;
    return StoreKeyAssignments(assignments);
}

int CKestrelUSBDevice::StoreKeyAssignments(const std::vector<KeyAssignmentEntry>& assignments)
{
    keyAssignments_ = assignments;
    profile_->SetKeyList(keyAssignments_);
    SaveProfile();
    RefreshKeyTooltips();
    // The return value is whatever WriteKeyLights(0) reports, after the profile has already been
    // saved.
    return WriteKeyLights(0);
}

void CKestrelUSBDevice::ValidateMacroKeys()
{
    macroNames_ = MacroNames();
    std::vector<KeyAssignmentEntry> assignments = keyAssignments_;
    bool reset = false;
    for (KeyAssignmentEntry& key : assignments)
        if (AssignmentType::IsMacro(key.current.type) && key.current.param1 >= macroNames_.size()) {
            key.current = key.standard;
            reset = true;
        }
    // The profile is saved and the panel redrawn only when some key was reset, but the tooltips
    // are refreshed either way.
    if (reset) {
        keyAssignments_ = assignments;
        profile_->SetKeyList(keyAssignments_);
        SaveProfile();
        ShowSelectedKey();
    }
    RefreshKeyTooltips();
}
