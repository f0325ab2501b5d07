#pragma once

#include "base/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <json/reader.h>
#include <memory>
#include <sstream>
#include <string>

// What the profile tests share: documents written as text and read back.
namespace profiletest {

inline Json::Value Parse(const std::string& text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        throw std::runtime_error("test document does not parse: " + errors);
    return value;
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The file's text is the styled writer's form of what it holds.
inline bool IsStyled(const std::string& path)
{
    const Json::Value value = ReadJsonFile(path);
    return !value.isNull() && ReadText(path) == StyledJsonText(value);
}

} // namespace profiletest
