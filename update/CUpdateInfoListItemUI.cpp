/*
 * Each row of the update list, on first use, finds its named sub-controls among its descendants
 * and caches them in parts_. A status code picks one row of kStatuses, which sets the status text,
 * the busy and percentage visuals, the done image, and whether the check option can be used and in
 * which colours. Every change of status, tick or enablement ends in ShowCheckImage, which sets the
 * check's disabled image to match its tick state. Pointer enter and leave repaint the row, so
 * PaintBorder can draw a hover frame around an unticked hot row.
 */
#include "update/CUpdateInfoListItemUI.h"

#include "ui/Canvas.h"
#include "ui/Option.h"
#include "ui/Progress.h"

#include <algorithm>
#include <cstdio>

namespace {

// These names are in the same order as the Part enum: name i fills parts_[i], so the two lists
// must stay in step.
constexpr std::array<const char*, 7> kPartNames = {"check_name_select",    "OldRev",
                                                   "updateRev",            "update_status_text",
                                                   "update_status_ing",    "update_progress_value",
                                                   "update_status_ok"};

// One status: the resource key of its text, whether the busy visual and percentage show, whether
// the done image shows, whether the check option can be used, and the check's normal and disabled
// text colours.
struct StatusRow {
    const char* textKey;
    bool progress;
    bool done;
    bool enabled;
    uint32_t textColour;
    uint32_t disabledColour;
};

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF666666;
constexpr uint32_t kAccent = 0xFF0099FF;
constexpr uint32_t kAccentDark = 0xFF0078C8;
constexpr uint32_t kHoverFrame = 0xFF0099FF;

// The status code is the index into this table. Codes 1 and 2 look the same, and only codes 1, 2
// and 8 leave the check usable.
constexpr std::array<StatusRow, 9> kStatuses{{
    {"LessUpdateText", false, false, false, kWhite, kGrey},
    {"NeedUpdateText", false, false, true, kAccent, kAccentDark},
    {"NeedUpdateText", false, false, true, kAccent, kAccentDark},
    {"DownloadWaitText", false, false, false, kAccent, kAccentDark},
    {"DownloadIngText", true, false, false, kAccent, kAccentDark},
    {"DownloadOkText", false, true, false, kAccent, kAccentDark},
    {"UpdateIngText", true, false, false, kAccent, kAccentDark},
    {"UpdateOkText", false, false, false, kWhite, kGrey},
    {"UpdateFailText", false, false, true, kAccent, kAccentDark},
}};

// Writes the colour as "#AARRGGBB", for example 0xFF0099FF becomes "#FF0099FF". The '#', eight
// digits and the terminator fit in the 16 bytes.
std::string ColourText(uint32_t argb)
{
    char text[16];
    std::snprintf(text, sizeof(text), "#%08X", argb);
    return text;
}

} // namespace

std::string_view CUpdateInfoListItemUI::GetClass() const { return "UpdateInfoListItemUI"; }

bool CUpdateInfoListItemUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "UpdateInfoListItem") || ui::ListContainerElement::IsClass(name);
}

ui::Control* CUpdateInfoListItemUI::Find(Part part)
{
    // The search runs only once. A part that is missing then stays null for the life of the row,
    // even if it is added later.
    if (!looked_) {
        looked_ = true;
        for (size_t i = 0; i < kPartNames.size(); ++i) {
            const std::string name = kPartNames[i];
            // The row itself is skipped, so a row that shares a part's name is never taken as that
            // part.
            parts_[i] = FindIf([&](ui::Control* control) { return control != this && control->GetName() == name; });
        }
        // Both images are read before ShowCheckImage first overwrites "disabledimage", so the
        // layout's unticked image is kept. The userdata supplies the ticked one.
        if (ui::Control* check = parts_[kCheck]) {
            tickedDisabledImage_ = check->GetUserData();
            untickedDisabledImage_ = check->GetDisabledImage();
        }
    }
    return parts_[part];
}

ui::Option* CUpdateInfoListItemUI::Check()
{
    return dynamic_cast<ui::Option*>(Find(kCheck));
}

void CUpdateInfoListItemUI::SetName(const std::string& text)
{
    if (ui::Control* check = Find(kCheck))
        check->SetText(text);
}

void CUpdateInfoListItemUI::SetCurrentVersion(const std::string& text)
{
    if (ui::Control* label = Find(kOldRev))
        label->SetText(text);
}

