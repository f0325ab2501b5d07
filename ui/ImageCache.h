#pragma once

#include "ui/ImageDescription.h"
#include "ui/LoadedImage.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// A picture to draw and how many of its pixels make one pixel of the skin
// at DPI 96: 2 for the "@2x" picture the skin ships beside a plain one.
struct ScaledImage {
    std::shared_ptr<LoadedImage> image;
    int pixelScale = 1;
};

// Decoded pictures by file path and parsed image texts by their text, so each
// picture is decoded and each reference parsed once. A file that failed to
// load is remembered as missing until Clear().
class ImageCache {
public:
    // From this DPI on (150 %) a picture is drawn from its "@2x" file.
    static constexpr int kHighResolutionDpi = 144;

    void SetLoader(ImageLoader* loader);
    std::shared_ptr<LoadedImage> Get(const std::string& path);
    // The picture of `path` for drawing at `dpi`: at kHighResolutionDpi and
    // above the "@2x" file beside it ("name@2x.png" for "name.png") when
    // there is one, else the file itself.
    ScaledImage GetForDpi(const std::string& path, int dpi);
    static std::string HighResolutionPath(const std::string& path);
    const std::optional<ImageDescription>& Parse(std::string_view text);
    void Clear();

private:
    std::shared_ptr<LoadedImage> Load(const std::string& path, bool traceMissing);

    ImageLoader* loader_ = nullptr;
    std::map<std::string, std::shared_ptr<LoadedImage>> images_;
    std::map<std::string, std::optional<ImageDescription>, std::less<>> parsed_;
};

} // namespace ui
