#pragma once

#include <json/value.h>
#include <optional>
#include <string>
#include <vector>

// The macro list of a device, "macro.config" in the device's data folder (a
// JSON document):
//   { "MacroInfo": [ { "MacroName": NAME, "Guid": ID }, ... ] }
// The position of an entry is the macro index that key assignments carry.
// Each Guid that is a plain file name names the macro file Guid + ".mac"
// beside the list; an entry whose Guid is not stays in the list (keeping
// the positions of the others) but names no file.
class MacroListDocument {
public:
    static constexpr const char* kFileName = "macro.config";
    static constexpr const char* kMacroExtension = ".mac";
    static constexpr int kMaxMacros = 50;

    struct Entry {
        std::string name;
        std::string guid;
        bool operator==(const Entry&) const = default;
    };

    MacroListDocument() = default;
    explicit MacroListDocument(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    // Reads the list file at `path`. A file that is there but holds no list
    // is renamed to `path` + ".bak" (and traced) so that nothing overwrites
    // it; it and a missing file give nothing.
    static std::optional<MacroListDocument> Read(const std::string& path);
    bool Write(const std::string& path) const;

    const std::vector<Entry>& Entries() const { return entries_; }
    size_t Count() const { return entries_.size(); }
    std::vector<std::string> Names() const;
    // The entry holding `guid`: `hint` when that one does, else the first;
    // -1 when none does.
    int Find(const std::string& guid, int hint = -1) const;
    bool NamesFile(const std::string& guid) const { return Find(guid) >= 0; }

    void Append(Entry entry) { entries_.push_back(std::move(entry)); }
    void Remove(size_t index);
    void SetName(size_t index, const std::string& name);

    // The macro file of an identifier in `folder`; empty when the identifier
    // is not a plain file name.
    static std::string MacroPath(const std::string& folder, const std::string& guid);

private:
    std::vector<Entry> entries_;
};
