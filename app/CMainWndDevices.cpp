/*
 * Keeps the window's devices: the first interface of a product builds its page set (power widget,
 * selector entry and device page), and its object goes into a per-kind vector. Cable and receiver
 * rows of one product resolve through ProductOf to the same object, so a second route switches the
 * object's route instead of opening it again. Interface arrivals and removals, and receiver online
 * reports, end in ShowEntry or EntryOffline. ShowEntry then recomputes the selection, the page and
 * power tabs, the names, the sync marks and the arrows. selectedEntry_ indexes selectorEntries_
 * and is shared by all of these.
 */
#include "app/CMainWnd.h"

#include "app/CDeviceOptionUI.h"
#include "app/CMpDevicePowerUI.h"
#include "base/Trace.h"
#include "lighting/CLightControlUI.h"
#include "models/CKestrelUSBDevice.h"
#include "device/driver/DeviceChannels.h"
#include "device/catalogue/DeviceKinds.h"
#include "device/driver/EntryTimerPlan.h"
#include "ui/Combo.h"
#include "ui/LayoutBuilder.h"
#include "ui/ResourceManager.h"
#include "ui/TabLayout.h"

#include <cstdio>
#include <filesystem>

namespace {

// Wait before the entry's connect timer fires once a command interface has opened: 500 ms.
constexpr uint32_t kConnectDelayMs = 500;

// Only the cable mouse and keyboard kinds; receiver kinds are false, so the route switching in
// OnDeviceArrived and OnDeviceRemoved runs only when the cable interface itself comes or goes.
bool IsCableKind(int kind)
{
    return kind == kKindMouse || kind == kKindKeyboard;
}

// The kinds whose device pages the program has: a page set of one of them
// that cannot be built is a broken installation.
bool HasDevicePages(int kind)
{
    return kind == kKindMouse || kind == kKindKeyboard || kind == kKindMousePad || kind == kKindHeadset;
}

} // namespace

// Both routes of a mouse or keyboard share one vector, because one object stands for the product
// either way; nullptr for any other kind, which the arrival and removal handlers take as an
// interface to ignore.
std::vector<CKestrelUSBDevice*>* CMainWnd::VectorOfKind(int kind)
{
    switch (kind) {
    case kKindMouse:
    case kKindMouseReceiver:
        return &mice_;
    case kKindKeyboard:
    case kKindKeyboardReceiver:
        return &keyboards_;
    case kKindMousePad:
        return &mousePads_;
    case kKindHeadset:
        return &headsets_;
    default:
        return nullptr;
    }
}

// The order (mice, mouse pads, keyboards, then headsets in AllDevices) decides which device is
// found first by AllDevices users, such as the numbering of same-kind devices in their ids.
std::vector<CKestrelUSBDevice*> CMainWnd::AllLitDevices() const
{
    std::vector<CKestrelUSBDevice*> devices(mice_);
    devices.insert(devices.end(), mousePads_.begin(), mousePads_.end());
    devices.insert(devices.end(), keyboards_.begin(), keyboards_.end());
    return devices;
}

std::vector<CKestrelUSBDevice*> CMainWnd::AllDevices() const
{
    std::vector<CKestrelUSBDevice*> devices = AllLitDevices();
    devices.insert(devices.end(), headsets_.begin(), headsets_.end());
    return devices;
}

// A negative KindRow means none is set; it is checked before the cast so it cannot wrap to a large
// unsigned value that matches.
CKestrelUSBDevice* CMainWnd::DeviceOfKindRow(ui::WParam kindRow) const
{
    for (CKestrelUSBDevice* device : AllDevices())
        if (device->KindRow() >= 0 && static_cast<ui::WParam>(device->KindRow()) == kindRow)
            return device;
    return nullptr;
}

void CMainWnd::CreateFirstPageSets()
{
    // The mouse and keyboard rows of the device kind table, from their
    // command interfaces on the cable.
    for (size_t kindRow = 0; kindRow < 2; ++kindRow) {
        // The first two rows of kDeviceKinds are taken as the mouse and keyboard; each is built
        // from its command interface row, with the variant the kind row gives.
        const DeviceKindRow& kindInfo = kDeviceKinds[kindRow];
        const int entry = FindEntryRow(kindInfo.vendorId, kindInfo.productId, kindInfo.kind, kRoleCommand);
        if (entry < 0 || !CreatePageSet(static_cast<size_t>(entry), kindInfo.variant))
            Trace("main window: no page set for device kind row %zu", kindRow);
    }
}

