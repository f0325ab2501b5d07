// The keyboard's settings on its page.
#include "models/keyboard/CKestrelKeyboardDevice.h"

#include "base/JsonFile.h"
#include "base/JsonRead.h"
#include "profiles/CKeyboardProfiledata.h"
#include "ui/Option.h"
#include "ui/ResourceManager.h"
#include "ui/Slider.h"

#include <algorithm>

namespace {

// An index outside 0 to count - 1 falls back to the first option: with 4 options, both 7 and -1
// give 0.
int OptionIndex(int index, int count)
{
    return index >= 0 && index < count ? index : 0;
}

// Selects the option at `index` and clears the others. Null controls are skipped, and an index
// past the end leaves all of them cleared.
template <size_t N>
void SelectOne(const std::array<ui::Option*, N>& options, int index)
{
    for (size_t i = 0; i < N; ++i)
        if (options[i])
            options[i]->Selected(static_cast<int>(i) == index, false);
}

// Returns the first selected option's index, or 0 when none is selected, which reads the same as
// the first option.
template <size_t N>
int SelectedOne(const std::array<ui::Option*, N>& options)
{
    for (size_t i = 0; i < N; ++i)
        if (options[i] && options[i]->IsSelected())
            return static_cast<int>(i);
    return 0;
}

void SetFlag(ui::Option* option, bool on)
{
    if (option)
        option->Selected(on, false);
}

bool Flag(const ui::Option* option)
{
    return option && option->IsSelected();
}

} // namespace

// This keyboard's own controls are found before the base binds its controls, and the page is
// greyed or enabled right after.
void CKestrelKeyboardDevice::BindPageControls()
{
    controls_.Find(this);
    CKestrelUSBDevice::BindPageControls();
    ShowConnected();
}

void CKestrelKeyboardDevice::ShowConnected()
{
    // Until the keyboard has told what it is (its information read) its
    // keys have no place on it: the page is greyed, and a script waits for
    // it to be enabled. A key table that could not be read yet is read
    // again before the first write.
    if (controls_.sections)
        controls_.sections->SetEnabled(KeyCount() > 0);
}

// Loads the profile's system record into the page. The repeat field gets its hint again only when
// it is not focused and already shows the hint or is empty, so text the user typed is kept.
void CKestrelKeyboardDevice::ShowSettings()
{
    CKestrelUSBDevice::ShowSettings();
    const KeyboardSystemRecord system = KeyboardProfile().GetSystemSettings();
    SelectPollingRate(system.pollingRate);
    SetRepeatRate(system.repeatRate);
    SelectRepeatDelay(system.repeatDelay);
    SetWinLock(system.winLockFlag != 0);
    SetWFlag(system.wFlag != 0);
    SetKey6Flag(system.sixKeyFlag != 0);
    if (controls_.repeatInput && !controls_.repeatInput->IsFocused() &&
        (repeatHintShown_ || controls_.repeatInput->GetText().empty()))
        ShowRepeatInputHint();
}

// The texts the page set itself, again in the new language.
void CKestrelKeyboardDevice::ReloadTexts()
{
    RefreshKeyTooltips();
    // Selecting the current delay again rebuilds its translated time label.
    SelectRepeatDelay(GetRepeatDelay());
    if (repeatHintShown_)
        ShowRepeatInputHint();
    CKestrelUSBDevice::ReloadTexts();
}

void CKestrelKeyboardDevice::SelectPollingRate(int index)
{
    SelectOne(controls_.pollingRates, OptionIndex(index, KeyboardPageControls::kPollingRates));
}

int CKestrelKeyboardDevice::GetPollingRate() const
{
    return SelectedOne(controls_.pollingRates);
}

void CKestrelKeyboardDevice::SetWinLock(bool on)
{
    SetFlag(controls_.winLock, on);
}

bool CKestrelKeyboardDevice::GetWinLock() const
{
    return Flag(controls_.winLock);
}

