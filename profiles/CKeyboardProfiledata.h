#pragma once

#include "profiles/CBasicProfiledata.h"

// The keyboard's profile: the common members plus its key repeat, polling
// rate and lock settings ("SystemStages") and the per-key colours of its ten
// custom light groups ("CustomLightMode").
class CKeyboardProfiledata : public CBasicProfiledata {
public:
    static constexpr int kCustomGroupCount = 10;

    static constexpr bool IsCustomGroup(int group) { return group >= 0 && group < kCustomGroupCount; }

    // Zero unless the document has "SystemStages"; each member keeps its low
    // 16 bits.
    KeyboardSystemRecord GetSystemSettings();
    void SetSystemSettings(const KeyboardSystemRecord& record);

    // The colours of `count` keys of one group. Missing or malformed entries
    // of a group 0 to 9 are created as zeros in the document (the next Save
    // writes them); any other group reads as zeros and leaves the document.
    std::vector<CustomLightColor> GetCustomLightColors(int group, int count);
    // Writes the colours the list holds into the group's first entries;
    // later entries stay. Nothing for a group outside 0 to 9.
    void SetCustomLightColors(const std::vector<CustomLightColor>& colors, int group);
    // As last read or set; does not read the document.
    const std::vector<CustomLightColor>& CustomColors() const { return customColors_; }

    // The group in use; 0 when the document has none (or not a number).
    int GetCustomLightGroup();
    void SetCustomLightGroup(int group);
    // True when the document has a "CustomLightMode" object.
    bool HasCustomLightMode() const;

private:
    KeyboardSystemRecord system_;
    std::vector<CustomLightColor> customColors_;
    int customGroup_ = 0;
};
