#pragma once

#include "ui/FontInfo.h"

#include <QFont>
#include <string>
#include <vector>

namespace ui {

// Fonts from files as private application fonts: the program loads its font
// files at start and selects them by family name in the font table.
class QtFonts {
public:
    // The family names the file brings; none (and id -1) when the file is
    // missing or no font: text asking for its family then gets the system's
    // substitute.
    static std::vector<std::string> Load(const std::string& path, int* id = nullptr);
    static void Remove(int id);
    // Text asking for `face` is drawn in the first of `families` that is
    // installed; the following ones give the glyphs it lacks.
    static void SetSubstitutes(const std::string& face, const std::vector<std::string>& families);
    // The installed family text asking for `face` is drawn in.
    static std::string DrawnFamily(const std::string& face);
    // The Qt font of a font table entry (its size in pixels).
    static QFont ToQFont(const FontInfo& font);
};

} // namespace ui
