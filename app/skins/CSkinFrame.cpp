/*
 * Builds and runs the skin chooser pop-up. Open makes it from its layout, sizes it by the owner's
 * DPI and hangs it under the anchor. Notify turns clicks on its named buttons into skin records
 * broadcast to every receiver, and writes image choices and resets to main.ini. Losing activation
 * closes it, and OnFinalMessage deletes the object once its window has gone, so a caller must not
 * keep the pointer Open returns after the chooser closes.
 */
#include "app/skins/CSkinFrame.h"

#include "app/dialogs/FileDialogs.h"
#include "app/skins/SkinChangeNotifier.h"
#include "app/skins/SkinSettings.h"
#include "base/Trace.h"
#include "ui/Control.h"
#include "ui/Platform.h"
#include "ui/TabLayout.h"
#include "ui/WindowRegistry.h"

namespace {

// Tab indices of the "skin_tab" layout: the page of images first, then the page of colours.
constexpr int kImagePage = 0;
constexpr int kColourPage = 1;

// A failed store only leaves a trace; the broadcast choice still shows for this run.
void StoreOrTrace(bool stored)
{
    if (!stored)
        Trace("skin chooser: main.ini cannot be written");
}

} // namespace

CSkinFrame* CSkinFrame::Open(ui::WindowHandle owner, ui::Control& anchor)
{
    // The owner must be a registered window, because its paint manager gives the DPI and its
    // client coordinates place the pop-up.
    ui::WindowImplBase* ownerWindow = ui::WindowRegistry::Instance().Find(owner);
    if (!ownerWindow || !ui::Platform::Current())
        return nullptr;
    auto* frame = new CSkinFrame(owner);
    // A pop-up: a press outside it or Escape closes it.
    if (!frame->CreatePopup(owner, {0, 0, 1, 1}) || !frame->GetPaintManager().GetRoot()) {
        Trace("skin chooser: skin.xml cannot be shown");
        // Once a native window exists, the frame goes with it through OnFinalMessage; without one,
        // nothing else would delete it.
        if (frame->GetHandle())
            frame->DestroyWindow();
        else
            delete frame;
        return nullptr;
    }
    frame->SetWindowTitle("skinframe");
    ui::PaintManager& manager = frame->GetPaintManager();
    manager.SetDpi(ownerWindow->GetPaintManager().GetDpi());
    // The layout's initial size is scaled after the owner's DPI is set on the line before, so the
    // pop-up matches the owner's scale.
    const ui::Size size{manager.Scale(manager.GetInitSize().cx), manager.Scale(manager.GetInitSize().cy)};
    const ui::Rect& button = anchor.GetPos();
    // This puts the pop-up's top-right corner at the button's bottom-right. For example, a button
    // whose right edge is at x=400 and a pop-up 300 wide give a left edge at x=100 in owner client
    // coordinates, which are then converted to screen coordinates.
    const ui::Point corner = ownerWindow->ClientToScreen({button.right - size.cx, button.bottom});
    frame->MoveWindow({corner.x, corner.y, corner.x + size.cx, corner.y + size.cy});
    frame->ShowWindow(true, true);
    return frame;
}

void CSkinFrame::Notify(ui::Notification& notification)
{
    // Only clicks that have a sender are handled; every other notification is ignored.
    if (notification.type != "click" || !notification.sender)
        return;
    ui::Control& sender = *notification.sender;
    const std::string& name = sender.GetName();
    SkinChangeNotifier& notifier = SkinChangeNotifier::Instance();
    if (name == "skin_image_btn") {
        // Image choices go out with isColour 0 and, unlike colour picks, are also written to
        // main.ini so the next run starts with them.
        notifier.Broadcast({0, 0, sender.GetBkImage(), false});
        StoreOrTrace(SkinSettings::StoreChosenImage(SkinSettings::DefaultPath(), sender.GetBkImage()));
    } else if (name == "skin_color_btn") {
        notifier.Broadcast({1, sender.GetBkColor(), {}, false});
    } else if (name == "skin_color") {
        ShowTab(kColourPage);
    } else if (name == "skin_image") {
        ShowTab(kImagePage);
    } else if (name == "skin_reset") {
        // Reset broadcasts the skin's default image and stores FLAGS 0, so a later run reads no
        // remembered choice.
        notifier.Broadcast({0, 0, SkinSettings::kDefaultImage, false});
        StoreOrTrace(SkinSettings::StoreReset(SkinSettings::DefaultPath()));
    } else if (name == "skin_Custom") {
        // The dialog opens once the chooser has gone, as it would go anyway
        // when the dialog takes the focus.
        if (ui::Platform* platform = ui::Platform::Current())
            platform->Loop().Post([owner = owner_] { PickOwnPicture(owner); });
        // The posted task captures only the owner handle, because this frame may already be
        // deleted when the task runs.
        Close(0);
    }
}

void CSkinFrame::PickOwnPicture(ui::WindowHandle owner)
{
    // A picked file goes out with imageIsFile true, so receivers treat it as a path; it is not
    // stored across runs.
    const ui::FileDialogResult picked = PickOpenFile(owner, FileDialogs::BackgroundFilters());
    if (picked.accepted)
        SkinChangeNotifier::Instance().Broadcast({0, 0, picked.path, true});
}

void CSkinFrame::ShowTab(int page)
{
    // Does nothing when the layout has no "skin_tab" control or that control is not a tab layout.
    if (auto* tabs = dynamic_cast<ui::TabLayout*>(manager_.FindControl("skin_tab")))
        tabs->SelectItem(page);
}

ui::LResult CSkinFrame::HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam)
{
    // An Activate message with wParam 0 closes the chooser, which is how a press elsewhere
    // dismisses it.
    if (message == ui::Msg::Activate && wParam == 0) {
        Close(0);
        return 0;
    }
    return WindowImplBase::HandleMessage(message, wParam, lParam);
}

// The frame owns itself and is deleted here, so it must be made with new, as Open does.
void CSkinFrame::OnFinalMessage(ui::WindowHandle) { delete this; }
