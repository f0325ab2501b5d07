#pragma once

#include "models/KeyMarkControl.h"
#include "models/LedPreviewControl.h"
#include "ui/Button.h"

#include <cstdint>
#include <string>

// One key or LED of a device picture ("DeviceKeyButton"): a button that
// draws, over its own status image, its light image tinted with the LED's
// colour and brightness, and its key-set image while that is shown. A double
// click sends "dbclick"; the device picture's "SelectPanel" marks it selected.
class CDeviceKeyButtonUI : public ui::Button, public LedPreviewControl, public KeyMarkControl {
public:
    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;
    bool SetAttribute(std::string_view name, std::string_view value) override;
    void DoEvent(ui::UiEvent& event) override;

    // Stored for the page's next repaint; the widget asks for none itself.
    void ShowLight(uint32_t colour, uint8_t intensity, bool shown) override;
    uint32_t LightColour() const { return lightColour_; }
    uint8_t LightIntensity() const { return static_cast<uint8_t>(lightIntensity_); }
    bool LightShown() const { return lightShown_; }

    void SetKeySetHidden(bool hidden) override;
    bool IsKeySetHidden() const { return keySetHidden_; }
    bool IsSelected() const { return selected_; }
    void SetSelected(bool selected) { selected_ = selected; }

protected:
    void PaintStatusImage(ui::Canvas& canvas) override;

private:
    std::string lightImage_;
    std::string keySetImage_;
    uint32_t lightColour_ = 0x000000FF;
    uint32_t lightIntensity_ = 200;
    bool lightShown_ = false;
    bool keySetHidden_ = true;
    bool selected_ = false;
};
