#include "ui/qt/QtImageLoader.h"

#include "base/RegularFile.h"

#include <QPixmap>

namespace ui {

QtLoadedImage::QtLoadedImage(QImage image) : LoadedImage(image.width(), image.height()), image_(std::move(image)) {}

std::shared_ptr<LoadedImage> QtImageLoader::Load(const std::string& path)
{
    QImage image = ReadImage(path);
    if (image.isNull())
        return nullptr;
    // Qt reads "@2x" in a file name as a pixel ratio; the toolkit scales
    // pictures itself and draws them pixel for pixel.
    image.setDevicePixelRatio(1);
    return std::make_shared<QtLoadedImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QImage QtImageLoader::ReadImage(const std::string& path)
{
    std::string bytes;
    if (!ReadRegularFile(path, bytes))
        return {};
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}

QIcon QtImageLoader::ReadIcon(const std::string& path)
{
    const QImage image = ReadImage(path);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace ui