bool CMainWnd::CreatePageSet(size_t entryIndex, int variant)
{
    const DeviceIdentity& row = (*entries_)[entryIndex];
    // A receiver's row stands for the product on its cable.
    const int kind = row.kind == kKindMouseReceiver      ? int{kKindMouse}
                     : row.kind == kKindKeyboardReceiver ? int{kKindKeyboard}
                                                         : int{row.kind};
    // For a receiver row with a partner this is the cable row, so both routes look up the same
    // kind row below.
    const DeviceIdentity& product = ProductOf(row);
    const int kindRow = FindKindRow(product.vendorId, product.productId, static_cast<uint16_t>(kind),
                                    static_cast<uint16_t>(variant));
    auto* powerSwitch = dynamic_cast<ui::TabLayout*>(manager_.FindControl("device_power_switch"));
    auto* pageSwitch = dynamic_cast<ui::TabLayout*>(manager_.FindControl("device_switch"));
    auto* selector = dynamic_cast<ui::Container*>(manager_.FindControl("device_select_layout"));
    // Nothing has been built yet, so returning false here leaves no half-made page set and a later
    // arrival can try again.
    if (kindRow < 0 || !powerSwitch || !pageSwitch || !selector)
        return false;
    const DeviceKindRow& kindInfo = kDeviceKinds[static_cast<size_t>(kindRow)];
    const DevicePageRow& pageInfo = kDevicePages[static_cast<size_t>(kindRow)];
    // A device whose page the skin does not have yet gets no selector entry;
    // each interface of it arrives again on every plug, so say it once.
    if (!std::filesystem::is_regular_file(ui::ResourceManager::Instance().ResolvePath(pageInfo.pageLayout))) {
        // insert's second is true only the first time, so each pageless kind row is traced once
        // however often it is plugged.
        if (pagelessKinds_.insert(kindRow).second)
            Trace("main window: %s has no page yet; it is not shown", kindInfo.folderName);
        return false;
    }

    ui::LayoutBuilder builder;
    const char* const powerLayout = "XML\\CustomControlXML\\MpDevicePower.xml";
    // The unique_ptrs own the three controls until each is added to its container; on the failure
    // return below all three are freed together.
    std::unique_ptr<ui::Control> powerBuilt(builder.Build(powerLayout, &manager_, this));
    std::unique_ptr<ui::Control> entryBuilt(builder.Build(kindInfo.selectorLayout, &manager_, this));
    std::unique_ptr<ui::Control> pageBuilt(builder.Build(pageInfo.pageLayout, &manager_, this));
    auto* power = dynamic_cast<CMpDevicePowerUI*>(powerBuilt.get());
    auto* entry = dynamic_cast<CDeviceOptionUI*>(entryBuilt.get());
    auto* page = dynamic_cast<CKestrelUSBDevice*>(pageBuilt.get());
    if (!power || !entry || !page) {
        Trace("main window: the page set of %s cannot be built", kindInfo.folderName);
        // The device cannot be shown at all: a broken installation, which the
        // user should hear of once, not only on the trace channel.
        if (HasDevicePages(kind) && brokenPageSets_.insert(kindRow).second)
            std::fprintf(stderr, "veltrane: the pages of %s cannot be shown; %s is missing or broken\n",
                         kindInfo.folderName,
                         !page ? pageInfo.pageLayout : !entry ? kindInfo.selectorLayout : powerLayout);
        return false;
    }

    // release() follows Add so the tab layout becomes the owner; the raw pointers from the
    // dynamic_casts stay valid afterwards.
    powerSwitch->Add(powerBuilt.release());
    power->SetKind(kind, variant);
    powerWidgets_.push_back(power);

    page->SetPageLayout(pageInfo.pageLayout);
    page->SetMainWindow(GetHandle());
    page->SetKeyButtonCount(pageInfo.keyButtonCount);
    page->SetLedCount(pageInfo.ledCount);
    page->SetKindRow(kindRow);
    page->SetPageFlag(pageInfo.pageFlag);
    page->SetProfileName({});
    page->SetFolderName(kindInfo.folderName);
    page->SetPowerWidget(power);
    page->SetIdentity(product);
    page->SetLightPresetIndex(kindInfo.lightPresetIndex);
    page->SetLightConfigName(pageInfo.lightConfigName);
    page->BindPageControls();
    if (CLightControlUI* light = page->LightPage())
        light->SetScreenSize(screenWidth_, screenHeight_);
    // A new device follows the window's switches as the others do.
    page->SetHostLighting(lightControl_);
    page->SetWindowActive(windowActive_);
    pageSwitch->Add(pageBuilt.release());
    // The page joins its kind's vector before PublishSyncDevices, so the published set already
    // includes it.
    VectorOfKind(kind)->push_back(page);
    PublishSyncDevices();

    selector->Add(entryBuilt.release());
    // The entry starts hidden; ShowEntry shows it when the device arrives or, through a receiver,
    // when it reports online.
    entry->SetSynchronised(false);
    // The tab index is read after the page was added to the page switch, so the entry selects this
    // page.
    entry->BindPage(kindInfo.headerControl, "device_switch", pageSwitch->GetItemIndex(page));
    entry->SetPowerTab(kindInfo.powerControl, powerSwitch->GetItemIndex(power));
    entry->SetImages(kind, variant);
    entry->SetVisible(false);
    entry->SetDeviceName(kindInfo.folderName);
    entry->SetDevice(page);
    entry->SetPowerWidget(power);
    // Page and entry point at each other; the arrival, removal and online handlers reach the entry
    // through the device.
    page->SetSelectorEntry(entry);
    selectorEntries_.push_back(entry);
    return true;
}

