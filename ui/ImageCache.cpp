/*
 * Caches decoded pictures by file path and parsed image texts by their text, so each is loaded or
 * parsed once. GetForDpi tries the "@2x" path first at high DPI, without tracing when it is
 * absent, and falls back to the plain path.
 */
#include "ui/ImageCache.h"

#include "base/Trace.h"
#include "ui/ImageTextParser.h"

namespace ui {

void ImageCache::SetLoader(ImageLoader* loader)
{
    loader_ = loader;
    // Pictures from the old loader would be stale, so the picture map is emptied; parsed texts do
    // not depend on the loader and stay.
    images_.clear();
}

std::shared_ptr<LoadedImage> ImageCache::Get(const std::string& path)
{
    return Load(path, true);
}

ScaledImage ImageCache::GetForDpi(const std::string& path, int dpi)
{
    // A skin may ship a picture at one size only: then the plain one serves.
    if (dpi >= kHighResolutionDpi)
        if (auto image = Load(HighResolutionPath(path), false))
            return {std::move(image), 2};
    return {Load(path, true), 1};
}

std::string ImageCache::HighResolutionPath(const std::string& path)
{
    const size_t name = path.find_last_of('/') + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= name)
        dot = path.size();
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

std::shared_ptr<LoadedImage> ImageCache::Load(const std::string& path, bool traceMissing)
{
    auto it = images_.find(path);
    if (it != images_.end())
        return it->second;
    std::shared_ptr<LoadedImage> image = loader_ ? loader_->Load(path) : nullptr;
    if (!image && traceMissing)
        Trace("image %s cannot be loaded", path.c_str());
    // A null result is stored too, so a missing file is asked of the loader once, not on every
    // draw.
    images_.emplace(path, image);
    return image;
}

const std::optional<ImageDescription>& ImageCache::Parse(std::string_view text)
{
    auto it = parsed_.find(text);
    if (it == parsed_.end())
        it = parsed_.emplace(std::string(text), ImageTextParser::Parse(text)).first;
    return it->second;
}

void ImageCache::Clear()
{
    images_.clear();
    parsed_.clear();
}

} // namespace ui
