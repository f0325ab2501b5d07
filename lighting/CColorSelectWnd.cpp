#include "lighting/CColorSelectWnd.h"

#include "base/AppFolders.h"
#include "base/JsonFile.h"
#include "base/JsonRead.h"
#include "base/TextConvert.h"
#include "base/Trace.h"
#include "lighting/ColourString.h"
#include "lighting/ColourText.h"
#include "ui/ColorPalette.h"
#include "ui/Control.h"
#include "ui/Option.h"

#include <algorithm>
#include <strings.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 7> kDpis = {48, 72, 96, 120, 144, 168, 192};
constexpr const char* kOptionFileName = "color_option_info.config";
constexpr const char* kSevenColourImage = "common/base1.png";
constexpr const char* kRoot = "coloroptioninfo";
constexpr const char* kPresets = "palletDialogcoloroption";
constexpr const char* kPresetSelected = "palletDialogcoloroption_selectitem";
constexpr const char* kCollected = "palletDialogcollectcoloroption";
constexpr const char* kCollectedSelected = "palletDialogcollectcoloroption_selectitem";
constexpr const char* kPresetPrefix = "color_option_";
constexpr const char* kCollectedPrefix = "collect_color_option_";

constexpr uint32_t kBoxStyle = ui::WindowStyle::Popup | ui::WindowStyle::ClipChildren;
constexpr uint32_t kBoxExStyle = ui::WindowExStyle::ToolWindow;

// A control name split at its last underscore: the prefix with the
// underscore, and the decimal number after it (-1 when there is none).
int NumberAfter(const std::string& name, const char* prefix)
{
    const size_t length = std::char_traits<char>::length(prefix);
    if (name.size() <= length || strncasecmp(name.c_str(), prefix, length) != 0)
        return -1;
    if (name.find('_', length) != std::string::npos)
        return -1;
    int value = 0;
    for (size_t i = length; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || value > 1000)
            return -1;
        value = value * 10 + (name[i] - '0');
    }
    return value;
}

bool IsFilled(const ui::Control& swatch)
{
    return strcasecmp(swatch.GetUserData().c_str(), "1") == 0;
}

// A member of `parent`, made an object (an array) when it holds anything
// else, so a file with members of the wrong type is mended on save.
Json::Value& ObjectMember(Json::Value& parent, const char* key)
{
    Json::Value& member = parent[key];
    if (!member.isObject())
        member = Json::Value(Json::objectValue);
    return member;
}

Json::Value& ArrayMember(Json::Value& parent, const char* key)
{
    Json::Value& member = parent[key];
    if (!member.isArray())
        member = Json::Value(Json::arrayValue);
    return member;
}

Json::Value& ArrayEntry(Json::Value& array, Json::ArrayIndex index)
{
    Json::Value& entry = array[index];
    if (!entry.isObject())
        entry = Json::Value(Json::objectValue);
    return entry;
}

} // namespace

CColorSelectWnd::CColorSelectWnd()
    : userFile_(AppDataFolder() + kOptionFileName), shippedFile_(DefaultDataFolder() + kOptionFileName)
{
}

void CColorSelectWnd::SetOptionFiles(std::string userFile, std::string shippedFile)
{
    userFile_ = std::move(userFile);
    shippedFile_ = std::move(shippedFile);
}

ui::Control* CColorSelectWnd::Find(const std::string& name) const
{
    return manager_.FindControl(name);
}

void CColorSelectWnd::InitWindow()
{
    palette_ = dynamic_cast<ui::ColorPalette*>(Find("Pallet"));
    const char* buttons[] = {"closebtn", "maxbtn", "restorebtn", "minbtn", "menubtn", "laterbtn"};
    for (size_t i = 0; i < windowButtons_.size(); ++i)
        windowButtons_[i] = Find(buttons[i]);
}

