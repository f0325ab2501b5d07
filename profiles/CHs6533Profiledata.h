#pragma once

#include "profiles/CBasicProfiledata.h"

#include <string>
#include <vector>

// The headset's profile: the common members plus its voice changer,
// equaliser and microphone settings ("SystemSetStages"), the band values of
// the twelve equaliser presets ("EQHzValueInfo", rows 1 to 12) and the
// user's own curves ("CustomEQNameInfo", "CustomEQHzValueInfo").
class CHs6533Profiledata : public CBasicProfiledata {
public:
    static constexpr int kBandCount = 10;
    static constexpr int kCustomCurveCount = 20;
    static constexpr int kCustomEqType = 13;

    // The row of "EQHzValueInfo" an equaliser type uses: 1 to 12 their own,
    // 0 and anything else but 13 the first preset; -1 for 13 (the custom curve).
    static int EqRow(int eqType);

    HeadsetSystemRecord GetSystemSettings();
    void SetSystemSettings(const HeadsetSystemRecord& record);

    // The ten band values of a preset; empty for the custom type 13. A row
    // that is missing (or not a list) is created with ten zeros.
    std::vector<int> GetEqValues(int eqType);
    // Writes the values the list holds (at most ten); nothing for type 13.
    void SetEqValues(int eqType, const std::vector<int>& values);

    // Names in list order, UTF-8; empty without "CustomEQNameInfo".
    std::vector<std::string> GetCustomEqNames();
    void SetCustomEqNames(const std::vector<std::string>& names);

    // One custom curve (0 to 19) as GetEqValues reads a preset; any other
    // index, or one past the stored curves, reads as ten zeros and leaves
    // the document as it is.
    std::vector<int> GetCustomEqValues(int index);
    void SetCustomEqValues(int index, const std::vector<int>& values);
    // Removes a curve's values so the later curves move up with their names.
    void RemoveCustomEqValues(int index);

private:
    static std::vector<int> ReadBands(Json::Value& row);
    static void WriteBands(Json::Value& row, const std::vector<int>& values);

    HeadsetSystemRecord system_;
};
