/*
 * Drives the recoil page. InitPage looks up the page's controls by name and prepares every gun
 * slot's files. SelectGun and SelectBullet keep exactly one option selected in each group, and
 * ShowBullet fills the direction checks and edits from the current slot's bullet. SaveBullet,
 * ResetGun and ImportGun change the files through a new ShootPatternFiles built from the two
 * folders, then display the bullet again, so the edits show what the files now hold.
 * currentBullet_ starts at -1, so SaveBullet refuses until a bullet is selected, while ShowBullet
 * reads bullet 0 in that case.
 */
#include "keys/CShootControlUI.h"

#include "ui/Edit.h"
#include "ui/Option.h"
#include "ui/TabLayout.h"

#include <algorithm>

namespace {

// Shown as each check's text: a selected x check reads kLeft, a selected y check reads kUp.
constexpr const char* kLeft = "mouse_move_to_left_text";
constexpr const char* kRight = "mouse_move_to_right_text";
constexpr const char* kUp = "mouse_move_to_up_text";
constexpr const char* kDown = "mouse_move_to_down_text";

void SetNumber(ui::Edit* edit, int value)
{
    if (edit)
        edit->SetText(std::to_string(value));
}

} // namespace

std::string_view CShootControlUI::GetClass() const
{
    return "ShootControlUI";
}

bool CShootControlUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "ShootControl") || ui::HorizontalLayout::IsClass(name);
}

ui::Control* CShootControlUI::Named(const std::string& name) const
{
    // Looks up a descendant by exact name through FindIf.
    return const_cast<CShootControlUI*>(this)->FindIf([&](ui::Control* control) { return control->GetName() == name; });
}

void CShootControlUI::InitPage()
{
    bool all = true;
    // Each found control is cast to its slot's type. A missing control, or one of another type,
    // leaves null in the slot and clears all.
    auto find = [&](auto*& slot, const std::string& name) {
        slot = dynamic_cast<std::remove_reference_t<decltype(*slot)>*>(Named(name));
        all = all && slot;
    };
    for (int i = 0; i < kGunCount; ++i)
        find(guns_[static_cast<size_t>(i)], "shoot_gun_op_" + std::to_string(i));
    for (int i = 0; i < kBulletCount; ++i)
        find(bullets_[static_cast<size_t>(i)], "bullet_op_" + std::to_string(i));
    find(pictures_, "shoot_image_display_switch");
    find(bulletNumber_, "bullet_select_index");
    find(xCheck_, "bullet_x_check");
    find(yCheck_, "bullet_y_check");
    find(xEdit_, "bullet_x_eidt");
    find(yEdit_, "bullet_y_eidt");
    find(delayEdit_, "bullet_delay_eidt");
    // These controls are only checked for presence; none is kept.
    for (const char* name : {"bullet_selected_prev", "bullet_selected_next", "bullet_edit_layout",
                             "shootdate_save_btn", "shootdate_reset_btn", "shootdate_import_btn",
                             "shootdate_export_btn"})
        all = all && Named(name);
    controlsFound_ = all;

    // Slots are prepared even when some controls are missing.
    const ShootPatternFiles files = Files();
    for (int slot = 0; slot < kGunCount; ++slot)
        files.Prepare(slot);
}

void CShootControlUI::SelectGun(int index)
{
    for (ui::Option* gun : guns_)
        if (gun)
            gun->Selected(false, false);
    // An out-of-range index is clamped, so a negative one selects the first gun and one past the
    // end selects the last.
    currentGun_ = std::clamp(index, 0, kGunCount - 1);
    if (ui::Option* gun = guns_[static_cast<size_t>(currentGun_)])
        gun->Selected(true, false);
    if (pictures_)
        pictures_->SelectItem(currentGun_);
}

void CShootControlUI::SelectBullet(int index)
{
    for (ui::Option* bullet : bullets_)
        if (bullet)
            bullet->Selected(false, false);
    // Clamping turns the -1 from SelectPreviousBullet on the first bullet into 0, and one past the
    // last into the last, so stepping stops at the ends. bulletNumber_ shows the index one-based.
    currentBullet_ = std::clamp(index, 0, kBulletCount - 1);
    if (ui::Option* bullet = bullets_[static_cast<size_t>(currentBullet_)])
        bullet->Selected(true, false);
    if (bulletNumber_)
        bulletNumber_->SetText(std::to_string(currentBullet_ + 1));
    ShowBullet();
}

void CShootControlUI::ShowBullet()
{
    // Before any bullet is selected, currentBullet_ is -1 and bullet 0 is shown.
    const ShootPattern::Bullet bullet = Files().LoadBullet(currentGun_, std::max(currentBullet_, 0));
    if (xCheck_) {
        xCheck_->Selected(bullet.left, false);
        xCheck_->SetText(bullet.left ? kLeft : kRight);
    }
    if (yCheck_) {
        yCheck_->Selected(bullet.up, false);
        yCheck_->SetText(bullet.up ? kUp : kDown);
    }
    SetNumber(xEdit_, bullet.x);
    SetNumber(yEdit_, bullet.y);
    SetNumber(delayEdit_, bullet.delay);
}

bool CShootControlUI::SaveBullet()
{
    if (currentBullet_ < 0)
        return false;
    ShootPattern::Bullet bullet;
    bullet.left = xCheck_ && xCheck_->IsSelected();
    bullet.up = yCheck_ && yCheck_->IsSelected();
    // The edit texts go through the parse functions, so out-of-range input is held to the field's
    // range before it is stored.
    bullet.x = xEdit_ ? ShootPattern::ParseDistance(xEdit_->GetText()) : 0;
    bullet.y = yEdit_ ? ShootPattern::ParseDistance(yEdit_->GetText()) : 0;
    bullet.delay = delayEdit_ ? ShootPattern::ParseDelay(delayEdit_->GetText()) : 0;
    const bool saved = Files().SaveBullet(currentGun_, currentBullet_, bullet);
    ShowBullet();
    return saved;
}

bool CShootControlUI::ResetGun()
{
    const bool restored = Files().Restore(currentGun_);
    // Displays the restored values again; if no bullet was selected yet, the clamp selects bullet
    // 0.
    SelectBullet(currentBullet_);
    return restored;
}

CShootControlUI::ImportResult CShootControlUI::ImportGun(const std::string& path)
{
    const ShootPatternFiles::ImportResult result = Files().Import(currentGun_, path);
    SelectBullet(currentBullet_);
    // Any result other than Imported or Invalid maps to Failed.
    switch (result) {
    case ShootPatternFiles::ImportResult::Imported:
        return ImportResult::Imported;
    case ShootPatternFiles::ImportResult::Invalid:
        return ImportResult::Invalid;
    default:
        return ImportResult::Failed;
    }
}

bool CShootControlUI::ExportGun(const std::string& path)
{
    return Files().Export(currentGun_, path);
}

void CShootControlUI::ShowXDirection()
{
    if (xCheck_)
        xCheck_->SetText(xCheck_->IsSelected() ? kLeft : kRight);
}

void CShootControlUI::ShowYDirection()
{
    if (yCheck_)
        yCheck_->SetText(yCheck_->IsSelected() ? kUp : kDown);
}
