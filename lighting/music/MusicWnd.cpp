/*
 * Runs the music-style dialog. EditMusicStyle creates the window, gives it a copy of the style and
 * runs it modally; the controls edit style_ in place through Notify. The caller gets style_ back
 * only when the dialog closes with kAccepted. Most handlers look the controls up by name again
 * through FindControls. FindControls requires the four group options and the three sliders, but a
 * name edit may be missing.
 */
#include "lighting/music/MusicWnd.h"

#include "base/TextConvert.h"
#include "base/Trace.h"
#include "ui/Control.h"
#include "ui/Option.h"
#include "ui/ResourceManager.h"
#include "ui/Slider.h"

#include <algorithm>

namespace {

// The accepted screen densities; any other value is treated as 96.
constexpr std::array<int, 7> kDpis = {48, 72, 96, 120, 144, 168, 192};
constexpr int kDefaultDpi = 96;
constexpr uint32_t kWindowStyle = ui::WindowStyle::Popup | ui::WindowStyle::Visible;
constexpr uint32_t kWindowExStyle = ui::WindowExStyle::ToolWindow;
constexpr std::array<const char*, 3> kSliders = {"audio_r_slider", "audio_g_slider", "audio_b_slider"};
constexpr std::array<const char*, 3> kValueLabels = {"audio_r_value", "audio_g_value", "audio_b_value"};
// Text ids of the names an emptied name edit gets back.
constexpr std::array<const char*, MusicStyle::kGroups> kDefaultNames = {"第一组", "第二组", "第三组", "第四组"};

// The group number after a control name's prefix: "audio_select_tab3" is 3.
int NumberAfter(const std::string& name, std::string_view prefix)
{
    // Exactly one character must follow the prefix, so "audio_select_tab12" and "audio_select_tab"
    // both give 0.
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const char digit = name.back();
    // Gives 1 to 4, or 0 for anything else, which callers treat as no match.
    return digit >= '1' && digit <= '4' ? digit - '0' : 0;
}

} // namespace

bool MusicWnd::FindControls()
{
    for (int group = 0; group < MusicStyle::kGroups; ++group) {
        options_[group] =
            dynamic_cast<ui::Option*>(manager_.FindControl("audio_select_tab" + std::to_string(group + 1)));
        edits_[group] = manager_.FindControl("audio_edit_name" + std::to_string(group + 1));
    }
    for (size_t channel = 0; channel < sliders_.size(); ++channel)
        sliders_[channel] = dynamic_cast<ui::Slider*>(manager_.FindControl(kSliders[channel]));
    // Options and sliders must all be found; a missing name edit only means its text is skipped.
    const bool whole = std::none_of(options_.begin(), options_.end(), [](auto* c) { return !c; }) &&
                       std::none_of(sliders_.begin(), sliders_.end(), [](auto* c) { return !c; });
    if (!whole)
        Trace("GetAudioLightInfo control is NULL");
    return whole;
}

void MusicWnd::InitWindow()
{
    SetIcon("icon/veltrane.png");
    if (!FindControls())
        return;
    // The sliders span 0 to 9, the range a style level can hold.
    for (ui::Slider* slider : sliders_) {
        slider->SetMinValue(0);
        slider->SetMaxValue(MusicStyle::kMaxLevel);
    }
}

void MusicWnd::SetDpi(int dpi)
{
    if (std::find(kDpis.begin(), kDpis.end(), dpi) == kDpis.end())
        dpi = kDefaultDpi;
    ApplyDpi(dpi);
}

void MusicWnd::SetStyle(const MusicStyle& style)
{
    style_ = style;
    // Clamped so that an out-of-range group from the document selects group 3 instead of indexing
    // past the options.
    style_.group = static_cast<uint8_t>(std::min<int>(style_.group, MusicStyle::kGroups - 1));
    if (!FindControls())
        return;
    for (int group = 0; group < MusicStyle::kGroups; ++group) {
        // Every option is set, so only the chosen group ends up selected.
        options_[group]->Selected(group == style_.group, false);
        if (edits_[group])
            edits_[group]->SetText(ToUtf8(style_.names[group]));
    }
    ShowGroupLevels(style_.group);
}

int MusicWnd::GetSelectedGroup() const
{
    for (int group = 0; group < MusicStyle::kGroups; ++group)
        if (options_[group] && options_[group]->IsSelected())
            return group;
    // With no option selected, level edits go to group 0.
    return 0;
}

