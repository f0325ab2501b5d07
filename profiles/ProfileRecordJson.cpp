/*
 * Moves profile records to and from their JSON objects, with one member name per record field.
 * Each Read function pulls every member through Byte, Word, Flag, JsonInt or JsonText, so a
 * missing or mistyped member reads as 0 or empty text and never fails. Each Write function sets
 * the same names through Put, which goes through EditMember, so members it does not name stay in
 * the object. A Read and its Write use identical name strings, matched exactly, so changing a name
 * on one side only stops that value from round-tripping.
 */
#include "profiles/ProfileRecordJson.h"

#include "base/JsonRead.h"
#include "profiles/JsonEdit.h"

namespace {

uint8_t Byte(const Json::Value& object, std::string_view key)
{
    // Keeps the low 8 bits of the integer: a stored 300 reads as 44, and -1 reads as 255.
    return static_cast<uint8_t>(JsonInt(object, key));
}

uint16_t Word(const Json::Value& object, std::string_view key)
{
    // Keeps the low 16 bits: a stored 70000 reads as 4464.
    return static_cast<uint16_t>(JsonInt(object, key));
}

uint8_t Flag(const Json::Value& object, std::string_view key)
{
    // Reduces any truth value to 0 or 1, so a field read this way never holds 2.
    return JsonBool(object, key) ? 1 : 0;
}

void Put(Json::Value& object, std::string_view key, int value)
{
    // Always assigns an int, so the truth fields are stored as the numbers 0 or 1, not as JSON
    // true or false.
    EditMember(object, key) = value;
}

} // namespace

LightInfoRecord ReadLightInfo(const Json::Value& object)
{
    LightInfoRecord record;
    record.mode = Byte(object, "SelectItem");
    record.brightness = Byte(object, "Light");
    record.speed = Byte(object, "Speed");
    record.direction = Byte(object, "Fx");
    record.multiColor = Flag(object, "MultiColor");
    record.red = Byte(object, "Red");
    record.green = Byte(object, "Green");
    record.blue = Byte(object, "Blue");
    record.subMode = Byte(object, "ZZCCLedMode");
    record.customGroup = Byte(object, "CustomGroup");
    record.savedMode = Byte(object, "OldLedmode");
    return record;
}

void WriteLightInfo(Json::Value& object, const LightInfoRecord& record)
{
    Put(object, "SelectItem", record.mode);
    Put(object, "Light", record.brightness);
    Put(object, "Speed", record.speed);
    Put(object, "Fx", record.direction);
    // Written back as 0 or 1, so a record holding 2 in multiColor stores 1.
    Put(object, "MultiColor", record.multiColor != 0 ? 1 : 0);
    Put(object, "Red", record.red);
    Put(object, "Green", record.green);
    Put(object, "Blue", record.blue);
    Put(object, "ZZCCLedMode", record.subMode);
    Put(object, "CustomGroup", record.customGroup);
    Put(object, "OldLedmode", record.savedMode);
}

AudioLightInfoRecord ReadAudioLightInfo(const Json::Value& object)
{
    AudioLightInfoRecord record;
    record.audioMode = Byte(object, "AudioMode");
    record.backgroundRed = Byte(object, "BkColorR");
    record.backgroundGreen = Byte(object, "BkColorG");
    record.backgroundBlue = Byte(object, "BkColorB");
    record.foregroundRed = Byte(object, "FgColorR");
    record.foregroundGreen = Byte(object, "FgColorG");
    record.foregroundBlue = Byte(object, "FgColorB");
    record.sevenColour = Flag(object, "7ColorFlags");
    record.colourType = Flag(object, "ColorTypeFlags");
    return record;
}

void WriteAudioLightInfo(Json::Value& object, const AudioLightInfoRecord& record)
{
    Put(object, "AudioMode", record.audioMode);
    Put(object, "BkColorR", record.backgroundRed);
    Put(object, "BkColorG", record.backgroundGreen);
    Put(object, "BkColorB", record.backgroundBlue);
    Put(object, "FgColorR", record.foregroundRed);
    Put(object, "FgColorG", record.foregroundGreen);
    Put(object, "FgColorB", record.foregroundBlue);
    Put(object, "7ColorFlags", record.sevenColour != 0 ? 1 : 0);
    Put(object, "ColorTypeFlags", record.colourType != 0 ? 1 : 0);
}

