/*
 * Wraps Qt's font database for the toolkit: Load registers a font file's bytes as an application
 * font, SetSubstitutes maps a face to fallback families, and ToQFont turns a font table entry into
 * the QFont that drawing and DrawnFamily use.
 */
#include "ui/qt/QtFonts.h"

#include "base/RegularFile.h"
#include "base/Trace.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <algorithm>

namespace ui {

std::vector<std::string> QtFonts::Load(const std::string& path, int* id)
{
    // Set first so every failure path leaves -1.
    if (id)
        *id = -1;
    std::string bytes;
    if (!ReadRegularFile(path, bytes)) {
        Trace("font %s cannot be read", path.c_str());
        return {};
    }
    const int loaded =
        QFontDatabase::addApplicationFontFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (loaded < 0) {
        Trace("font %s is no font", path.c_str());
        return {};
    }
    if (id)
        *id = loaded;
    std::vector<std::string> families;
    // A file can bring more than one family, and all of them are returned.
    for (const QString& family : QFontDatabase::applicationFontFamilies(loaded))
        families.push_back(family.toStdString());
    return families;
}

void QtFonts::Remove(int id)
{
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
}

void QtFonts::SetSubstitutes(const std::string& face, const std::vector<std::string>& families)
{
    QStringList list;
    for (const std::string& family : families)
        list << QString::fromStdString(family);
    // Removed first, so a second call replaces the list instead of adding to it.
    QFont::removeSubstitutions(QString::fromStdString(face));
    QFont::insertSubstitutions(QString::fromStdString(face), list);
}

std::string QtFonts::DrawnFamily(const std::string& face)
{
    // A plain 14 px font of that face; QFontInfo reports the family Qt actually matched.
    return QFontInfo(ToQFont({face, 14, false, false, false})).family().toStdString();
}

QFont QtFonts::ToQFont(const FontInfo& font)
{
    QFont result;
    if (!font.family.empty())
        result.setFamily(QString::fromStdString(font.family));
    // Qt needs a positive pixel size, so 0 or a negative size becomes 1.
    result.setPixelSize(std::max(font.size, 1));
    result.setBold(font.bold);
    result.setUnderline(font.underline);
    result.setItalic(font.italic);
    return result;
}

} // namespace ui