void MusicWnd::ShowGroupLevels(int group)
{
    if (group < 0 || group >= MusicStyle::kGroups || !FindControls())
        return;
    for (size_t channel = 0; channel < sliders_.size(); ++channel) {
        // Levels are laid out three per group: group 2 shows entries 6, 7 and 8.
        sliders_[channel]->SetValue(style_.levels[static_cast<size_t>(group) * 3 + channel]);
        ShowLevelValue(static_cast<int>(channel));
    }
}

void MusicWnd::ShowLevelValue(int channel)
{
    if (ui::Control* label = manager_.FindControl(kValueLabels[static_cast<size_t>(channel)]))
        label->SetText(std::to_string(sliders_[static_cast<size_t>(channel)]->GetValue()));
}

void MusicWnd::OnLevelChanged(int channel)
{
    if (!FindControls())
        return;
    // The slider's value is clamped to 0 to 9 before it is stored as a byte.
    const int value = std::clamp(sliders_[static_cast<size_t>(channel)]->GetValue(), 0, MusicStyle::kMaxLevel);
    // The selected option, not style_.group, decides which group changes; the selectchanged
    // handler and SetStyle keep the two in step.
    style_.levels[static_cast<size_t>(GetSelectedGroup()) * 3 + static_cast<size_t>(channel)] =
        static_cast<uint8_t>(value);
    ShowLevelValue(channel);
}

void MusicWnd::OnNameLeft(int group)
{
    ui::Control* edit = edits_[static_cast<size_t>(group)];
    if (!edit)
        return;
    std::string name = edit->GetText();
    // An emptied name gets the group's translated default back, in the edit as well as in the
    // style.
    if (name.empty()) {
        name = ui::ResourceManager::Instance().Translate(kDefaultNames[static_cast<size_t>(group)]);
        edit->SetText(name);
    }
    style_.names[static_cast<size_t>(group)] = FromUtf8(name);
}

void MusicWnd::Notify(ui::Notification& notification)
{
    if (!notification.sender)
        return;
    const std::string& type = notification.type;
    const std::string& name = notification.sender->GetName();
    if (type == "click") {
        if (name == "okbtn")
            Close(kAccepted);
        else if (name == "closebtn")
            Close(0);
    } else if (type == "selectchanged") {
        const int group = NumberAfter(name, "audio_select_tab");
        const auto* option = dynamic_cast<const ui::Option*>(notification.sender);
        // Only the option that becomes selected acts; the one losing selection changes nothing.
        if (group > 0 && option && option->IsSelected()) {
            style_.group = static_cast<uint8_t>(group - 1);
            ShowGroupLevels(group - 1);
        }
    } else if (type == "valuechanged" || type == "movevaluechanged") {
        // Both notifications store the value and refresh the label.
        for (size_t channel = 0; channel < kSliders.size(); ++channel)
            if (name == kSliders[channel])
                OnLevelChanged(static_cast<int>(channel));
    } else if (type == "killfocus" || type == "return") {
        if (const int group = NumberAfter(name, "audio_edit_name"); group > 0) {
            // Refreshes edits_ before OnNameLeft reads it; the result is ignored so that a name
            // can be taken even when a slider or an option is missing.
            FindControls();
            OnNameLeft(group - 1);
        }
    }
}

ui::LResult MusicWnd::HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam)
{
    if (message == ui::Msg::LanguageChanged) {
        // A language change is handled here by marking the controls for update and repainting; it
        // does not reach the base class.
        manager_.NeedUpdate();
        manager_.Invalidate();
        return 0;
    }
    return WindowImplBase::HandleMessage(message, wParam, lParam);
}

bool EditMusicStyle(ui::WindowHandle owner, int dpi, MusicStyle& style, ui::WindowHandle* openWindow)
{
    MusicWnd window;
    // The caption is two blanks: the window shows its own title.
    if (!window.Create(owner, "  ", kWindowStyle, kWindowExStyle, 0, 0, MusicWnd::kWidth, MusicWnd::kHeight))
        return false;
    if (openWindow)
        *openWindow = window.GetHandle();
    window.SetDpi(dpi);
    window.SetStyle(style);
    window.CenterWindow();
    const int result = window.ShowModal();
    if (openWindow)
        *openWindow = {};
    // Closing without accepting leaves the caller's style untouched.
    if (result != MusicWnd::kAccepted)
        return false;
    style = window.GetStyle();
    return true;
}
