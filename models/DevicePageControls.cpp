/*
 * Binds the controls of a device page: the select panel's key buttons and LED previews, found by
 * indexed names, and the tab layouts that switch views for a page index. It also paints the LED
 * previews from a light frame. Bind must run before Preview, because Bind fills the preview slots
 * and resets lastPainted_. Preview then uses lastPainted_ to repaint only the LEDs whose colour
 * changed.
 */
#include "models/DevicePageControls.h"

#include "device/catalogue/DeviceIdentity.h"
#include "models/IndexedName.h"
#include "models/LedPreviewControl.h"
#include "ui/Control.h"
#include "ui/TabLayout.h"

#include <algorithm>

namespace {

// How an LED preview starts: white at full intensity.
constexpr LedColour kStartLight{255, 255, 255, 255};

// Returns null when no tab layout has that name.
ui::TabLayout* FindTabs(ui::Control* page, std::string_view name)
{
    return dynamic_cast<ui::TabLayout*>(page->FindIf([name](ui::Control* c) { return c->GetName() == name; }));
}

} // namespace

void DevicePageControls::Bind(ui::Control* page)
{
    // Every light slot starts as white at full intensity, so the first repainting preview
    // invalidates any LED that is not white.
    lastPainted_.assign(lightControls_.size(), kStartLight);
    // The page itself is excluded, and the panel may match either by class or by name.
    selectPanel_ = page->FindIf([page](ui::Control* c) {
        return c != page && (c->IsClass("SelectPanel") || c->GetName() == "SelectPanel");
    });
    if (!selectPanel_)
        return;
    // The callback always returns false, so the search visits every control and acts as a walk. A
    // name is split into a prefix and a number, and numbers beyond the slot arrays are ignored.
    selectPanel_->FindIf([this](ui::Control* control) {
        if (!control->IsClass("DeviceKeyButton"))
            return false;
        const auto name = IndexedName::Split(control->GetName());
        if (!name)
            return false;
        const auto slot = static_cast<size_t>(name->number);
        if (name->prefix == "key_" && slot < keyButtons_.size()) {
            keyButtons_[slot] = control;
        } else if (name->prefix == "light_" && slot < lightControls_.size()) {
            lightControls_[slot] = control;
            previews_[slot] = dynamic_cast<LedPreviewControl*>(control);
            if (previews_[slot])
                previews_[slot]->ShowLight(0xFFFFFF, 255, true);
        }
        return false;
    });
}

void DevicePageControls::ShowPage(ui::Control* page, int pageIndex, int kind)
{
    // The switches are looked up only on the first call. Later calls reuse the results, even when
    // a lookup found nothing.
    if (!switchesFound_) {
        switchesFound_ = true;
        functionSwitch_ = FindTabs(page, "device_function_switch");
        keyFunctionSwitch_ = FindTabs(page, "device_key_function_switch");
    }
    const auto selectDevice = [this](int tab) {
        if (functionSwitch_)
            functionSwitch_->SelectItem(tab);
    };
    // A key-function tab is only reached through device tab 0, so that tab is selected first.
    const auto selectKeyFunction = [&](int tab) {
        selectDevice(0);
        if (keyFunctionSwitch_)
            keyFunctionSwitch_->SelectItem(tab);
    };
    switch (pageIndex) {
    case 2:
    case 6:
        selectKeyFunction(1);
        break;
    case 3:
    case 8:
        selectDevice(1);
        break;
    case 4:
        // Page 4 depends on the kind: keyboards and mice get device tab 3, and every other kind
        // gets key-function tab 2.
        if (kind == kKindKeyboard || kind == kKindMouse)
            selectDevice(3);
        else
            selectKeyFunction(2);
        break;
    case 7:
        selectKeyFunction(2);
        break;
    case 5:
        selectDevice(2);
        break;
    default:
        selectKeyFunction(0);
        break;
    }
}

void DevicePageControls::Preview(std::span<const LedColour> frame, bool repaint)
{
    // Only as many LEDs as both the frame and the preview slots hold are drawn, and slots added by
    // the resize start as white.
    const size_t count = std::min(frame.size(), previews_.size());
    lastPainted_.resize(count, kStartLight);
    for (size_t i = 0; i < count; ++i) {
        LedPreviewControl* preview = previews_[i];
        if (!preview || !lightControls_[i]->IsVisible())
            continue;
        const LedColour& led = frame[i];
        // Packs the colour as 0xRRGGBB: red 255, green 128, blue 0 give 0xFF8000.
        preview->ShowLight((uint32_t{led.red} << 16) | (uint32_t{led.green} << 8) | led.blue, led.intensity, true);
        // Only an LED whose colour changed is repainted, never the whole
        // device picture: a page without LED previews paints nothing.
        if (repaint && !(led == lastPainted_[i])) {
            // lastPainted_ advances only when a repaint happens. A colour shown while repaint is
            // false is therefore still invalidated on the next repainting call.
            lightControls_[i]->Invalidate();
            lastPainted_[i] = led;
        }
    }
}