// A receiver row with a partner in range resolves to that partner row; any other row is its own
// product. Example: a receiver row with partner 3 gives entries_[3].
const DeviceIdentity& CMainWnd::ProductOf(const DeviceIdentity& row) const
{
    const bool receiver = DeviceChannels::IsReceiverKind(row.kind);
    return receiver && row.hasPartner && row.partner < entries_->size() ? (*entries_)[row.partner] : row;
}

CKestrelUSBDevice* CMainWnd::DeviceForEntry(const DeviceIdentity& row) const
{
    // A device object is built for the product on its cable and takes the
    // identity of the route it is reached by: both sides are compared as
    // the product on its cable.
    const DeviceIdentity& product = ProductOf(row);
    for (const auto* list : {&mice_, &keyboards_, &mousePads_, &headsets_})
        for (CKestrelUSBDevice* device : *list) {
            const DeviceIdentity& identity = ProductOf(device->Identity());
            // Objects of other products are skipped; a notification row then takes the first
            // object of the product, while a command row needs the full identity to be equal.
            if (identity.vendorId != product.vendorId || identity.productId != product.productId)
                continue;
            // The notification interface belongs to the product's object.
            if (row.role == kRoleNotification || identity == product)
                return device;
        }
    return nullptr;
}

// -1 when no entry belongs to the device; ShowEntry and EntryOffline return at once on -1.
int CMainWnd::EntryIndexOf(const CKestrelUSBDevice* device) const
{
    for (size_t i = 0; i < selectorEntries_.size(); ++i)
        if (selectorEntries_[i]->Device() == device)
            return static_cast<int>(i);
    return -1;
}

// First visible index and how many are visible; {-1, 0} when none is shown.
std::pair<int, int> CMainWnd::CountPresent() const
{
    int first = -1;
    int count = 0;
    for (size_t i = 0; i < selectorEntries_.size(); ++i)
        if (selectorEntries_[i]->IsOwnVisible()) {
            if (first < 0)
                first = static_cast<int>(i);
            ++count;
        }
    return {first, count};
}

// A selected entry that is hidden yields nullptr, so callers see no current device while it is
// away.
CKestrelUSBDevice* CMainWnd::CurrentDevice() const
{
    if (selectedEntry_ < 0 || static_cast<size_t>(selectedEntry_) >= selectorEntries_.size())
        return nullptr;
    const CDeviceOptionUI* entry = selectorEntries_[static_cast<size_t>(selectedEntry_)];
    return entry->IsOwnVisible() ? entry->Device() : nullptr;
}