void CKestrelKeyboardDevice::SetWFlag(bool on)
{
    SetFlag(controls_.wFlag, on);
}

bool CKestrelKeyboardDevice::GetWFlag() const
{
    return Flag(controls_.wFlag);
}

void CKestrelKeyboardDevice::SetKey6Flag(bool on)
{
    SetFlag(controls_.key6Flag, on);
}

bool CKestrelKeyboardDevice::GetKey6Flag() const
{
    return Flag(controls_.key6Flag);
}

void CKestrelKeyboardDevice::SetRepeatRate(int value)
{
    if (controls_.repeatRate)
        controls_.repeatRate->SetValue(value);
}

int CKestrelKeyboardDevice::GetRepeatRate() const
{
    return controls_.repeatRate ? controls_.repeatRate->GetValue() : 0;
}

void CKestrelKeyboardDevice::SelectRepeatDelay(int index)
{
    // The shown delay is (index + 1) * 250 ms: index 0 reads 250ms and index 3 reads 1000ms.
    const int shown = OptionIndex(index, KeyboardPageControls::kRepeatDelays);
    SelectOne(controls_.repeatDelays, shown);
    if (controls_.repeatDelayTime)
        controls_.repeatDelayTime->SetText(ui::ResourceManager::Instance().Translate("Repeat_Delay_Time") +
                                           std::to_string((shown + 1) * 250) + "ms");
}

int CKestrelKeyboardDevice::GetRepeatDelay() const
{
    return SelectedOne(controls_.repeatDelays);
}

void CKestrelKeyboardDevice::ClearRepeatInput()
{
    if (!controls_.repeatInput)
        return;
    controls_.repeatInput->SetText("");
    repeatHintShown_ = false;
}

void CKestrelKeyboardDevice::ShowRepeatInputHint()
{
    if (!controls_.repeatInput)
        return;
    controls_.repeatInput->SetText(ui::ResourceManager::Instance().Translate("Repeat_input_text"));
    repeatHintShown_ = true;
}

// Gaining focus clears the hint so typing does not add to it; leaving the field empty puts the
// hint back.
void CKestrelKeyboardDevice::RepeatInputFocusChanged(bool focused)
{
    if (focused && repeatHintShown_)
        ClearRepeatInput();
    else if (!focused && controls_.repeatInput && controls_.repeatInput->GetText().empty())
        ShowRepeatInputHint();
}

// Starts from the profile's stored record, so fields this page has no control for keep their
// values. A negative repeat rate is stored as 0.
KeyboardSystemRecord CKestrelKeyboardDevice::PageSystemRecord()
{
    KeyboardSystemRecord record = KeyboardProfile().GetSystemSettings();
    record.pollingRate = static_cast<uint16_t>(GetPollingRate());
    record.repeatRate = static_cast<uint16_t>(std::max(GetRepeatRate(), 0));
    record.repeatDelay = static_cast<uint16_t>(GetRepeatDelay());
    record.winLockFlag = GetWinLock() ? 1 : 0;
    record.wFlag = GetWFlag() ? 1 : 0;
    record.sixKeyFlag = GetKey6Flag() ? 1 : 0;
    return record;
}

void CKestrelKeyboardDevice::ChangeSystemSettings()
{
    KeyboardProfile().SetSystemSettings(PageSystemRecord());
}

// Takes the repeat rate and delay from the first device's SystemStages in the default profile and
// shows them. It then stores the whole page record, so the other page settings are written as they
// are currently shown.
void CKestrelKeyboardDevice::ResetRepeat()
{
    const Json::Value factory =
        JsonMember(JsonElement(JsonMember(ReadJsonFile(DefaultProfilePath()), "Device"), 0), "SystemStages");
    SetRepeatRate(JsonInt(factory, "Repeat"));
    SelectRepeatDelay(JsonInt(factory, "RepeatDelay"));
    ChangeSystemSettings();
}
