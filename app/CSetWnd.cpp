/*
 * The settings window. The main window creates it with new, and it deletes itself on its final
 * message. Before the modal run, the owner calls SetDpi, SetOwner and SetUpdateList. On windowinit
 * the window fills the language combo and starts the update check. Language changes are forwarded
 * to the owner window. A close is refused while an update row is busy unless CloseNow started it,
 * and the update threads are stopped on close, on destroy and in the destructor.
 */
#include "app/CSetWnd.h"

#include "app/LanguageConfig.h"
#include "base/JsonFile.h"
#include "base/JsonRead.h"
#include "base/Trace.h"
#include "ui/Combo.h"
#include "ui/Control.h"
#include "ui/ListLabelElement.h"
#include "ui/TabLayout.h"
#include "ui/WindowRegistry.h"
#include "update/CUpdateInfoListItemUI.h"
#include "update/UpdateDownload.h"
#include "update/UpdateWorker.h"

#include <algorithm>

namespace {

// The DPIs SetDpi accepts; any other value falls back to kDefaultDpi.
constexpr std::array<int, 7> kDpis = {48, 72, 96, 120, 144, 168, 192};
constexpr std::array<const char*, 6> kWindowButtons = {"closebtn", "maxbtn",   "restorebtn",
                                                       "minbtn",   "menubtn", "laterbtn"};

} // namespace

CSetWnd::CSetWnd(Services services) : services_(std::move(services)), ids_(RegisteredMessages::Register()) {}

CSetWnd::~CSetWnd()
{
    StopUpdateThreads();
}

void CSetWnd::OnFinalMessage(ui::WindowHandle)
{
    // The window owns itself. It must be created with new, and nothing may use it after this.
    delete this;
}

void CSetWnd::InitWindow()
{
    for (size_t i = 0; i < kWindowButtons.size(); ++i)
        windowButtons_[i] = manager_.FindControl(kWindowButtons[i]);
    updateList_ = manager_.FindControl("device_update_list_info");
    languageList_ = manager_.FindControl("Language_combox_info");
    SetIcon("icon/veltrane.png");
    ResizeClient(manager_.Scale(kWidth), manager_.Scale(kHeight));
}

void CSetWnd::SetDpi(int dpi)
{
    // A value equal to the current dpi_ is accepted even if it is not in the list. Example: 110
    // while dpi_ is 96 is traced and replaced by kDefaultDpi.
    if (dpi != dpi_ && std::find(kDpis.begin(), kDpis.end(), dpi) == kDpis.end()) {
        Trace("SET_WND DPI SET ERROR");
        dpi = kDefaultDpi;
    }
    dpi_ = dpi;
    ApplyDpi(dpi);
}

void CSetWnd::SetOwner(ui::WindowHandle owner, int languageIndex)
{
    ownerWindow_ = owner;
    languageIndex_ = languageIndex;
}

ui::Size CSetWnd::GetSize() const
{
    const ui::Rect rect = GetWindowRect();
    return {rect.Width(), rect.Height()};
}

void CSetWnd::SetUpdateList(std::vector<UpdateEntry> entries)
{
    entries_ = std::move(entries);
    // One empty record per entry, so records_ and entries_ keep the same length.
    records_.assign(entries_.size(), UpdateInfo{});
}

void CSetWnd::Notify(ui::Notification& notification)
{
    // Timer notifications are dropped before the sender's name is read.
    if (notification.type == "timer")
        return;
    const std::string name = notification.sender ? notification.sender->GetName() : std::string();
    if (notification.type == "windowinit") {
        OnFirstPaint();
    } else if (notification.type == "click") {
        OnClick(name);
    } else if (notification.type == "selectchanged" && name == "check_name_select") {
        OnTickChanged();
    } else if (notification.type == "itemselect" && notification.sender == languageList_) {
        // wParam carries the selected item's index, which is kept here and sent on to the owner
        // window.
        languageIndex_ = static_cast<int>(notification.wParam);
        ui::SendMessage(ownerWindow_, ui::Msg::LanguageChanged, static_cast<ui::WParam>(languageIndex_), 0);
    }
}

void CSetWnd::OnFirstPaint()
{
    FillLanguageList();
    StartUpdateCheck();
}

