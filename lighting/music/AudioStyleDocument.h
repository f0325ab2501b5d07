#pragma once

#include "lighting/music/MusicStyle.h"

#include <json/value.h>
#include <string>

// The music window's styles, kept in "AudioFile.json" of the user's data
// folder as the "Device" member of that file. The shipped copy in the default
// data folder seeds it.
class AudioStyleDocument {
public:
    // Folders end in '/'.
    AudioStyleDocument(std::string userFolder, std::string defaultFolder);

    // At start: the user's file; when there is none, the shipped copy, which
    // is then written to the user's folder. A user's file that does not parse
    // is left alone (the shipped styles stand in) until a style is saved.
    void Load();
    // The style of the document (empty when absent); also kept as the current one.
    MusicStyle GetMusicStyle();
    // Keeps the style and writes it into the document (not yet the file).
    void SetMusicStyle(const MusicStyle& style);
    // The user's file with its "Device" member replaced by the document.
    bool SaveAudioDocument();
    // The shipped copy replaces the user's file and the document.
    void ResetAudioDocument();

    const MusicStyle& style() const { return style_; }
    const Json::Value& document() const { return document_; }

    static std::string FileName() { return "AudioFile.json"; }

private:
    std::string UserFile() const { return userFolder_ + FileName(); }
    std::string ShippedFile() const { return defaultFolder_ + "AudioFile" + ".json"; }

    std::string userFolder_;
    std::string defaultFolder_;
    Json::Value document_;
    MusicStyle style_;
};
