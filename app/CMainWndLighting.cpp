/*
 * Keeps the host's lighting control, game lighting, power changes, the tool report and the
 * interface language in step. lightControl_ holds 0 or 1. A message from another program sets it,
 * and ToggleLightControl flips it and broadcasts the new value; both then show it on the status
 * label and pass it to every lit device. Each game event records, per device, the mode it had
 * before any game lighting, in gameLitDevices_, and rearms a timer. RestoreGameLighting empties
 * that list and gives each device its recorded mode back.
 */
#include "app/CMainWnd.h"

#include "app/InstanceLink.h"
#include "app/InterfaceFonts.h"
#include "app/LanguageConfig.h"
#include "app/MessageNames.h"
#include "app/SettingsStore.h"
#include "app/ToolReport.h"
#include "base/Trace.h"
#include "lighting/CLightControlUI.h"
#include "models/CKestrelUSBDevice.h"
#include "ui/Control.h"
#include "ui/ResourceManager.h"
#include "ui/WindowRegistry.h"

#include <algorithm>

namespace {

// Texts of "control_light_status" (language text ids).
constexpr const char* kLightingOnText = "控制灯光";
constexpr const char* kLightingOffText = "不控制灯光";

} // namespace

// Devices whose kind row is held for an update are skipped and keep their current host lighting.
// State 0 is sent on suspend without changing lightControl_.
void CMainWnd::SetLightControl(int state)
{
    for (CKestrelUSBDevice* device : AllLitDevices())
        if (!IsHeldForUpdate(device->KindRow()))
            device->SetHostLighting(state);
}

void CMainWnd::ShowLightControlState()
{
    if (ui::Control* status = manager_.FindControl("control_light_status"))
        status->SetText(lightControl_ ? kLightingOnText : kLightingOffText);
}

void CMainWnd::OnLightControlMessage(ui::WParam wParam, ui::LParam lParam)
{
    // Any program on the bus may send this; only the two documented states
    // are taken.
    if (wParam != 1 || (lParam != 0 && lParam != 1))
        return;
    // The check above limits lParam to 0 or 1, so the cast keeps lightControl_ to those two
    // values.
    lightControl_ = static_cast<int>(lParam);
    ShowLightControlState();
    SetLightControl(lightControl_);
}

void CMainWnd::ToggleLightControl()
{
    // Other programs hear the new value only through the link. Without one, the change stays in
    // this window.
    lightControl_ = lightControl_ ? 0 : 1;
    if (services_.link)
        services_.link->Broadcast(MessageNames::kLightOwner, 1, lightControl_);
    ShowLightControlState();
    SetLightControl(lightControl_);
}

bool CMainWnd::OnLightPageNotify(const ui::Notification& notification)
{
    CKestrelUSBDevice* device = CurrentDevice();
    CLightControlUI* page = device ? device->LightPage() : nullptr;
    return page && page->HandleNotification(*device, notification);
}

void CMainWnd::UpdateSameModeAvailable()
{
    // With fewer than two devices present, no light page offers the same-mode choice, and each
    // device's sync lighting is set to 0.
    const bool several = CountPresent().second >= 2;
    for (CKestrelUSBDevice* device : AllDevices()) {
        if (CLightControlUI* page = device->LightPage())
            page->SetSameModeAvailable(several);
        if (!several)
            device->SetSyncLighting(0);
    }
}