LightListEntry ReadLightListEntry(const Json::Value& element)
{
    LightListEntry entry;
    // A null or non-object element leaves every field 0 with valid 0. An object whose members are
    // all 0 can still be told apart from it, because it gets valid 1.
    if (!element.isObject())
        return entry;
    entry.mode = Byte(element, "LEDREGMode");
    entry.brightness = Byte(element, "LEDBrightness");
    entry.speed = Byte(element, "LEDSpeed");
    // Direction is a truth value here, but ReadLightInfo and ReadLightEffectStep keep it as a
    // byte. A stored 2 reads as 1 in a list entry and as 2 in an effect step.
    entry.direction = Flag(element, "LEDDirection");
    entry.multiColor = Flag(element, "LEDMultiColor");
    entry.red = Byte(element, "red");
    entry.green = Byte(element, "green");
    entry.blue = Byte(element, "blue");
    entry.valid = 1;
    return entry;
}

LightEffectStep ReadLightEffectStep(const Json::Value& object)
{
    LightEffectStep step;
    step.mode = Byte(object, "LEDREGMode");
    step.brightness = Byte(object, "LEDBrightness");
    step.speed = Byte(object, "LEDSpeed");
    step.direction = Byte(object, "LEDDirection");
    step.multiColor = Byte(object, "LEDMultiColor");
    step.red = Byte(object, "red");
    step.green = Byte(object, "green");
    step.blue = Byte(object, "blue");
    // Time and cycle skip Byte, so they keep the whole integer that JsonInt gives.
    step.time = JsonInt(object, "Time");
    step.cycle = JsonInt(object, "Cyle");
    return step;
}

KeyAssignment UnpackKeyAssignment(int packed, uint16_t keyIndex)
{
    // Works on the unsigned bits so the shifts are defined for negative input. Only the low 24
    // bits are used: 0x140302 gives type 0x14, param1 3 and param2 2, and any higher byte is
    // dropped.
    const auto bits = static_cast<uint32_t>(packed);
    KeyAssignment assignment;
    assignment.keyIndex = keyIndex;
    assignment.type = static_cast<uint8_t>(bits >> 16);
    assignment.param1 = static_cast<uint8_t>(bits >> 8);
    assignment.param2 = static_cast<uint8_t>(bits);
    return assignment;
}

int PackKeyAssignment(const KeyAssignment& assignment)
{
    // Each field is a uint8_t promoted to int, so the result is at most 0xFFFFFF and never
    // negative. Packing what UnpackKeyAssignment returned gives back the low 24 bits of its input.
    return assignment.type << 16 | assignment.param1 << 8 | assignment.param2;
}

DpiStageRecord ReadDpiStage(const Json::Value& object)
{
    DpiStageRecord record;
    record.enabled = Byte(object, "StageActive");
    record.xyFlag = Byte(object, "StageXY");
    record.dpiX = Word(object, "StageDPIX");
    record.dpiY = Word(object, "StageDPIY");
    record.red = Byte(object, "StageColorR");
    record.green = Byte(object, "StageColorG");
    record.blue = Byte(object, "StageColorB");
    return record;
}

void WriteDpiStage(Json::Value& object, const DpiStageRecord& record)
{
    Put(object, "StageActive", record.enabled);
    Put(object, "StageXY", record.xyFlag);
    Put(object, "StageDPIX", record.dpiX);
    Put(object, "StageDPIY", record.dpiY);
    Put(object, "StageColorR", record.red);
    Put(object, "StageColorG", record.green);
    Put(object, "StageColorB", record.blue);
}

// Fills only these five fields of a record the caller owns, so a reportRate already read from its
// own member is not overwritten.
void ReadSystemStages(const Json::Value& object, MouseSystemRecord& record)
{
    record.doubleClickTime = Word(object, "DoubleClickTime");
    record.pointerSpeed = Word(object, "MouseSpeed");
    record.pointerPrecision = Word(object, "PointerPrecision");
    record.scrollByPage = Word(object, "ScorllPage");
    record.wheelLines = Word(object, "WheelScorlllinse");
}

// reportRate is not written here, and any member of the object not named below keeps its value.
void WriteSystemStages(Json::Value& object, const MouseSystemRecord& record)
{
    Put(object, "DoubleClickTime", record.doubleClickTime);
    Put(object, "MouseSpeed", record.pointerSpeed);
    Put(object, "PointerPrecision", record.pointerPrecision);
    Put(object, "ScorllPage", record.scrollByPage);
    Put(object, "WheelScorlllinse", record.wheelLines);
}

CorrectInfoEntry ReadCorrectInfo(const Json::Value& object)
{
    CorrectInfoEntry entry;
    entry.pixThresh = Byte(object, "CorrectPixThresh");
    entry.minSq = Byte(object, "CorrectMinSq");
    entry.select = Byte(object, "CorrectSelect");
    // The name comes through JsonText whole, not narrowed like the three numbers.
    entry.name = JsonText(object, "CorrectName");
    return entry;
}
