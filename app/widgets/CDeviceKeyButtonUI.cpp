/*
 * A device-key button that keeps two overlay image texts from its attributes, plus a light colour,
 * intensity and visibility set from outside. It paints them over the button's status image. A
 * double click is handled here alone. Presses, moves and releases go first to Button and then to
 * the parent SelectPanel, if there is one.
 */
#include "app/widgets/CDeviceKeyButtonUI.h"

#include "app/widgets/CSelectPanelUI.h"
#include "ui/UiEvent.h"

std::string_view CDeviceKeyButtonUI::GetClass() const
{
    return "DeviceKeyButton";
}

bool CDeviceKeyButtonUI::IsClass(std::string_view name) const
{
    return ui::MatchesClass(name, "DeviceKeyButton") || ui::Button::IsClass(name);
}

bool CDeviceKeyButtonUI::SetAttribute(std::string_view name, std::string_view value)
{
    if (name == "lightimage") {
        lightImage_ = value;
        Invalidate();
        return true;
    }
    if (name == "keysetimage") {
        keySetImage_ = value;
        Invalidate();
        return true;
    }
    // Accepted for the layouts that name it; it changes nothing.
    if (name == "gmnametextcolor")
        return true;
    return ui::Button::SetAttribute(name, value);
}

void CDeviceKeyButtonUI::ShowLight(uint32_t colour, uint8_t intensity, bool shown)
{
    lightColour_ = colour;
    lightIntensity_ = intensity;
    lightShown_ = shown;
}

void CDeviceKeyButtonUI::SetKeySetHidden(bool hidden)
{
    // Setting the same value again causes no repaint.
    if (hidden == keySetHidden_)
        return;
    keySetHidden_ = hidden;
    Invalidate();
}

void CDeviceKeyButtonUI::PaintStatusImage(ui::Canvas& canvas)
{
    ui::Button::PaintStatusImage(canvas);
    if (lightShown_ && !lightImage_.empty()) {
        // The top byte of the colour is forced to opaque and the low 24 bits are kept. For
        // example, 0x120000FF becomes 0xFF0000FF. The intensity is passed as the tint's second
        // value.
        const ui::ImageTint tint{0xFF000000u | (lightColour_ & 0xFFFFFFu), static_cast<int>(lightIntensity_)};
        DrawImage(canvas, lightImage_, &tint);
    }
    // The key-set image is drawn after the light, so it lies on top.
    if (!keySetHidden_ && !keySetImage_.empty())
        DrawImage(canvas, keySetImage_);
}

void CDeviceKeyButtonUI::DoEvent(ui::UiEvent& event)
{
    // Double clicks never reach Button. One outside the key, or on a disabled key, is simply
    // dropped.
    if (event.type == ui::EventType::DoubleClick) {
        if (IsEnabled() && GetPos().Contains(event.pt)) {
            SetState(ui::ControlState::Pushed | ui::ControlState::Captured, true);
            Notify("dbclick");
            Invalidate();
        }
        return;
    }
    ui::Button::DoEvent(event);
    // The picture's panel sees the press, moves and release too, so a drag
    // selection may start on a key.
    if (event.type == ui::EventType::ButtonDown || event.type == ui::EventType::PointerMove ||
        event.type == ui::EventType::ButtonUp)
        if (auto* panel = dynamic_cast<CSelectPanelUI*>(GetParent()))
            panel->TrackPointer(event);
}