void CMainWnd::OnGameEvent(ui::MessageId message, ui::WParam wParam, ui::LParam lParam)
{
    Trace("main window: game event %u (%lu, %ld)", message, static_cast<unsigned long>(wParam),
          static_cast<long>(lParam));
    CKestrelUSBDevice* device = CurrentDevice();
    CLightControlUI* page = device ? device->LightPage() : nullptr;
    if (page) {
        // A game's message after another one saves the device's own mode,
        // not the lighting the first one showed.
        auto lit = std::find_if(gameLitDevices_.begin(), gameLitDevices_.end(),
                                [device](const GameLitDevice& each) { return each.device == device; });
        // The first event for a device takes its current mode. Later events reuse the stored
        // modeBefore, so the mode from before the first game event is the one kept.
        const uint8_t ownMode = lit != gameLitDevices_.end() ? lit->modeBefore : device->LightState().mode;
        const CLightControlUI::GameLighting shown =
            page->ShowGameLighting(*device, static_cast<int64_t>(wParam), static_cast<int64_t>(lParam), ownMode);
        if (shown != CLightControlUI::GameLighting::Ignored) {
            // An entry is added only when the page showed the lighting. modeSaved, once set, stays
            // true until the list is restored.
            if (lit == gameLitDevices_.end())
                lit = gameLitDevices_.insert(gameLitDevices_.end(), {device, false, ownMode});
            if (shown == CLightControlUI::GameLighting::ShownAndSaved)
                lit->modeSaved = true;
        }
    }
    // The timer is rearmed on every event, even an ignored one or one with no device shown.
    SetTimer(kTimerGameLighting, kGameLightingMs);
}

void CMainWnd::RestoreGameLighting()
{
    // Without a game's lighting on any device the current one stores its
    // own again.
    std::vector<GameLitDevice> lit = std::move(gameLitDevices_);
    // A moved-from vector is only valid with unspecified contents; clearing it makes sure that
    // events arriving later start a fresh list.
    gameLitDevices_.clear();
    if (lit.empty())
        if (CKestrelUSBDevice* device = CurrentDevice())
            lit.push_back({device, false, device->LightState().mode});
    for (const GameLitDevice& each : lit)
        if (CLightControlUI* page = each.device->LightPage())
            page->RestoreGameLighting(*each.device, each.modeSaved, each.modeBefore);
}

void CMainWnd::OnPowerBroadcast(ui::WParam event)
{
    if (event == ui::Power::ResumeAutomatic) {
        awake_ = true;
        // On resume the remembered choice is sent again; on suspend 0 is sent, but lightControl_
        // keeps the choice for the next resume.
        SetLightControl(lightControl_);
    } else if (event == ui::Power::Suspend) {
        awake_ = false;
        SetLightControl(0);
    }
}

void CMainWnd::SendToolReport()
{
    if (!services_.link || !services_.link->SendToolReport(kToolReportCopyDataId, BuildToolReport(kToolReportVersion)))
        Trace("main window: no service tool listens for the report");
}

void CMainWnd::ApplyLanguage(int index)
{
    // Choosing the language already shown changes nothing, so no fonts, texts or child windows are
    // touched.
    if (index == languageIndex_)
        return;
    // Fonts change only when ChangeOnSwitch reports that the old and new index need different
    // faces.
    if (InterfaceFonts::ChangeOnSwitch(languageIndex_, index))
        InterfaceFonts::Apply(manager_, InterfaceFonts::FaceForLanguage(index));
    languageIndex_ = index;
    // Without its entry the texts stay as they are and the remembered
    // choice is kept.
    if (const auto entry = LanguageConfig::Entry(LanguageConfig::DefaultPath(), index)) {
        ui::ResourceManager& resources = ui::ResourceManager::Instance();
        resources.SetLanguageName(entry->name);
        resources.LoadLanguage(entry->file);
        resources.ReloadTexts();
        if (SettingsStore().WriteInt(LanguageConfig::kSettingName, entry->id))
            Trace("写成功！");
    } else {
        Trace("main window: language %d is not in Language.config", index);
    }
    manager_.Invalidate();
    // Only the child windows in slots 0, 1 and 3 that exist receive the new index.
    for (size_t child : {size_t{0}, size_t{1}, size_t{3}})
        if (childWindows_[child])
            ui::SendMessage(childWindows_[child], ui::Msg::LanguageChanged, static_cast<ui::WParam>(index), 0);
    manager_.NeedUpdate();
}
