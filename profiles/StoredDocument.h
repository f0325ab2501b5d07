#pragma once

#include <json/value.h>
#include <string>

// A per-user document read for an edit. `document` is the file's JSON object,
// or null when there is none to edit; `damaged` tells the two kinds of null
// apart: set when the file is there with content that is not a JSON object
// (it does not parse, or parses to something else). A damaged file keeps its
// bytes: nothing writes over it as a repair.
struct StoredDocument {
    Json::Value document;
    bool damaged = false;
};

StoredDocument ReadStoredDocument(const std::string& path);
