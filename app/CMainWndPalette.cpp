// The colour palette dialog for a DPI stage's colour ("DPI_color_option_" + n).
#include "app/CMainWnd.h"

#include "lighting/CColorSelectWnd.h"
#include "lighting/DpiColourTarget.h"
#include "models/CKestrelUSBDevice.h"
#include "models/IndexedName.h"

namespace {

constexpr int kMouseKind = 2;
constexpr int kMouseReceiverKind = 6;

} // namespace

bool CMainWnd::OnPaletteClick(const std::string& name)
{
    const std::optional<IndexedName> indexed = IndexedName::Split(name);
    if (!indexed || indexed->prefix != "DPI_color_option_")
        return false;
    PickDpiStageColor(indexed->number);
    return true;
}

void CMainWnd::PickDpiStageColor(int stage)
{
    // One dialog at a time: a second click while it is open does nothing.
    if (childWindows_[kPaletteWindow])
        return;
    if (stage < 0 || stage >= DpiColourTarget::kStages)
        return;
    CKestrelUSBDevice* device = CurrentDevice();
    if (!device || (device->Kind() != kMouseKind && device->Kind() != kMouseReceiverKind))
        return;
    auto* target = dynamic_cast<DpiColourTarget*>(device);
    if (!target)
        return;
    uint32_t colour = target->GetDpiColour(stage);
    if (!PickColour(GetHandle(), currentDpi_, colour, &childWindows_[kPaletteWindow]))
        return;
    target->ChangeDpiColour(stage, colour);
    device->SaveProfile();
    device->WriteProfileRecord(0, 0, 1, screenWidth_, screenHeight_);
}
