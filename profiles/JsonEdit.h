#pragma once

#include <json/value.h>
#include <string_view>

// Writing into documents read from files. JsonCpp's own operator[] throws
// when the value has another type than the access needs; these first turn
// such a value into the container asked for, so a malformed member is
// replaced instead of ending the program.

// Member `key` of `parent`, made when missing; a parent that is not an
// object becomes an empty object first.
Json::Value& EditMember(Json::Value& parent, std::string_view key);

// Element `index` of `parent`, the array growing with nulls up to it; a
// parent that is not an array becomes an empty array first.
Json::Value& EditElement(Json::Value& parent, Json::ArrayIndex index);
