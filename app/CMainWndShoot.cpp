// The recoil page of the current mouse: gun and bullet choices, the bullet
// editor, and save, restore, import and export of a gun's pattern file. A
// pattern that changed on disk goes to the mouse as queued download steps.
#include "app/CMainWnd.h"

#include "app/dialogs/FileDialogs.h"
#include "base/Trace.h"
#include "keys/CShootControlUI.h"
#include "models/IndexedName.h"
#include "models/mouse/CKestrelMouseDevice.h"
#include "ui/Option.h"

#include <optional>

CShootControlUI* CMainWnd::ShootPageOf(CKestrelUSBDevice* device)
{
    // Only a mouse has recoil patterns; its page set may hold the page.
    if (!dynamic_cast<CKestrelMouseDevice*>(device))
        return nullptr;
    return dynamic_cast<CShootControlUI*>(manager_.FindSubControlByClass(device, "ShootControl"));
}

bool CMainWnd::OnShootNotify(const ui::Notification& notification, const std::string& name)
{
    const std::string& type = notification.type;
    const std::optional<IndexedName> indexed = IndexedName::Split(name);
    const std::string prefix = indexed ? indexed->prefix : std::string();
    const bool ours =
        (type == "click" && (name == "shootdate_save_btn" || name == "shootdate_reset_btn" ||
                             name == "shootdate_import_btn" || name == "shootdate_export_btn" ||
                             name == "bullet_selected_prev" || name == "bullet_selected_next")) ||
        (type == "selectchanged" && (prefix == "shoot_gun_op_" || prefix == "bullet_op_" || name == "bullet_x_check" ||
                                     name == "bullet_y_check")) ||
        (type == "killfocus" && (name == "bullet_x_eidt" || name == "bullet_y_eidt" || name == "bullet_delay_eidt"));
    if (!ours)
        return false;
    CKestrelUSBDevice* device = CurrentDevice();
    CShootControlUI* page = ShootPageOf(device);
    // Another kind of device, or a mouse without the page: nothing happens.
    if (!page)
        return true;
    const auto* option = dynamic_cast<const ui::Option*>(notification.sender);
    const bool chosen = option && option->IsSelected();
    if (prefix == "shoot_gun_op_") {
        if (chosen) {
            page->SelectGun(indexed->number);
            page->ShowBullet();
        }
    } else if (prefix == "bullet_op_") {
        if (chosen)
            page->SelectBullet(indexed->number);
    } else if (name == "bullet_x_check") {
        page->ShowXDirection();
    } else if (name == "bullet_y_check") {
        page->ShowYDirection();
    } else if (name == "bullet_selected_prev") {
        page->SelectPreviousBullet();
    } else if (name == "bullet_selected_next") {
        page->SelectNextBullet();
    } else if (type == "killfocus") {
        if (!page->SaveBullet())
            Trace("main window: the recoil pattern could not be stored");
    } else if (name == "shootdate_save_btn") {
        if (page->SaveBullet())
            DownloadShootPatterns(*device);
    } else if (name == "shootdate_reset_btn") {
        if (page->ResetGun())
            DownloadShootPatterns(*device);
    } else if (name == "shootdate_import_btn") {
        const ui::FileDialogResult chosenFile = PickOpenFile(GetHandle(), {FileDialogs::ShootFilter()});
        if (chosenFile.accepted && !chosenFile.path.empty() &&
            page->ImportGun(chosenFile.path) == CShootControlUI::ImportResult::Imported)
            DownloadShootPatterns(*device);
    } else if (name == "shootdate_export_btn") {
        const ui::FileDialogResult chosenFile = PickSaveFile(GetHandle(), {FileDialogs::ShootFilter()});
        if (chosenFile.accepted && !chosenFile.path.empty() && !page->ExportGun(chosenFile.path))
            Trace("main window: the recoil pattern could not be written to %s", chosenFile.path.c_str());
    }
    return true;
}

void CMainWnd::DownloadShootPatterns(CKestrelUSBDevice& device)
{
    auto* mouse = dynamic_cast<CKestrelMouseDevice*>(&device);
    if (!mouse)
        return;
    writes_.Add(mouse->ShootPatternSteps(), "the mouse's recoil patterns");
    SetTimer(kTimerDeviceWrite, 0);
}
