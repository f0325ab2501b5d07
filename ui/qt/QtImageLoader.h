#pragma once

#include "ui/LoadedImage.h"

#include <QIcon>
#include <QImage>

namespace ui {

// A picture decoded by Qt, kept premultiplied for fast drawing.
class QtLoadedImage : public LoadedImage {
public:
    explicit QtLoadedImage(QImage image);
    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

class QtImageLoader : public ImageLoader {
public:
    std::shared_ptr<LoadedImage> Load(const std::string& path) override;
    // The picture in a regular file (see ReadRegularFile); null otherwise.
    static QImage ReadImage(const std::string& path);
    // ReadImage as an icon; a null icon when there is no picture.
    static QIcon ReadIcon(const std::string& path);
};

} // namespace ui