void CColorSelectWnd::OpenOptionFile()
{
    // A missing file gets the shipped copy; one that does not parse stays
    // as it is until a swatch changes, and nothing is written when there is
    // no shipped copy.
    if (!ReadJsonFile(userFile_).isNull())
        return;
    if (access(userFile_.c_str(), F_OK) == 0)
        return;
    const Json::Value shipped = ReadJsonFile(shippedFile_);
    if (shipped.isObject())
        WriteJsonFile(shipped, userFile_);
}

Json::Value CColorSelectWnd::ReadOptions() const
{
    Json::Value document = ReadJsonFile(userFile_);
    if (!document.isObject())
        document = ReadJsonFile(shippedFile_);
    return document;
}

Json::Value CColorSelectWnd::OptionsToSave() const
{
    Json::Value document = ReadJsonFile(userFile_);
    if (document.isObject())
        return document;
    document = ReadJsonFile(shippedFile_);
    return document.isObject() ? document : Json::Value(Json::objectValue);
}

void CColorSelectWnd::WriteOptions(const Json::Value& document)
{
    WriteJsonFile(document, userFile_);
}

void CColorSelectWnd::SetDpi(int dpi)
{
    if (dpi != dpi_) {
        if (std::find(kDpis.begin(), kDpis.end(), dpi) == kDpis.end()) {
            Trace("SET_WND DPI SET ERROR");
            dpi = kDefaultDpi;
        }
        dpi_ = dpi;
    }
    ApplyDpi(dpi_);
}

void CColorSelectWnd::SetPreviewImage(bool sevenColour)
{
    if (ui::Control* preview = Find("color_show_btn"))
        preview->SetBkImage(sevenColour ? kSevenColourImage : "");
}

void CColorSelectWnd::SetPaletteColour(uint32_t argb)
{
    if (palette_)
        palette_->SetSelectColor(argb);
}

void CColorSelectWnd::ShowComponents(uint32_t argb)
{
    const std::pair<const char*, int> edits[] = {
        {"color_edit_r", (argb >> 16) & 0xFF}, {"color_edit_g", (argb >> 8) & 0xFF}, {"color_edit_b", argb & 0xFF}};
    for (const auto& [name, value] : edits)
        if (ui::Control* edit = Find(name))
            edit->SetText(ColourText::Format(value));
}

void CColorSelectWnd::SetSelectedColor(uint32_t argb)
{
    if (ui::Control* preview = Find("color_show_btn")) {
        preview->SetBkImage("");
        preview->SetBkColor(argb);
        preview->Invalidate();
    }
    SetPaletteColour(argb);
    colour_ = argb;
    ShowComponents(argb);
}

void CColorSelectWnd::ShowSevenColorOption(bool show)
{
    auto* option = dynamic_cast<ui::Option*>(Find("7color"));
    if (option) {
        option->SetEnabled(show);
        if (!show)
            option->Selected(false, false);
    }
    if (ui::Control* layout = Find("7color_layout"))
        layout->SetVisible(show);
}

void CColorSelectWnd::SetSevenColorState(bool on)
{
    sevenColour_ = on;
    if (auto* option = dynamic_cast<ui::Option*>(Find("7color")))
        option->Selected(on, false);
    SetPreviewImage(on);
}

void CColorSelectWnd::CommitColor()
{
    auto* swatch = dynamic_cast<ui::Option*>(Find(kCollectedPrefix + std::to_string(selectedCollected_)));
    if (swatch && swatch->IsSelected()) {
        swatch->SetBkColor(colour_);
        swatch->SetSelectedBkColor(colour_);
        swatch->SetUserData("1");
        swatch->SetBorderSize(0);
        SaveCollectedColors();
    }
    if (ui::Control* preview = Find("color_show_btn"))
        preview->SetBkColor(colour_);
    SetSevenColorState(false);
}