std::string CUpdateInfoListItemUI::GetCurrentVersion()
{
    ui::Control* label = Find(kOldRev);
    return label ? label->GetText() : std::string();
}

void CUpdateInfoListItemUI::SetNewVersion(const std::string& text)
{
    if (ui::Control* label = Find(kUpdateRev)) {
        label->SetText(text);
        label->SetVisible(!text.empty());
    }
}

std::string CUpdateInfoListItemUI::GetNewVersion()
{
    ui::Control* label = Find(kUpdateRev);
    return label ? label->GetText() : std::string();
}

void CUpdateInfoListItemUI::SetStatus(int code)
{
    // status_ is stored even for a code outside the table, so asking for that same code again
    // returns here.
    if (code == status_)
        return;
    status_ = code;
    if (code < 0 || code >= static_cast<int>(kStatuses.size()))
        return;
    const StatusRow& row = kStatuses[static_cast<size_t>(code)];
    if (ui::Control* text = Find(kStatusText)) {
        // The text is a resource key, which the control resolves itself.
        text->SetResourceText(true);
        text->SetText(row.textKey);
    }
    // ShowProgress also resets the percentage to 0 on every status change.
    ShowProgress(row.progress);
    if (ui::Control* done = Find(kDone))
        done->SetVisible(row.done);
    if (ui::Option* check = Check()) {
        check->SetEnabled(row.enabled);
        check->SetTextColor(row.textColour);
        // The selected colour is given as attribute text, so a ticked row keeps the same colour as
        // an unticked one.
        check->SetAttribute("selectedtextcolor", ColourText(row.textColour));
        check->SetDisabledTextColor(row.disabledColour);
    }
    // The check may have just been enabled or disabled, so its disabled image is set again for the
    // current tick state.
    ShowCheckImage();
    Invalidate();
}

void CUpdateInfoListItemUI::ShowProgress(bool shown)
{
    if (ui::Control* busy = Find(kBusy))
        busy->SetVisible(shown);
    if (ui::Control* value = Find(kPercentText))
        value->SetVisible(shown);
    // The percentage goes back to 0 whether the visuals are shown or hidden.
    SetPercent(0);
}

bool CUpdateInfoListItemUI::IsTicked()
{
    ui::Option* check = Check();
    return check && check->IsSelected();
}

void CUpdateInfoListItemUI::SetTicked(bool ticked)
{
    if (ui::Option* check = Check())
        check->Selected(ticked, true);
    ShowCheckImage();
}

void CUpdateInfoListItemUI::EnableTick(bool enabled)
{
    if (ui::Option* check = Check())
        check->SetEnabled(enabled);
    ShowCheckImage();
}

void CUpdateInfoListItemUI::SetPercent(int percent)
{
    // Out-of-range values are clamped, so 137 is stored as 100 and -5 as 0.
    percent_ = std::clamp(percent, 0, 100);
    if (ui::Control* value = Find(kPercentText))
        value->SetText(std::to_string(percent_) + "%");
    // The busy part gets a value only when it is a Progress. Any other control is only shown or
    // hidden.
    if (auto* bar = dynamic_cast<ui::Progress*>(Find(kBusy)))
        bar->SetValue(percent_);
}

void CUpdateInfoListItemUI::ShowCheckImage()
{
    ui::Option* check = Check();
    // The layout's userdata is the image of a ticked check that cannot change.
    if (!check || tickedDisabledImage_.empty())
        return;
    // When no ticked image was given, the layout's own disabled image is left alone.
    check->SetAttribute("disabledimage", check->IsSelected() ? tickedDisabledImage_ : untickedDisabledImage_);
}

void CUpdateInfoListItemUI::DoEvent(ui::UiEvent& event)
{
    // Hover is drawn as a frame; only an enabled row becomes hot.
    if (event.type == ui::EventType::PointerEnter || event.type == ui::EventType::PointerLeave)
        Invalidate();
    // The base class still handles the event after the repaint request.
    ui::ListContainerElement::DoEvent(event);
}

void CUpdateInfoListItemUI::PaintBorder(ui::Canvas& canvas)
{
    ui::ListContainerElement::PaintBorder(canvas);
    // The frame is drawn only on unticked rows, on top of the base border. The hot state comes
    // from the base class.
    if (IsHot() && !IsTicked())
        canvas.DrawRect(GetPos(), 1, kHoverFrame);
}
