#include "keys/MacroReferences.h"

#include "keys/KeyAssignmentTypes.h"

bool RefersToMacro(const std::vector<KeyAssignmentEntry>& keys, int index)
{
    for (const KeyAssignmentEntry& key : keys)
        if (AssignmentType::IsMacro(key.current.type) && key.current.param1 == index)
            return true;
    return false;
}

bool ForgetMacro(std::vector<KeyAssignmentEntry>& keys, int index)
{
    bool changed = false;
    if (index < 0)
        return false;
    for (KeyAssignmentEntry& key : keys) {
        if (!AssignmentType::IsMacro(key.current.type))
            continue;
        if (key.current.param1 == index) {
            key.current = key.standard;
            changed = true;
        } else if (key.current.param1 > index) {
            --key.current.param1;
            changed = true;
        }
    }
    return changed;
}