void CColorSelectWnd::LoadPresetColors()
{
    // The presets keep the colours the layout gives them, so the file
    // mirrors the layout; only the last selection is taken over.
    const Json::Value document = ReadOptions();
    const Json::Value& root = JsonObject(document, kRoot);
    const Json::Value& selected = JsonMember(root, kPresetSelected);
    if (selected.isInt())
        selectedPreset_ = selected.asInt();
}

void CColorSelectWnd::SavePresetColors()
{
    Json::Value document = OptionsToSave();
    Json::Value& root = ObjectMember(document, kRoot);
    Json::Value& presets = ArrayMember(root, kPresets);
    for (int n = 0; n < kSwatches; ++n)
        if (const ui::Control* swatch = Find(kPresetPrefix + std::to_string(n)))
            ArrayEntry(presets, static_cast<Json::ArrayIndex>(n))["color"] = ColourString::Format(swatch->GetBkColor());
    root[kPresetSelected] = selectedPreset_;
    WriteOptions(document);
}

void CColorSelectWnd::LoadCollectedColors()
{
    const Json::Value document = ReadOptions();
    if (!document.isObject())
        return;
    const Json::Value& root = JsonObject(document, kRoot);
    const Json::Value& collected = JsonArray(root, kCollected);
    for (int n = 0; n < kSwatches; ++n) {
        const Json::Value& entry = JsonElement(collected, static_cast<Json::ArrayIndex>(n));
        const Json::Value& colourText = JsonMember(entry, "color");
        if (!colourText.isString())
            continue;
        ui::Control* swatch = Find(kCollectedPrefix + std::to_string(n));
        if (!swatch)
            continue;
        swatch->SetUserData(JsonText(entry, "UserData"));
        // An empty swatch keeps the layout's look.
        if (IsFilled(*swatch)) {
            const uint32_t colour = ColourString::Parse(colourText.asString());
            swatch->SetBkColor(colour);
            swatch->SetSelectedBkColor(colour);
            swatch->SetBorderSize(0);
        }
    }
    if (JsonMember(root, kCollectedSelected).isNull())
        return;
    // The stored selection is not taken over: the dialog opens with none.
    selectedCollected_ = -1;
    for (int n = 0; n < kSwatches; ++n)
        if (auto* swatch = dynamic_cast<ui::Option*>(Find(kCollectedPrefix + std::to_string(n))))
            swatch->Selected(false, false);
}

void CColorSelectWnd::SaveCollectedColors()
{
    Json::Value document = OptionsToSave();
    Json::Value& root = ObjectMember(document, kRoot);
    Json::Value& collected = ArrayMember(root, kCollected);
    for (int n = 0; n < kSwatches; ++n) {
        const ui::Control* swatch = Find(kCollectedPrefix + std::to_string(n));
        if (!swatch)
            continue;
        Json::Value& entry = ArrayEntry(collected, static_cast<Json::ArrayIndex>(n));
        entry["color"] = ColourString::Format(swatch->GetBkColor());
        entry["UserData"] = swatch->GetUserData();
    }
    root[kCollectedSelected] = selectedCollected_;
    WriteOptions(document);
}

void CColorSelectWnd::TakeEdits()
{
    uint32_t components[3] = {};
    const char* names[] = {"color_edit_r", "color_edit_g", "color_edit_b"};
    for (int i = 0; i < 3; ++i) {
        ui::Control* edit = Find(names[i]);
        if (!edit)
            continue;
        components[i] = ColourText::Parse(edit->GetText());
        // The edit shows the value used: "300" becomes "255", "-5" or "" "0".
        const std::string shown = ColourText::Format(static_cast<int>(components[i]));
        if (edit->GetText() != shown)
            edit->SetText(shown);
    }
    colour_ = 0xFF000000u | components[0] << 16 | components[1] << 8 | components[2];
    SetPaletteColour(colour_);
    CommitColor();
}

