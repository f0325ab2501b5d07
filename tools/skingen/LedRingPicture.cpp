/*
 * Holds the steps shared by the LED-segment pictures. DrawPartShape paints one part's white shape
 * shifted so its page box starts at the origin, and LedPanelLayout writes the panel XML with the
 * body image and one light button per LED.
 */
#include "tools/skingen/LedRingPicture.h"

#include <sstream>

namespace skin {

void DrawPartShape(QPainter& painter, const PicturePart& part, qreal scale)
{
    // The box is in page pixels and the shape is in grid units, so the origin is divided by scale
    // first. For example, a box left of 50 at scale 200/240 moves the shape 60 grid units.
    painter.translate(-QPointF(part.box.topLeft()) / scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(part.shape);
}

std::string LedPanelLayout(const LedPanel& panel)
{
    const std::string folder = "common/device/" + panel.imageFolder + "/";
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << panel.comment << "<SelectPanel name=\"" << panel.name << "\" width=\"" << panel.width << "\" height=\""
        << panel.height << "\" bkimage=\"" << folder << "body.png\">\n";
    for (int led = 0; led < panel.leds; ++led) {
        // panel.box must be set, since calling an empty std::function throws.
        const QRect box = panel.box(led);
        // Right and bottom are written as left + width and top + height.
        xml << "  <DeviceKeyButton name=\"light_" << led << "\" float=\"true\" pos=\"" << box.left() << ','
            << box.top() << ',' << box.left() + box.width() << ',' << box.top() + box.height() << "\" lightimage=\""
            << folder << "led_" << led << ".png\" mouse=\"false\"/>\n";
    }
    xml << "</SelectPanel>\n";
    return xml.str();
}

} // namespace skin
