// What each of the mouse's buttons does, told without opening the key-set
// panel: each button's tooltip, a row of "device_setkeyinfo_list", and the
// light mode in the logo's tooltip.
#include "models/mouse/CKestrelMouseDevice.h"

#include "keys/KeyFunctionText.h"
#include "ui/Container.h"
#include "ui/Label.h"
#include "ui/ListContainerElement.h"
#include "ui/ResourceManager.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The name of each page button, "key_0" to "key_10".
constexpr std::array<std::string_view, CKestrelMouseDevice::kPageButtons> kButtonNames = {
    "mouse_key_left",    "mouse_key_right",    "mouse_key_middle", "mouse_key_forward",
    "mouse_key_back",    "mouse_key_DPI_add",  "mouse_key_DPI_sub", "mouse_key_DPI_loop",
    "keyboard_key_GM",   "mouse_key_M8_key",   "mouse_key_fire_key"};

// Sizes in pixels for each key-info row and its two labels, and the text colours passed to
// SetTextColor for the name and function labels.
constexpr int kRowHeight = 25;
constexpr int kNameWidth = 200;
constexpr int kFunctionWidth = 180;
constexpr uint32_t kNameColour = 0xFFFFFFFF;
constexpr uint32_t kFunctionColour = 0xFF0099FF;

// Every text id goes through the resource manager's translation; the function is also handed to
// Compose as its translator.
std::string Translate(std::string_view id)
{
    return ui::ResourceManager::Instance().Translate(id);
}

// Returns the control whose name equals name exactly, or null, which every caller here checks.
ui::Control* FindNamed(ui::Control* page, std::string_view name)
{
    return page->FindIf([name](ui::Control* control) { return control->GetName() == name; });
}

} // namespace

// Assignment i fills button i and info row i. An assignment with no description leaves that
// button's tooltip and row as they were. The logo's light-mode tooltip is refreshed afterwards.
void CKestrelMouseDevice::RefreshKeyTooltips()
{
    // The macro names are fetched once per refresh and shared by every description.
    const std::vector<std::string> macros = MacroNames();
    const std::vector<KeyAssignmentEntry>& assignments = KeyAssignments();
    for (size_t i = 0; i < assignments.size(); ++i) {
        const std::optional<KeyFunctionText> text =
            DescribeKeyFunction(assignments[i].current, KeyTooltipPage::Mouse, macros);
        if (text)
            SetKeyTooltip(static_cast<int>(i), text->Compose(Translate));
    }
    RefreshLogoTooltip();
}

void CKestrelMouseDevice::SetKeyTooltip(int index, const std::string& functionText)
{
    const std::vector<ui::Control*>& buttons = PageControls().KeyButtons();
    // The index must fit both the page's key buttons and the eleven names, and its button must
    // exist. Otherwise nothing changes, the info row included; index 11, for example, is skipped.
    if (index < 0 || static_cast<size_t>(index) >= buttons.size() || static_cast<size_t>(index) >= kButtonNames.size() ||
        !buttons[static_cast<size_t>(index)])
        return;
    ui::Control* button = buttons[static_cast<size_t>(index)];
    // Already translated: a macro's name is shown as typed, never looked up.
    button->SetResourceText(false);
    const std::string title = Translate(kButtonNames[static_cast<size_t>(index)]);
    button->SetToolTipTitle(title);
    button->SetToolTip(functionText);
    ui::Control* row = KeyInfoRow(index);
    if (!row)
        return;
    auto* container = dynamic_cast<ui::Container*>(row);
    // Texts are set only on a row with exactly two children, as KeyInfoRow builds them; any other
    // row still gets its visibility set.
    if (container && container->GetCount() == 2) {
        container->GetItemAt(0)->SetText(title);
        container->GetItemAt(1)->SetText(functionText);
    }
    // A row is shown and enabled only while its button is visible at the time of the refresh.
    row->SetVisible(button->IsVisible());
    row->SetEnabled(button->IsVisible());
}

ui::Control* CKestrelMouseDevice::KeyInfoRow(int index)
{
    auto* list = dynamic_cast<ui::Container*>(FindNamed(this, "device_setkeyinfo_list"));
    if (!list)
        return nullptr;
    // The list grows one row at a time until it has index + 1 rows. With 3 rows and index 5, rows
    // 3, 4 and 5 are built, each numbered by its position; existing rows are reused as they are.
    while (list->GetCount() <= index) {
        const int number = list->GetCount();
        auto* row = new ui::ListContainerElement;
        row->SetFixedHeight(kRowHeight);
        auto* name = new ui::Label;
        auto* function = new ui::Label;
        name->SetName("setkeyinfo_name_" + std::to_string(number));
        function->SetName("setkeyinfo_func_" + std::to_string(number));
        row->Add(name);
        row->Add(function);
        list->Add(row);
        // Texts are set translated; the labels show them as they are.
        for (ui::Label* label : {name, function}) {
            label->SetAttribute("style", "setkeyinfo_label");
            label->SetResourceText(false);
        }
        name->SetFixedWidth(kNameWidth);
        name->SetTextColor(kNameColour);
        function->SetFixedWidth(kFunctionWidth);
        function->SetTextColor(kFunctionColour);
        function->SetAttribute("endellipsis", "true");
        // New rows start hidden and disabled, so rows built only as padding for a skipped index
        // stay hidden.
        row->SetVisible(false);
        row->SetEnabled(false);
    }
    return list->GetItemAt(index);
}

void CKestrelMouseDevice::RefreshLogoTooltip()
{
    ui::Control* logo = FindNamed(this, "logo");
    if (!logo)
        return;
    logo->SetResourceText(false);
    logo->SetToolTipTitle("Logo");
    std::string text = Translate("Light_Set") + "\n" + Translate("Overall_Light_Set");
    const size_t mode = LightState().mode;
    constexpr size_t kCustomModes = 10;
    // Modes 0-9 are default modes, translated by name; from 10 up, mode 12, for example, takes
    // lightInfoNames_[2]. A mode past either list adds no name.
    if (mode >= kCustomModes) {
        // A custom light is named by the user: shown as typed.
        if (mode - kCustomModes < lightInfoNames_.size())
            text += lightInfoNames_[mode - kCustomModes];
    } else if (mode < defaultLightNames_.size()) {
        text += Translate(defaultLightNames_[mode]);
    }
    logo->SetToolTip(text);
}

void CKestrelMouseDevice::ReloadTexts()
{
    // The key and logo tooltips are rebuilt before the base class reloads its own texts.
    RefreshKeyTooltips();
    CKestrelUSBDevice::ReloadTexts();
}
