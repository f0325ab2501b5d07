/*
 * Loads a language file or XML text into a display name and a table of texts keyed by id, each
 * load replacing what was there before. Both loaders parse with pugixml and share Fill. Find
 * answers a pointer into the table, or nullptr for an unknown id.
 */
#include "ui/LanguageTable.h"

#include "base/RegularFile.h"
#include "base/Trace.h"

#include <pugixml.hpp>

namespace ui {

namespace {

// Reads the name of <Language> and its <Text> children; `what` names the source in traces. A later
// <Text> with an id already seen overwrites the earlier text, and one without an id is skipped
// without failing the load.
bool Fill(const pugi::xml_document& document, std::string& name, std::map<std::string, std::string, std::less<>>& texts,
          const char* what)
{
    pugi::xml_node root = document.child("Language");
    if (!root) {
        Trace("language file %s: no <Language> element", what);
        return false;
    }
    name = root.attribute("name").as_string();
    for (pugi::xml_node text : root.children("Text")) {
        std::string id = text.attribute("id").as_string();
        if (id.empty()) {
            Trace("language file %s: <Text> without id skipped", what);
            continue;
        }
        texts[id] = text.text().as_string();
    }
    return true;
}

} // namespace

bool LanguageTable::Load(const std::string& path)
{
    // Cleared first, so a failed load leaves an empty table rather than the previous language.
    Clear();
    std::string bytes;
    if (!ReadRegularFile(path, bytes)) {
        Trace("language file %s: missing, unreadable or not a regular file", path.c_str());
        return false;
    }
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size());
    if (!result) {
        Trace("language file %s: %s at offset %td", path.c_str(), result.description(), result.offset);
        return false;
    }
    return Fill(document, name_, texts_, path.c_str());
}

bool LanguageTable::LoadFromText(std::string_view xml)
{
    Clear();
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
    if (!result) {
        Trace("language text: %s at offset %td", result.description(), result.offset);
        return false;
    }
    return Fill(document, name_, texts_, "(text)");
}

void LanguageTable::Clear()
{
    texts_.clear();
    name_.clear();
}

// The std::less<> comparator lets a string_view be looked up without building a string. The
// pointer stays valid until the next Load, LoadFromText or Clear.
const std::string* LanguageTable::Find(std::string_view id) const
{
    auto it = texts_.find(id);
    return it == texts_.end() ? nullptr : &it->second;
}

} // namespace ui