void CColorSelectWnd::Notify(ui::Notification& notification)
{
    if (!notification.sender)
        return;
    const std::string& type = notification.type;
    const std::string& name = notification.sender->GetName();
    if (type == "windowinit") {
        OpenOptionFile();
        SetSelectedColor(colour_);
        SetSevenColorState(sevenColour_);
        LoadPresetColors();
        LoadCollectedColors();
    } else if (type == "click") {
        if (name == "closebtn" || name == "laterbtn") {
            Close(0);
        } else if (name == "okbtn") {
            if (!palette_) {
                Close(kNoPalette);
                return;
            }
            const ui::Control* preview = Find("color_show_btn");
            colour_ = preview ? preview->GetBkColor() : 0;
            Close(kAccepted);
        } else if (name == "minbtn") {
            DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Minimize, 0);
        } else if (name == "maxbtn") {
            DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Maximize, 0);
        } else if (name == "restorebtn") {
            DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Restore, 0);
        }
    } else if ((type == "selectchanged" || type == "checkclick") && name == "7color") {
        auto* option = dynamic_cast<ui::Option*>(notification.sender);
        sevenColour_ = option && option->IsSelected();
        SetPreviewImage(sevenColour_);
    } else if (type == "selectchanged") {
        auto* option = dynamic_cast<ui::Option*>(notification.sender);
        if (option && option->IsSelected())
            OnSwatchSelected(*option);
    } else if (type == "killfocus") {
        if (name == "color_edit_r" || name == "color_edit_g" || name == "color_edit_b")
            TakeEdits();
    } else if (type == "colorchanged" && name == "Pallet" && palette_) {
        colour_ = palette_->GetSelectColor();
        CommitColor();
        ShowComponents(colour_);
    }
}

void CColorSelectWnd::OnSwatchSelected(ui::Option& swatch)
{
    const std::string& name = swatch.GetName();
    if (const int preset = NumberAfter(name, kPresetPrefix); preset >= 0 && preset < kSwatches) {
        selectedPreset_ = preset;
        SavePresetColors();
        colour_ = swatch.GetBkColor();
        SetPaletteColour(colour_);
        CommitColor();
        ShowComponents(colour_);
    } else if (const int slot = NumberAfter(name, kCollectedPrefix); slot >= 0 && slot < kSwatches) {
        selectedCollected_ = slot;
        // An empty swatch waits for the next colour change to fill it.
        if (!IsFilled(swatch))
            return;
        SaveCollectedColors();
        if (ui::Control* preview = Find("color_show_btn"))
            preview->SetBkColor(swatch.GetBkColor());
        SetSevenColorState(false);
        SetPaletteColour(swatch.GetBkColor());
        ShowComponents(swatch.GetBkColor());
    }
}

ui::LResult CColorSelectWnd::HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam)
{
    if (message == ui::Msg::LanguageChanged) {
        manager_.NeedUpdate();
        manager_.Invalidate();
        return 0;
    }
    if (message == ui::Msg::DpiChanged) {
        dpi_ = static_cast<int>(wParam & 0xFFFF);
        WindowImplBase::HandleMessage(message, wParam, lParam);
        manager_.NeedUpdate();
        return 0;
    }
    return WindowImplBase::HandleMessage(message, wParam, lParam);
}

bool PickColour(ui::WindowHandle owner, int dpi, uint32_t& colour, ui::WindowHandle* openDialog)
{
    CColorSelectWnd dialog;
    if (!dialog.Create(owner, "PalletDialog", kBoxStyle, kBoxExStyle, 0, 0, CColorSelectWnd::kWidth,
                       CColorSelectWnd::kHeight))
        return false;
    if (openDialog)
        *openDialog = dialog.GetHandle();
    dialog.SetDpi(dpi);
    dialog.SetSelectedColor(colour);
    dialog.ShowSevenColorOption(false);
    dialog.CenterWindow();
    const int result = dialog.ShowModal();
    if (openDialog)
        *openDialog = {};
    if (result != CColorSelectWnd::kAccepted)
        return false;
    colour = dialog.GetSelectedColor();
    return true;
}