void CSetWnd::FillLanguageList()
{
    auto* combo = dynamic_cast<ui::Combo*>(languageList_);
    if (!combo)
        return;
    const Json::Value document = ReadJsonFile(LanguageConfig::DefaultPath());
    const Json::Value& languages = JsonArray(document, "Language");
    for (Json::ArrayIndex i = 0; i < languages.size(); ++i) {
        auto* element = new ui::ListLabelElement;
        element->SetText(JsonText(languages[i], "Language_text"));
        combo->Add(element);
    }
    combo->SelectItem(languageIndex_, false, false);
}

void CSetWnd::OnClick(const std::string& name)
{
    if (name == "closebtn" || name == "laterbtn") {
        // The later button closes the window just as the close button does.
        CloseNow();
    } else if (name == "minbtn") {
        DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Minimize, 0);
    } else if (name == "maxbtn") {
        DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Maximize, 0);
    } else if (name == "restorebtn") {
        DispatchMessage(ui::Msg::SysCommand, ui::SysCommand::Restore, 0);
    } else if (name == "set_in_update_wnd_btn") {
        if (ui::Control* tip = manager_.FindControl("update_tishi_layout"))
            tip->SetVisible(false);
        // The window goes back to its base size, scaled, after the hint is hidden.
        ResizeClient(manager_.Scale(kWidth), manager_.Scale(kHeight));
    } else if (name == "update_fw_and_ap") {
        if (auto* tabs = dynamic_cast<ui::TabLayout*>(manager_.FindControl("get_update_tab_layout")))
            tabs->SelectItem(1);
    } else if (name == "update_OK_btn") {
        ConfirmUpdate();
    }
}

void CSetWnd::CloseNow()
{
    StopUpdateThreads();
    // Set before Close so the Close handler lets this close through even while an update row is
    // busy.
    closing_ = true;
    Close(0);
}

bool CSetWnd::UpdateInProgress()
{
    for (CUpdateInfoListItemUI* row : Rows())
        if (const int status = row->GetStatus(); status == 3 || status == 4 || status == 6)
            return true;
    return false;
}

void CSetWnd::ShowMaximisedState()
{
    const bool maximised = IsMaximized();
    // Acts only on a change of state.
    if (maximised == wasMaximised_)
        return;
    wasMaximised_ = maximised;
    if (ui::Control* button = manager_.FindControl("maxbtn"))
        button->SetVisible(!maximised);
    if (ui::Control* button = manager_.FindControl("restorebtn"))
        button->SetVisible(maximised);
}

void CSetWnd::OnDpiChanged(ui::WParam wParam, ui::LParam lParam)
{
    // The new DPI is taken from the low 16 bits of wParam before the base class handles the
    // message; a relayout follows.
    dpi_ = static_cast<int>(wParam & 0xFFFF);
    WindowImplBase::HandleMessage(ui::Msg::DpiChanged, wParam, lParam);
    manager_.NeedUpdate();
}

ui::LResult CSetWnd::HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam)
{
    // Update messages are handled first and consumed.
    if (HandleUpdateMessage(message, wParam, lParam))
        return 0;
    switch (message) {
    case ui::Msg::LanguageChanged:
        // The status line's date follows the new translation.
        if (updateStatus_ == 4)
            SetUpdateStatus(4);
        manager_.Invalidate();
        manager_.NeedUpdate();
        return 0;
    case ui::Msg::DpiChanged:
        OnDpiChanged(wParam, lParam);
        return 0;
    case ui::Msg::SysCommand: {
        // The window manager's close is the close button's.
        if ((wParam & 0xFFF0) == ui::SysCommand::Close) {
            CloseNow();
            return 0;
        }
        const ui::LResult result = WindowImplBase::HandleMessage(message, wParam, lParam);
        ShowMaximisedState();
        return result;
    }
    case ui::Msg::Close:
        // Refused while a row is busy, unless CloseNow set closing_.
        if (!closing_ && UpdateInProgress()) {
            Trace("settings window: not closed while an update runs");
            return 0;
        }
        StopUpdateThreads();
        return WindowImplBase::HandleMessage(message, wParam, lParam);
    case ui::Msg::Destroy:
        StopUpdateThreads();
        return WindowImplBase::HandleMessage(message, wParam, lParam);
    default:
        return WindowImplBase::HandleMessage(message, wParam, lParam);
    }
}
