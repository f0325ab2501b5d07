#pragma once

#include <QPainter>

// The power widget's marks on a 16 x 16 grid: the power states, the
// wireless mark, the phone types of the mouse pad's charger, and the
// selector's synchronised-lighting switch.
namespace skin {

enum class PowerState { OnBattery, Charging, ChargingWireless, OnCable };
enum class PhoneType { Iphone, Samsung, Other, NoDevice };

void DrawPowerState(QPainter& painter, PowerState state);
void DrawWirelessMark(QPainter& painter);
void DrawPhoneType(QPainter& painter, PhoneType type);
void DrawSynchroSwitch(QPainter& painter, bool on);

} // namespace skin
