// The mouse's recoil page: its gun and bullet choices, the bullet's fields,
// save, restore, import and export, and the download of the patterns into
// the mouse that follows every change of a pattern file.
#include "app/CMainWnd.h"

#include "app/dialogs/FileDialogs.h"
#include "base/Trace.h"
#include "keys/CShootControlUI.h"
#include "models/IndexedName.h"
#include "models/mouse/CKestrelMouseDevice.h"
#include "ui/Control.h"
#include "ui/Notification.h"
#include "ui/Option.h"

// Returns false when the current device is not a mouse with a recoil page, or when the
// notification belongs to none of the page's controls, so other handlers can take it.
bool CMainWnd::OnShootNotify(const ui::Notification& notification, const std::string& name)
{
    auto* mouse = dynamic_cast<CKestrelMouseDevice*>(CurrentDevice());
    CShootControlUI* page = mouse ? mouse->ShootPage() : nullptr;
    if (!page)
        return false;
    const std::optional<IndexedName> indexed = IndexedName::Split(name);
    // A name that IndexedName::Split cannot divide gets an empty prefix, so it never matches the
    // gun or bullet options.
    const std::string prefix = indexed ? indexed->prefix : std::string();
    const std::string& type = notification.type;
    // selectchanged comes for options turned off as well. Gun and bullet options act only for the
    // one turned on, while the X and Y check boxes act on either change.
    if (type == "selectchanged") {
        const auto* option = dynamic_cast<const ui::Option*>(notification.sender);
        const bool selected = option && option->IsSelected();
        if (prefix == "shoot_gun_op_") {
            if (selected) {
                page->SelectGun(indexed->number);
                // ShowBullet comes after SelectGun, so the fields show the bullet of the newly
                // chosen gun.
                page->ShowBullet();
            }
        } else if (prefix == "bullet_op_") {
            if (selected)
                page->SelectBullet(indexed->number);
        } else if (name == "bullet_x_check") {
            page->ShowXDirection();
        } else if (name == "bullet_y_check") {
            page->ShowYDirection();
        } else {
            return false;
        }
        return true;
    }
    if (type == "killfocus") {
        // Leaving any of the three fields saves the bullet but downloads nothing; only the save
        // button also sends the patterns.
        if (name != "bullet_x_eidt" && name != "bullet_y_eidt" && name != "bullet_delay_eidt")
            return false;
        page->SaveBullet();
        return true;
    }
    if (type != "click")
        return false;
    if (name == "bullet_selected_prev") {
        page->SelectPreviousBullet();
    } else if (name == "bullet_selected_next") {
        page->SelectNextBullet();
    } else if (name == "shootdate_save_btn") {
        // The patterns are downloaded only when SaveBullet returns true.
        if (page->SaveBullet())
            DownloadShootPatterns(*mouse);
    } else if (name == "shootdate_reset_btn") {
        if (page->ResetGun())
            DownloadShootPatterns(*mouse);
    } else if (name == "shootdate_import_btn") {
        const ui::FileDialogResult chosen = PickOpenFile(GetHandle(), {FileDialogs::ShootFilter()});
        // A cancelled dialog or an empty path counts as handled and changes nothing.
        if (!chosen.accepted || chosen.path.empty())
            return true;
        // Imported downloads the patterns, Invalid tells the user, and any other result is only
        // traced.
        switch (page->ImportGun(chosen.path)) {
        case CShootControlUI::ImportResult::Imported:
            DownloadShootPatterns(*mouse);
            break;
        case CShootControlUI::ImportResult::Invalid:
            InformMessage("shoot_import_invalid_text");
            break;
        default:
            Trace("main window: %s could not be imported", chosen.path.c_str());
            break;
        }
    } else if (name == "shootdate_export_btn") {
        const ui::FileDialogResult chosen = PickSaveFile(GetHandle(), {FileDialogs::ShootFilter()});
        // Exporting leaves the pattern files unchanged, so nothing is downloaded.
        if (chosen.accepted && !chosen.path.empty() && !page->ExportGun(chosen.path))
            Trace("main window: the pattern could not be written to %s", chosen.path.c_str());
    } else {
        return false;
    }
    return true;
}

void CMainWnd::DownloadShootPatterns(CKestrelMouseDevice& mouse)
{
    // The files hold the patterns now; until they reach the mouse, its next
    // connection writes them.
    mouse.SetShootDownloadPending(true);
    // The callback holds the mouse by reference, so the mouse object must still exist when the
    // queued write reports back.
    QueueDeviceWrite(mouse.ShootPatternSteps(), "the recoil patterns", [this, &mouse](int result) {
        const int code = CKestrelMouseDevice::DownloadResult(result);
        // Code 0 clears the pending flag. Any other code leaves it set, so the next connection
        // writes the patterns again.
        mouse.SetShootDownloadPending(code != 0);
        ReportWriteResult(code);
    });
}
