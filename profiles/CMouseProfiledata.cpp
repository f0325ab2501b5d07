/*
 * Moves the mouse's DPI stages, pointer and report settings, and correction presets between typed
 * records and the profile's JSON document, caching each in a member. ReadDpiStage, WriteDpiStage,
 * ReadSystemStages, WriteSystemStages and ReadCorrectInfo convert the individual records. This
 * file chooses which sections are read, merged or written.
 */
#include "profiles/CMouseProfiledata.h"

#include "base/JsonRead.h"
#include "profiles/JsonEdit.h"
#include "profiles/ProfileRecordJson.h"

std::vector<DpiStageRecord> CMouseProfiledata::GetDpiStages()
{
    const Json::Value& dpi = Present("DPIStages");
    // Without DPIStages, both the active stage and the cached stages come back unchanged.
    if (!dpi.isNull()) {
        activeStage_ = JsonInt(dpi, "StageActive");
        const Json::Value& stages = JsonArray(dpi, "StageDPIs");
        for (Json::ArrayIndex i = 0; i < stages.size(); ++i) {
            const DpiStageRecord stage = ReadDpiStage(stages[i]);
            // Merged by position. With five stages cached and three read, stages 0 to 2 are
            // replaced and 3 and 4 remain.
            if (i < dpiStages_.size())
                dpiStages_[i] = stage;
            else
                dpiStages_.push_back(stage);
        }
    }
    return dpiStages_;
}

void CMouseProfiledata::SetDpiStages(const std::vector<DpiStageRecord>& stages)
{
    dpiStages_ = stages;
    Json::Value& list = EditMember(EditMember(DocumentForEdit(), "DPIStages"), "StageDPIs");
    for (size_t i = 0; i < stages.size(); ++i)
        WriteDpiStage(EditElement(list, static_cast<Json::ArrayIndex>(i)), stages[i]);
}

void CMouseProfiledata::SetActiveStage(int stage)
{
    activeStage_ = stage;
    EditMember(EditMember(DocumentForEdit(), "DPIStages"), "StageActive") = stage;
}

MouseSystemRecord CMouseProfiledata::GetSystemSettings()
{
    MouseSystemRecord record;
    const Json::Value& system = Present("SystemStages");
    if (!system.isNull()) {
        ReadSystemStages(system, record);
        const Json::Value& report = Present("ReportStages");
        // The report rate is read only when SystemStages is present too. Otherwise it keeps the
        // default-constructed value.
        if (!report.isNull())
            record.reportRate = static_cast<uint16_t>(JsonInt(report, "StageActive"));
    }
    system_ = record;
    return system_;
}

void CMouseProfiledata::SetSystemSettings(const MouseSystemRecord& record)
{
    system_ = record;
    WriteSystemStages(EditMember(DocumentForEdit(), "SystemStages"), record);
    // Stored as ReportStages' StageActive, the same key the getter reads.
    EditMember(EditMember(DocumentForEdit(), "ReportStages"), "StageActive") = record.reportRate;
}

std::vector<CorrectInfoEntry> CMouseProfiledata::GetCorrectInfo()
{
    // Cleared on each call, so the result holds only the present document's entries.
    correctInfo_.clear();
    for (const Json::Value& element : JsonToArray(Present("CorrectInfo")))
        correctInfo_.push_back(ReadCorrectInfo(element));
    return correctInfo_;
}
