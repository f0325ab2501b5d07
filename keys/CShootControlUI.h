#pragma once

#include "keys/ShootPatternFiles.h"
#include "ui/HorizontalLayout.h"

#include <array>
#include <memory>
#include <string>

namespace ui {
class Control;
class Edit;
class Option;
class TabLayout;
} // namespace ui

// The recoil page of the mouse: picks a gun slot and a bullet, shows and
// stores the bullet's moves and delay in the slot's pattern file, restores a
// slot from its shipped default, imports and exports a slot's file. Controls
// are found once (InitPage); a control the layout lacks is skipped. Writing
// the patterns into the mouse is the caller's next step after a save, a
// reset or an import.
class CShootControlUI : public ui::HorizontalLayout {
public:
    static constexpr int kGunCount = ShootPattern::kGunCount;
    static constexpr int kBulletCount = ShootPattern::kBulletCount;

    enum class ImportResult { Imported, Invalid, Failed };

    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;

    void SetUserFolder(std::string folder) { userFolder_ = std::move(folder); }
    void SetDefaultFolder(std::string folder) { defaultFolder_ = std::move(folder); }
    // Finds the controls and gives every slot without a usable file its
    // shipped default.
    void InitPage();
    bool ControlsFound() const { return controlsFound_; }

    void SelectGun(int index);
    void SelectBullet(int index);
    void SelectPreviousBullet() { SelectBullet(currentBullet_ - 1); }
    void SelectNextBullet() { SelectBullet(currentBullet_ + 1); }
    void ShowBullet();
    // Stores the edits into the current bullet; they then show the values
    // stored (held to their ranges). False when the file was not written.
    bool SaveBullet();
    bool ResetGun();
    ImportResult ImportGun(const std::string& path);
    bool ExportGun(const std::string& path);
    void ShowXDirection();
    void ShowYDirection();

    int CurrentGun() const { return currentGun_; }
    int CurrentBullet() const { return currentBullet_; }

private:
    ShootPatternFiles Files() const { return ShootPatternFiles(userFolder_, defaultFolder_); }
    ui::Control* Named(const std::string& name) const;

    int currentGun_ = 0;
    int currentBullet_ = -1;
    std::string userFolder_;
    std::string defaultFolder_;
    bool controlsFound_ = false;
    std::array<ui::Option*, kGunCount> guns_{};
    std::array<ui::Option*, kBulletCount> bullets_{};
    ui::TabLayout* pictures_ = nullptr;
    ui::Control* bulletNumber_ = nullptr;
    ui::Option* xCheck_ = nullptr;
    ui::Option* yCheck_ = nullptr;
    ui::Edit* xEdit_ = nullptr;
    ui::Edit* yEdit_ = nullptr;
    ui::Edit* delayEdit_ = nullptr;
};
