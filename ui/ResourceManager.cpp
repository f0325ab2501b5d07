/*
 * Keeps the process-wide skin resources in one function-local instance: the skin folder, the
 * name-to-file index read from XML, a current and a fallback language table, fonts, images, and
 * per-class and named attribute sets. ResolvePath ties them together by looking names up in the
 * index, turning backslashes into slashes and joining relative paths to the skin folder.
 * SetSkinFolder and LoadResourceIndex must therefore come before paths are resolved. Language
 * changes make every paint manager lay out and repaint.
 */
#include "ui/ResourceManager.h"

#include "base/AppFolders.h"
#include "base/RegularFile.h"
#include "base/Trace.h"
#include "ui/AttributeValue.h"
#include "ui/PaintManager.h"

#include <algorithm>
#include <pugixml.hpp>

namespace ui {

ResourceManager& ResourceManager::Instance()
{
    static ResourceManager instance;
    return instance;
}

void ResourceManager::SetSkinFolder(std::string folder)
{
    // The trailing slash lets ResolvePath simply concatenate, so "C:\skin" becomes "C:/skin/".
    // Cached images are dropped because they were read relative to the old folder.
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    skinFolder_ = std::move(folder);
    images_.Clear();
}

bool ResourceManager::LoadResourceIndex(const std::string& file)
{
    // Cleared first, so a failed load leaves an empty index rather than the previous one.
    index_.clear();
    std::string path = ResolvePath(file);
    std::string bytes;
    if (!ReadRegularFile(path, bytes)) {
        Trace("resource index %s: missing, unreadable or not a regular file", path.c_str());
        return false;
    }
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size());
    if (!result) {
        Trace("resource index %s: %s", path.c_str(), result.description());
        return false;
    }
    pugi::xml_node root = document.child("Resources");
    if (!root) {
        Trace("resource index %s: no <Resources> element", path.c_str());
        return false;
    }
    for (pugi::xml_node layout : root.children("Layout")) {
        std::string name = layout.attribute("name").as_string();
        std::string target = layout.attribute("file").as_string();
        // An entry missing its name or file is traced and skipped. A repeated name keeps the later
        // file.
        if (name.empty() || target.empty()) {
            Trace("resource index %s: <Layout> needs name and file", path.c_str());
            continue;
        }
        index_[name] = target;
    }
    return true;
}

const std::string* ResourceManager::FindResource(std::string_view name) const
{
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &it->second;
}

std::string ResourceManager::ResolvePath(std::string_view name) const
{
    // "XML_MAIN" becomes its indexed file "main.xml" and then the skin folder plus "main.xml". A
    // name not in the index is used as it is. Only a leading '/' counts as absolute.
    std::string path(name);
    if (const std::string* target = FindResource(name))
        path = *target;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path.front() == '/')
        return path;
    return (skinFolder_.empty() ? SkinFolder() : skinFolder_) + path;
}

bool ResourceManager::LoadLanguage(const std::string& file)
{
    // An empty name clears the current language and returns false. Texts are reloaded whether or
    // not the load succeeded.
    bool loaded = !file.empty() && language_.Load(ResolvePath(file));
    if (file.empty())
        language_.Clear();
    ReloadTexts();
    return loaded;
}

bool ResourceManager::LoadFallbackLanguage(const std::string& file)
{
    // Unlike LoadLanguage, an empty name is passed on to Load rather than clearing the table.
    const bool loaded = fallback_.Load(ResolvePath(file));
    ReloadTexts();
    return loaded;
}

void ResourceManager::ReloadTexts()
{
    PaintManager::ForEach([](PaintManager& manager) {
        manager.NeedUpdate();
        manager.Invalidate();
    });
}

std::string ResourceManager::Translate(std::string_view id) const
{
    const std::string* text = language_.Find(id);
    if (!text)
        text = fallback_.Find(id);
    // The id itself is returned when neither table has it, so an untranslated key stays visible.
    return text ? *text : std::string(id);
}

void ResourceManager::SetSharedDefault(const std::string& className, std::string attributes)
{
    // Class names are lowercased both here and in FindSharedDefault, so lookup ignores case. Style
    // names are matched exactly.
    sharedDefaults_[ToLower(className)] = std::move(attributes);
}

const std::string* ResourceManager::FindSharedDefault(std::string_view className) const
{
    auto it = sharedDefaults_.find(ToLower(className));
    return it == sharedDefaults_.end() ? nullptr : &it->second;
}

void ResourceManager::SetSharedStyle(const std::string& name, std::string attributes)
{
    sharedStyles_[name] = std::move(attributes);
}

const std::string* ResourceManager::FindSharedStyle(std::string_view name) const
{
    auto it = sharedStyles_.find(name);
    return it == sharedStyles_.end() ? nullptr : &it->second;
}

void ResourceManager::Reset()
{
    // Only this object is reset. Paint managers are not told to repaint.
    skinFolder_.clear();
    index_.clear();
    language_.Clear();
    fallback_.Clear();
    languageName_.clear();
    sharedFonts_.Clear();
    images_.Clear();
    sharedDefaults_.clear();
    sharedStyles_.clear();
}

} // namespace ui
