#pragma once

#include <json/value.h>
#include <optional>
#include <string>
#include <vector>

// The list file of a device kind, "ProfileList.ini" (a JSON document despite
// its name):
//   { "profilelist": [ { "profilename": NAME, "profileUUID": UUID,
//                        "profileislink": 0, "profilelinkmame": "" }, ... ],
//     "profileselect": INDEX }
// Each UUID names the profile file UUID + ".Json" beside the list. Members
// the program does not use are kept as read.
class ProfileListDocument {
public:
    static constexpr const char* kFileName = "ProfileList.ini";

    // A list without profiles.
    ProfileListDocument();

    // Reads the list file at `path`. Entries that are not objects, or whose
    // UUID cannot name a file, are left out. A file that is there but does
    // not parse as a list is renamed to `path` + ".bak" (and traced); it and a
    // missing file give nothing.
    static std::optional<ProfileListDocument> Read(const std::string& path);
    bool Write(const std::string& path) const;

    size_t Count() const { return entries().size(); }
    std::string Name(size_t index) const;
    std::string Uuid(size_t index) const;
    std::vector<std::string> Names() const;
    // "profileselect"; 0 when it is outside the list.
    int Selected() const;
    void SetSelected(int index);

    void Clear();
    void Append(const std::string& name, const std::string& uuid);
    void Remove(size_t index);
    void SetName(size_t index, const std::string& name);
    // The entry holding `uuid`: `hint` when that one does, else the first;
    // -1 when none does.
    int Find(const std::string& uuid, int hint = -1) const;

    const Json::Value& Document() const { return document_; }

private:
    const Json::Value& entries() const { return document_["profilelist"]; }
    Json::Value& entries() { return document_["profilelist"]; }

    Json::Value document_;
};
