#pragma once

#include "ui/Control.h"

#include <exception>
#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>
#include <memory>
#include <string>
#include <string_view>

// What the macro page's rows keep: each event as compact JSON text in the
// row's user data, and its controls found by name.
namespace MacroRowData {

template <class T>
T* FindNamed(ui::Control* root, std::string_view name)
{
    return dynamic_cast<T*>(root->FindIf([name](ui::Control* control) { return control->GetName() == name; }));
}

inline std::string CompactJson(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// The stored event of a row; null when the row holds none.
inline Json::Value ParseEvent(const std::string& text)
{
    if (text.empty())
        return Json::Value();
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value event;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &event, nullptr))
            return Json::Value();
    } catch (const std::exception&) {
        return Json::Value();
    }
    return event;
}

} // namespace MacroRowData