void CMainWnd::OnDeviceArrived(size_t entryIndex)
{
    if (!entries_ || entryIndex >= entries_->size())
        return;
    const DeviceIdentity& row = (*entries_)[entryIndex];
    Trace("main window: interface %zu arrived (kind %u, role %u)", entryIndex, row.kind, row.role);
    if (VectorOfKind(row.kind)) {
        CKestrelUSBDevice* device = DeviceForEntry(row);
        // The page set stands for the product's command interface, whichever
        // of its interfaces arrives first.
        const int commandRow = row.role == kRoleNotification
                                   ? FindEntryRow(row.vendorId, row.productId, row.kind, kRoleCommand)
                                   : static_cast<int>(entryIndex);
        // The page set is built on the product's first interface, even when the notification
        // interface comes first, by building from the command row found for it, with variant 0.
        if (!device && commandRow >= 0 && CreatePageSet(static_cast<size_t>(commandRow), 0))
            device = DeviceForEntry(row);
        if (device && row.role == kRoleNotification) {
            device->OpenNotificationInterface(row);
        } else if (device) {
            const DeviceIdentity* partner =
                row.hasPartner && row.partner < entries_->size() ? &(*entries_)[row.partner] : nullptr;
            CDeviceOptionUI* entry = static_cast<CDeviceOptionUI*>(device->SelectorEntry());
            // The partner is connected, has a path and points back at this row, so the product is
            // already reachable by its other route. A receiver arriving while the cable is present
            // changes nothing, since IsCableKind is false for it.
            if (partner && partner->connected && !partner->devicePath.empty() && partner->partner == entryIndex) {
                // The product is already here through its other route.
                if (IsCableKind(row.kind) && entry) {
                    const EntryTimerPlan plan = device->SwitchRoute(row);
                    // The entry is shown only when the plan says the device is online, and it is
                    // selected when no other entry is shown.
                    if (plan.online == true)
                        ShowEntry(EntryIndexOf(device), true, CountPresent().second == 0);
                    for (const EntryTimerPlan::Start& start : plan.timers)
                        manager_.SetTimer(entry, start.id, start.delayMs);
                }
            } else {
                // A failed open is only traced: the entry is still shown and the connect timer
                // still set.
                if (!device->Driver().IsCommandOpen() && !device->OpenCommandInterface(row))
                    Trace("main window: interface %zu cannot be opened", entryIndex);
                // The headset tells of its events on the same interface.
                if (row.kind == kKindHeadset)
                    device->OpenNotificationInterface(row);
                const int index = EntryIndexOf(device);
                // Through the receiver the entry waits until the device answers.
                if (row.kind != kKindMouseReceiver && index >= 0)
                    ShowEntry(index, true, CountPresent().second == 0);
                if (entry)
                    manager_.SetTimer(entry, EntryTimer::kConnect, kConnectDelayMs);
            }
        }
    }
    // Runs for every arrival, even of a kind that has no pages.
    ShowAndRaise();
}

void CMainWnd::OnDeviceRemoved(size_t entryIndex)
{
    if (!entries_ || entryIndex >= entries_->size())
        return;
    const DeviceIdentity& row = (*entries_)[entryIndex];
    Trace("main window: interface %zu removed", entryIndex);
    CKestrelUSBDevice* device = VectorOfKind(row.kind) ? DeviceForEntry(row) : nullptr;
    if (!device)
        return;
    // A notification interface only closes; the entry stays as it is.
    if (row.role == kRoleNotification) {
        device->CloseNotificationInterface(row.kind);
        return;
    }
    const DeviceIdentity* partner =
        row.hasPartner && row.partner < entries_->size() ? &(*entries_)[row.partner] : nullptr;
    // The partner route is still connected, so the object stays. Only a cable removal switches it
    // to the receiver; a receiver removed while the cable is present does nothing here.
    if (partner && partner->connected && !partner->devicePath.empty()) {
        // Unplugging the cable leaves the product on its receiver.
        if (IsCableKind(row.kind))
            if (auto* entry = static_cast<CDeviceOptionUI*>(device->SelectorEntry())) {
                const EntryTimerPlan plan = device->SwitchRoute(*partner);
                for (const EntryTimerPlan::Start& start : plan.timers)
                    manager_.SetTimer(entry, start.id, start.delayMs);
            }
        return;
    }
    // The headset's notifications were opened on this same interface, so they close with it.
    if (row.kind == kKindHeadset)
        device->CloseNotificationInterface(row.kind);
    device->CloseCommandInterface();
    EntryOffline(EntryIndexOf(device));
}

// The loop does not break, so the last entry with this kind row wins. A zero online value takes
// the entry offline; otherwise a hidden entry is shown, and selected when none is shown.
void CMainWnd::OnWirelessOnline(ui::WParam kindRow, ui::LParam online)
{
    int index = -1;
    for (size_t i = 0; i < selectorEntries_.size(); ++i)
        if (selectorEntries_[i]->Device() && selectorEntries_[i]->Device()->KindRow() == static_cast<int>(kindRow))
            index = static_cast<int>(i);
    if (index < 0)
        return;
    if (online == 0)
        EntryOffline(index);
    else if (!selectorEntries_[static_cast<size_t>(index)]->IsOwnVisible())
        ShowEntry(index, true, CountPresent().second == 0);
}

