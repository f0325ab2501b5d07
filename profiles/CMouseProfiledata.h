#pragma once

#include "profiles/CBasicProfiledata.h"

// The mouse's profile: the common members plus its DPI stages
// ("DPIStages"), pointer settings ("SystemStages"), report rate
// ("ReportStages") and movement correction presets ("CorrectInfo").
class CMouseProfiledata : public CBasicProfiledata {
public:
    // Reads "DPIStages": the active stage, and each stage merged into the
    // cached list by position. Stages past those read keep their cached
    // values, so a profile with fewer stages leaves the previous profile's
    // later ones in the list.
    std::vector<DpiStageRecord> GetDpiStages();
    // Writes stage i into element i of "StageDPIs"; later elements stay.
    void SetDpiStages(const std::vector<DpiStageRecord>& stages);
    // As last read or set; does not read the document.
    int GetActiveStage() const { return activeStage_; }
    void SetActiveStage(int stage);
    // Zero unless the document has "SystemStages"; the report rate is read
    // only then, from "ReportStages".
    MouseSystemRecord GetSystemSettings();
    void SetSystemSettings(const MouseSystemRecord& record);
    // Read only: the program never writes the presets.
    std::vector<CorrectInfoEntry> GetCorrectInfo();

private:
    std::vector<DpiStageRecord> dpiStages_;
    int activeStage_ = 0;
    MouseSystemRecord system_;
    std::vector<CorrectInfoEntry> correctInfo_;
};
