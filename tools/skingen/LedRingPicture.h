#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <functional>
#include <string>

// What the pictures whose LEDs are segments round a body share: a part's
// shape and its place on the page, the LED's white shape drawn at its box's
// origin, and the "SelectPanel" layout placing the LEDs over the body.
namespace skin {

struct PicturePart {
    QPainterPath shape; // in grid units
    QRect box;          // the control's rectangle on the page, whole pixels
};

// The part's white shape with its box's origin at 0, 0, the grid placed at `scale`.
void DrawPartShape(QPainter& painter, const PicturePart& part, qreal scale);

struct LedPanel {
    std::string comment;     // the layout's comment after the "generated" line
    std::string name;        // the SelectPanel's name
    std::string imageFolder; // under common/device/: body.png and led_N.png
    int width = 0;
    int height = 0;
    int leds = 0;
    std::function<QRect(int)> box; // each LED's box
};

std::string LedPanelLayout(const LedPanel& panel);

} // namespace skin