void CMainWnd::ShowEntry(int index, bool visible, bool select)
{
    if (index < 0 || static_cast<size_t>(index) >= selectorEntries_.size())
        return;
    CDeviceOptionUI* entry = selectorEntries_[static_cast<size_t>(index)];
    entry->SetVisible(visible);
    auto* pageSwitch = dynamic_cast<ui::TabLayout*>(manager_.FindControl("device_switch"));
    auto* powerSwitch = dynamic_cast<ui::TabLayout*>(manager_.FindControl("device_power_switch"));
    if (select) {
        if (pageSwitch && entry->PageIndex() >= 0)
            pageSwitch->SelectItem(entry->PageIndex(), false);
        ShowPowerWidgetOf(*entry);
        entry->Select();
        selectedEntry_ = index;
    }
    // Counted after the visibility change, so hiding the last entry gives 0 here.
    const int present = CountPresent().second;
    UpdateNoDeviceLink();
    // With nothing shown, both switches fall back to item 0.
    if (present == 0) {
        if (pageSwitch)
            pageSwitch->SelectItem(0, false);
        if (powerSwitch)
            powerSwitch->SelectItem(0, false);
    }
    // Names are shown only while fewer than two entries are visible.
    for (CDeviceOptionUI* each : selectorEntries_)
        each->ShowName(present < 2);
    // Fewer than two devices shown take every device out of synchronised
    // lighting, and the marks follow.
    UpdateSameModeAvailable();
    UpdateSyncMarks();
    UpdateSelectorButtons();
}

void CMainWnd::ShowPowerWidgetOf(CDeviceOptionUI& entry)
{
    auto* powerSwitch = dynamic_cast<ui::TabLayout*>(manager_.FindControl("device_power_switch"));
    if (!powerSwitch)
        return;
    const int power = entry.PowerIndex();
    // An entry whose power index is outside the switch hides the whole power switch.
    const bool exists = power >= 0 && power < powerSwitch->GetCount();
    powerSwitch->SetVisible(exists);
    if (exists)
        powerSwitch->SelectItem(power, false);
}

void CMainWnd::UpdateSelectorButtons()
{
    // The arrows are there while there is more than one device to go to,
    // each usable while a device lies in its direction.
    int before = 0;
    int after = 0;
    for (size_t i = 0; i < selectorEntries_.size(); ++i)
        if (selectorEntries_[i]->IsOwnVisible() && static_cast<int>(i) != selectedEntry_)
            ++(static_cast<int>(i) < selectedEntry_ ? before : after);
    // Example: visible entries 0, 2 and 3 with entry 2 selected give before 1 and after 1, so both
    // arrows are shown and usable.
    const bool shown = before + after > 0;
    if (ui::Control* prev = manager_.FindControl("device_select_prev")) {
        prev->SetVisible(shown);
        prev->SetEnabled(before > 0);
    }
    if (ui::Control* next = manager_.FindControl("device_select_next")) {
        next->SetVisible(shown);
        next->SetEnabled(after > 0);
    }
}

void CMainWnd::EntryOffline(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= selectorEntries_.size())
        return;
    CDeviceOptionUI* entry = selectorEntries_[static_cast<size_t>(index)];
    int other = -1;
    // Only the visible selected entry closes child windows and ends a recording before it goes;
    // the first other visible entry is chosen to take its place.
    if (entry->IsOwnVisible() && entry->IsSelected()) {
        CloseChildWindows();
        EndRecording();
        for (size_t i = 0; i < selectorEntries_.size() && other < 0; ++i)
            if (static_cast<int>(i) != index && selectorEntries_[i]->IsOwnVisible())
                other = static_cast<int>(i);
    }
    // A device that comes back shows its power once it has read it again.
    if (CMpDevicePowerUI* power = entry->PowerWidget())
        power->ShowPowerLayout(false);
    ShowEntry(index, false, false);
    // The entry is hidden first, so the replacement is shown and selected with the counts already
    // without it.
    if (other >= 0)
        ShowEntry(other, true, true);
}

void CMainWnd::OnEntrySelected(CDeviceOptionUI* entry)
{
    if (!entry || !entry->IsSelected())
        return;
    // selectedEntry_ becomes the entry's index; an entry not in the list leaves it unchanged.
    for (size_t i = 0; i < selectorEntries_.size(); ++i)
        if (selectorEntries_[i] == entry)
            selectedEntry_ = static_cast<int>(i);
    ShowPowerWidgetOf(*entry);
    UpdateSelectorButtons();
}

void CMainWnd::SelectNeighbour(int direction)
{
    const int count = static_cast<int>(selectorEntries_.size());
    // Walks from the selected entry by direction to the nearest visible entry, with no
    // wrap-around; at either end nothing changes.
    for (int i = selectedEntry_ + direction; i >= 0 && i < count; i += direction)
        if (selectorEntries_[static_cast<size_t>(i)]->IsOwnVisible()) {
            ShowEntry(i, true, true);
            return;
        }
}
