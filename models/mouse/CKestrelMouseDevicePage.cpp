// The mouse's page: DPI stages, report rate, the system pointer settings and
// the settings tabs, and the user's changes on them.
#include "models/mouse/CKestrelMouseDevice.h"

#include "base/AppFolders.h"
#include "keys/CShootControlUI.h"
#include "models/KeyMarkControl.h"
#include "models/LedPreviewControl.h"
#include "models/mouse/MouseDpi.h"
#include "profiles/CMouseProfiledata.h"
#include "ui/CheckBox.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/Option.h"
#include "ui/Slider.h"
#include "ui/TabLayout.h"

#include <algorithm>
#include <string>

namespace {

// The thumb of the current stage's slider, and below it the thumb of the other stages.
constexpr const char* kCurrentThumb = "Control/SliderBar1_Thumb.png";
constexpr const char* kOtherThumb = "Control/SliderBar2_Thumb.png";

bool ValidStage(int stage)
{
    // Stage numbers run from 0 to one below the record's stage count; the stage methods ignore any
    // other number or answer 0 or false for it.
    return stage >= 0 && stage < MouseSettingsRecord::kStages;
}

} // namespace

void CKestrelMouseDevice::BindPageControls()
{
    // The previews are cleared before the base binds, so a rebind starts with none.
    controls_.Find(this);
    secondPreview_.clear();
    secondPreviewContainer_ = nullptr;
    CKestrelUSBDevice::BindPageControls();
    if (ui::Control* panel = PageControls().SelectPanel()) {
        // The predicate always answers false, so the whole panel is walked instead of stopping at
        // a match.
        panel->FindIf([this](ui::Control* control) {
            if (!control->IsClass("DeviceKeyButton"))
                return false;
            auto* preview = dynamic_cast<LedPreviewControl*>(control);
            const std::string& name = control->GetName();
            // Only "light_0_" followed by digits counts: "light_0_12" gives slot 12, while
            // "light_0_" alone or "light_0_a" is ignored.
            if (name.starts_with("light_0_") && name.size() > 8 &&
                       std::all_of(name.begin() + 8, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                const size_t slot = static_cast<size_t>(std::stoi(name.substr(8)));
                // Slots of 15 or more are dropped, but their parent can still become the
                // container.
                if (slot < kLeds) {
                    if (secondPreview_.size() <= slot)
                        secondPreview_.resize(slot + 1, nullptr);
                    secondPreview_[slot] = preview;
                }
                // The first matching control's parent is the container repainted with the
                // previews.
                if (!secondPreviewContainer_)
                    secondPreviewContainer_ = control->GetParent();
            }
            return false;
        });
    }
    BindShootPage();
    // Every bind shows the first settings tab.
    ShowSettingsTab(0);
}

void CKestrelMouseDevice::BindShootPage()
{
    // Found by name anywhere on the page; with no such control, or one of another class, the
    // recoil page stays null.
    shootPage_ = dynamic_cast<CShootControlUI*>(
        FindIf([](ui::Control* control) { return control->GetName() == "ShootControlItem"; }));
    if (!shootPage_)
        return;
    // The folders are set before InitPage, then the first gun and bullet are chosen.
    shootPage_->SetUserFolder(UserFolder());
    shootPage_->SetDefaultFolder(DefaultDataFolder());
    shootPage_->InitPage();
    shootPage_->SelectGun(0);
    shootPage_->SelectBullet(0);
}

void CKestrelMouseDevice::SelectKey(int index)
{
    CKestrelUSBDevice::SelectKey(index);
    const std::vector<ui::Control*>& buttons = PageControls().KeyButtons();
    // Every button but the chosen one hides its key-set mark, so an index outside the buttons
    // hides them all.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (auto* mark = dynamic_cast<KeyMarkControl*>(buttons[i]))
            mark->SetKeySetHidden(static_cast<int>(i) != index);
}

// DPI stages.

int CKestrelMouseDevice::DpiFromSteps(int steps) const
{
    return MouseDpi::DpiFromSteps(info_, steps);
}

int CKestrelMouseDevice::StepsFromText(std::string_view text) const
{
    return MouseDpi::StepsFromText(info_, text);
}

void CKestrelMouseDevice::SelectDpiStage(int stage)
{
    if (!ValidStage(stage))
        return;
    // The profile's active stage changes and only the chosen stage's select box stays checked.
    MouseProfile().SetActiveStage(stage);
    for (int i = 0; i < MouseSettingsRecord::kStages; ++i)
        if (ui::CheckBox* select = controls_.stages[static_cast<size_t>(i)].select)
            select->SetCheck(i == stage, false);
}

void CKestrelMouseDevice::SetDpiStages(const std::vector<DpiStageRecord>& stages)
{
    dpiStages_ = stages;
    MouseProfile().SetDpiStages(stages);
}

void CKestrelMouseDevice::SetDpiStageEnabled(int stage, bool enabled)
{
    if (!ValidStage(stage))
        return;
    const MousePageControls::Stage& controls = controls_.stages[static_cast<size_t>(stage)];
    // The stage's row greys out but its check box stays, so it can be ticked again.
    if (auto* row = dynamic_cast<ui::Container*>(controls.layout))
        for (int i = 0; i < row->GetCount(); ++i)
            if (ui::Control* control = row->GetItemAt(i); control != controls.enable)
                control->SetEnabled(enabled);
    if (controls.enable)
        controls.enable->SetCheck(enabled, false);
    if (enabled) {
        // Enabling any stage frees every stage's enable box again.
        for (const MousePageControls::Stage& other : controls_.stages)
            if (other.enable)
                other.enable->SetEnabled(true);
        return;
    }
    // The last enabled stage cannot be switched off.
    ui::CheckBox* last = nullptr;
    int selected = 0;
    for (const MousePageControls::Stage& other : controls_.stages)
        if (other.enable && other.enable->IsChecked()) {
            ++selected;
            last = other.enable;
        }
    // When exactly one stage is left on, its box is disabled; with none checked nothing is locked.
    if (selected == 1)
        last->SetEnabled(false);
}

bool CKestrelMouseDevice::IsDpiStageEnabled(int stage) const
{
    if (!ValidStage(stage))
        return false;
    const ui::CheckBox* enable = controls_.stages[static_cast<size_t>(stage)].enable;
    // A missing control reads as off.
    return enable && enable->IsChecked();
}

bool CKestrelMouseDevice::IsDpiStageSelected(int stage) const
{
    if (!ValidStage(stage))
        return false;
    const ui::CheckBox* select = controls_.stages[static_cast<size_t>(stage)].select;
    // A missing control reads as not selected.
    return select && select->IsChecked();
}

void CKestrelMouseDevice::SetDpiValue(int stage, int steps)
{
    if (!ValidStage(stage))
        return;
    const MousePageControls::Stage& controls = controls_.stages[static_cast<size_t>(stage)];
    // The shown current stage gets the current thumb, a checked select box and a disabled enable
    // box, so it cannot be switched off; the other stages get the reverse.
    const bool current = stage == ShownStage();
    if (controls.slider) {
        controls.slider->SetValue(steps);
        controls.slider->SetThumbImage(current ? kCurrentThumb : kOtherThumb);
    }
    if (controls.enable)
        controls.enable->SetEnabled(!current);
    if (controls.select)
        controls.select->SetCheck(current, false);
    // The edit shows DPI, converted from steps through the device information.
    if (controls.edit)
        controls.edit->SetText(std::to_string(DpiFromSteps(steps)));
}

int CKestrelMouseDevice::GetDpiSliderValue(int stage) const
{
    // 0 for an invalid stage or a missing control, as the edit value and the colour below also
    // answer.
    if (!ValidStage(stage) || !controls_.stages[static_cast<size_t>(stage)].slider)
        return 0;
    return controls_.stages[static_cast<size_t>(stage)].slider->GetValue();
}

int CKestrelMouseDevice::GetDpiEditValue(int stage) const
{
    if (!ValidStage(stage) || !controls_.stages[static_cast<size_t>(stage)].edit)
        return 0;
    return StepsFromText(controls_.stages[static_cast<size_t>(stage)].edit->GetText());
}

uint32_t CKestrelMouseDevice::GetDpiColour(int stage) const
{
    if (!ValidStage(stage) || !controls_.stages[static_cast<size_t>(stage)].colour)
        return 0;
    return controls_.stages[static_cast<size_t>(stage)].colour->GetBkColor();
}

void CKestrelMouseDevice::SetDpiColour(int stage, uint32_t colour)
{
    // The colour's top byte is replaced by an opaque alpha: 0x00123456 and 0x7F123456 both show as
    // 0xFF123456.
    if (ValidStage(stage) && controls_.stages[static_cast<size_t>(stage)].colour)
        controls_.stages[static_cast<size_t>(stage)].colour->SetBkColor(0xFF000000u | (colour & 0xFFFFFFu));
}

void CKestrelMouseDevice::ChooseDpiColourStage(int stage)
{
    // -1, or any stage out of range, deselects every colour option.
    for (int i = 0; i < MouseSettingsRecord::kStages; ++i)
        if (auto* option = dynamic_cast<ui::Option*>(controls_.stages[static_cast<size_t>(i)].colour))
            option->Selected(i == stage, false);
}

// Report rate and system settings.

void CKestrelMouseDevice::SelectReportRate(int index)
{
    // An out-of-range rate falls back to the first option.
    if (index < 0 || index >= kReportRates)
        index = 0;
    for (int i = 0; i < kReportRates; ++i)
        if (ui::Option* option = controls_.reportRates[static_cast<size_t>(i)])
            option->Selected(i == index, false);
}

std::array<uint32_t, 3> CKestrelMouseDevice::GetSystemSettings() const
{
    // Each word packs two 16-bit fields, the first in the high half: pointer speed 10 and
    // double-click 500 give 0x000A01F4.
    return {(uint32_t{system_.pointerSpeed} << 16) | system_.doubleClickTime,
            (uint32_t{system_.scrollByPage} << 16) | system_.pointerPrecision,
            (uint32_t{system_.reportRate} << 16) | system_.wheelLines};
}

void CKestrelMouseDevice::SetSystemSettings(const std::array<uint32_t, 3>& triple)
{
    // Unpacked in the same order and stored in the profile document; each cast keeps one 16-bit
    // half.
    system_.pointerSpeed = static_cast<uint16_t>(triple[0] >> 16);
    system_.doubleClickTime = static_cast<uint16_t>(triple[0]);
    system_.scrollByPage = static_cast<uint16_t>(triple[1] >> 16);
    system_.pointerPrecision = static_cast<uint16_t>(triple[1]);
    system_.reportRate = static_cast<uint16_t>(triple[2] >> 16);
    system_.wheelLines = static_cast<uint16_t>(triple[2]);
    MouseProfile().SetSystemSettings(system_);
}

int CKestrelMouseDevice::GetPointerSpeed() const
{
    // Each getter reads the page's control when it is bound and falls back to the stored record
    // without it.
    return controls_.pointerSpeed ? controls_.pointerSpeed->GetValue() : system_.pointerSpeed;
}

bool CKestrelMouseDevice::GetPointerPrecision() const
{
    return controls_.pointerPrecision ? controls_.pointerPrecision->IsChecked() : system_.pointerPrecision != 0;
}

void CKestrelMouseDevice::SetScroll(bool page, int speed)
{
    if (controls_.scrollPage)
        controls_.scrollPage->SetCheck(page, false);
    if (controls_.scrollSpeed)
        controls_.scrollSpeed->SetValue(speed);
}

bool CKestrelMouseDevice::GetScrollPage() const
{
    return controls_.scrollPage ? controls_.scrollPage->IsChecked() : system_.scrollByPage != 0;
}

int CKestrelMouseDevice::GetScrollSpeed() const
{
    return controls_.scrollSpeed ? controls_.scrollSpeed->GetValue() : system_.wheelLines;
}

int CKestrelMouseDevice::GetDoubleClickValue() const
{
    return controls_.doubleClick ? controls_.doubleClick->GetValue() : system_.doubleClickTime;
}

int CKestrelMouseDevice::GetDoubleClickMaximum() const
{
    // 0 when the double-click slider is missing.
    return controls_.doubleClick ? controls_.doubleClick->GetMaxValue() : 0;
}

void CKestrelMouseDevice::ShowSettingsTab(int index)
{
    if (controls_.settingsTabs) {
        // The index is clamped only when the tab layout exists.
        if (index < 0 || index >= controls_.settingsTabs->GetCount())
            index = 0;
        controls_.settingsTabs->SelectItem(index, false);
    }
    // Option names must end in the index as a number; an index that matches no option leaves them
    // all unselected.
    const std::string name = "mouse_device_seting_option_" + std::to_string(index);
    for (ui::Option* option : controls_.settingsOptions)
        option->Selected(option->GetName() == name, false);
}

// The user's changes.

void CKestrelMouseDevice::ChangeDpiStageEnabled(int stage)
{
    if (!ValidStage(stage))
        return;
    // The check box already holds the user's choice; applying it again greys the row and locks or
    // frees the last stage.
    const bool enabled = IsDpiStageEnabled(stage);
    SetDpiStageEnabled(stage, enabled);
    std::vector<DpiStageRecord> stages = dpiStages_;
    // The stage list grows with default records when it is shorter than the stage.
    if (stages.size() <= static_cast<size_t>(stage))
        stages.resize(static_cast<size_t>(stage) + 1);
    stages[static_cast<size_t>(stage)].enabled = enabled ? 1 : 0;
    SetDpiStages(stages);
}

void CKestrelMouseDevice::ChangeDpiStageSelected(int stage)
{
    if (!ValidStage(stage))
        return;
    SelectDpiStage(stage);
    // The copy's current stage changes only once one was read; with the profile's stage set just
    // above, ShownStage gives the new stage whichever source it uses.
    if (settingsRead_)
        settingsCopy_[12] = static_cast<uint8_t>(stage);
    std::vector<DpiStageRecord> stages = dpiStages_;
    // Each stage is redrawn from its own slider so thumbs and boxes follow the new current stage,
    // and each slider's value is stored for both axes.
    for (int j = 0; j < MouseSettingsRecord::kStages; ++j) {
        const int value = GetDpiSliderValue(j);
        SetDpiValue(j, value);
        if (stages.size() <= static_cast<size_t>(j))
            stages.resize(static_cast<size_t>(j) + 1);
        stages[static_cast<size_t>(j)].dpiX = static_cast<uint16_t>(value);
        stages[static_cast<size_t>(j)].dpiY = static_cast<uint16_t>(value);
    }
    SetDpiStages(stages);
}

void CKestrelMouseDevice::ChangeDpiValue(int stage, int steps)
{
    if (!ValidStage(stage))
        return;
    // Clamped to the device's step count, or to 16 bits when none is known: with 100 steps, 130
    // becomes 100 and -5 becomes 0.
    steps = std::clamp(steps, 0, info_.DpiSteps() > 0 ? info_.DpiSteps() : 0xFFFF);
    std::vector<DpiStageRecord> stages = dpiStages_;
    if (stages.size() <= static_cast<size_t>(stage))
        stages.resize(static_cast<size_t>(stage) + 1);
    // Both axes take the same value.
    stages[static_cast<size_t>(stage)].dpiX = static_cast<uint16_t>(steps);
    stages[static_cast<size_t>(stage)].dpiY = static_cast<uint16_t>(steps);
    SetDpiStages(stages);
    SetDpiValue(stage, steps);
}

void CKestrelMouseDevice::ChangeDpiColour(int stage, uint32_t colour)
{
    if (!ValidStage(stage))
        return;
    std::vector<DpiStageRecord> stages = dpiStages_;
    if (stages.size() <= static_cast<size_t>(stage))
        stages.resize(static_cast<size_t>(stage) + 1);
    DpiStageRecord& record = stages[static_cast<size_t>(stage)];
    // 0xRRGGBB splits into its three bytes; the top byte is dropped.
    record.red = static_cast<uint8_t>(colour >> 16);
    record.green = static_cast<uint8_t>(colour >> 8);
    record.blue = static_cast<uint8_t>(colour);
    SetDpiStages(stages);
    SetDpiColour(stage, colour);
}

void CKestrelMouseDevice::ChangeReportRate(int index)
{
    SelectReportRate(index);
    std::array<uint32_t, 3> triple = GetSystemSettings();
    // The record takes the same fallback as the page, so index 7 stores 0. With index 3,
    // 0x00010003 becomes 0x00030003 and the wheel lines in the low half are kept.
    const int shown = index >= 0 && index < kReportRates ? index : 0;
    triple[2] = (static_cast<uint32_t>(shown) << 16) | (triple[2] & 0xFFFF);
    SetSystemSettings(triple);
}

void CKestrelMouseDevice::ChangeSystemSettings()
{
    // Starts from the current record so the report rate is kept; every other field is read from
    // the page.
    MouseSystemRecord record = system_;
    record.pointerSpeed = static_cast<uint16_t>(GetPointerSpeed());
    record.pointerPrecision = GetPointerPrecision() ? 1 : 0;
    record.scrollByPage = GetScrollPage() ? 1 : 0;
    record.wheelLines = static_cast<uint16_t>(GetScrollSpeed());
    record.doubleClickTime = static_cast<uint16_t>(GetDoubleClickValue());
    system_ = record;
    MouseProfile().SetSystemSettings(system_);
}
