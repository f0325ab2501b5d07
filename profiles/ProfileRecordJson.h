#pragma once

#include "device/driver/KeyAssignment.h"
#include "device/light/AudioLightInfoRecord.h"
#include "device/light/LightEffectStep.h"
#include "device/light/LightInfoRecord.h"
#include "profiles/ProfileRecords.h"

#include <json/value.h>

// The records of a profile document and their JSON members. Reading keeps the
// low 8 (or 16) bits of each integer; a missing member, null or a value of
// another type reads as 0. Members marked as truth values read as 1 for any
// non-zero number. Writing assigns the record's members into `object` (made an
// object first when it is not one) and leaves its other members as they are.

LightInfoRecord ReadLightInfo(const Json::Value& object);
void WriteLightInfo(Json::Value& object, const LightInfoRecord& record);

// colourType is read as stored; the profile object sets it afterwards.
AudioLightInfoRecord ReadAudioLightInfo(const Json::Value& object);
void WriteAudioLightInfo(Json::Value& object, const AudioLightInfoRecord& record);

// An element of "LightList": valid is 1 for an object, 0 for anything else.
LightListEntry ReadLightListEntry(const Json::Value& element);

// A step of a custom effect file's "LEDEffectList".
LightEffectStep ReadLightEffectStep(const Json::Value& object);

// "Assignment" and "DefaultAssignment": type << 16 | param1 << 8 | param2.
KeyAssignment UnpackKeyAssignment(int packed, uint16_t keyIndex);
int PackKeyAssignment(const KeyAssignment& assignment);

DpiStageRecord ReadDpiStage(const Json::Value& object);
void WriteDpiStage(Json::Value& object, const DpiStageRecord& record);

// "SystemStages" without the report rate, which "ReportStages" holds.
void ReadSystemStages(const Json::Value& object, MouseSystemRecord& record);
void WriteSystemStages(Json::Value& object, const MouseSystemRecord& record);

CorrectInfoEntry ReadCorrectInfo(const Json::Value& object);
