/*
 * Every profile setter writes through these. A replaced value loses whatever it held, so a string
 * member becomes an empty object.
 */
#include "profiles/JsonEdit.h"

Json::Value& EditMember(Json::Value& parent, std::string_view key)
{
    if (!parent.isObject())
        parent = Json::Value(Json::objectValue);
    return parent[Json::String(key)];
}

Json::Value& EditElement(Json::Value& parent, Json::ArrayIndex index)
{
    if (!parent.isArray())
        parent = Json::Value(Json::arrayValue);
    return parent[index];
}
