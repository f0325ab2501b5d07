#pragma once

#include "ui/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

// One parsed image reference of a skin: which file, which part of it, where in
// the control it goes and how it is treated. Parsed once from the image text
// (ImageTextParser) and handed to the canvas for every draw.
struct ImageDescription {
    std::string file;               // relative to the skin folder, or absolute
    std::optional<Rect> source;     // part of the picture; whole picture when absent
    std::optional<Rect> dest;       // relative to the control's rectangle; whole control when absent
    Rect corner;                    // nine-slice margins in picture pixels (0: plain stretch)
    std::optional<uint32_t> mask;   // this ARGB colour is drawn transparent
    int fade = 255;                 // opacity 0..255
    bool hole = false;              // nine-slice without the middle part
    bool xtiled = false;            // middle repeats across instead of stretching
    bool ytiled = false;            // middle repeats down instead of stretching
    bool operator==(const ImageDescription&) const = default;
};

// The description of a picture drawn from a file with `pixelScale` pixels
// per skin pixel: the part of the picture and the nine-slice margins, which
// the skin gives for the plain picture, in that file's pixels.
inline ImageDescription InPicturePixels(ImageDescription description, int pixelScale)
{
    if (pixelScale == 1)
        return description;
    const auto scaled = [pixelScale](const Rect& r) {
        return Rect{r.left * pixelScale, r.top * pixelScale, r.right * pixelScale, r.bottom * pixelScale};
    };
    if (description.source)
        description.source = scaled(*description.source);
    description.corner = scaled(description.corner);
    return description;
}

// What the program adds when it draws an image: a tint colour with a strength.
// White pixels take the colour; the strength (0..255) scales the alpha.
struct ImageTint {
    uint32_t colour = 0xFFFFFFFF;
    int strength = 255;
};

} // namespace ui
