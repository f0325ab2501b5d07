/*
 * Fills RegisteredMessages by registering each name from MessageNames once. Each scalar field is
 * paired with its own name, and each array entry with the name at the same index. IsGameEvent then
 * answers whether a message number is one of the four game events.
 */
#include "app/RegisteredMessages.h"

#include "app/MessageNames.h"
#include "ui/WindowRegistry.h"

#include <algorithm>

RegisteredMessages RegisteredMessages::Register()
{
    RegisteredMessages ids;
    ids.activateInstance = ui::RegisterWindowMessage(MessageNames::kActivateInstance);
    ids.updateProgress = ui::RegisterWindowMessage(MessageNames::kUpdateProgress);
    ids.lightOwner = ui::RegisterWindowMessage(MessageNames::kLightOwner);
    ids.lightControl = ui::RegisterWindowMessage(MessageNames::kLightControl);
    ids.toolQuery = ui::RegisterWindowMessage(MessageNames::kToolQuery);
    ids.deviceCommand = ui::RegisterWindowMessage(MessageNames::kDeviceCommand);
    // Entry i takes the i-th name of kGameEvents, and hook's loop does the same with
    // kHookMessages, so each name list must hold at least as many names as its array has entries.
    for (size_t i = 0; i < ids.gameEvents.size(); ++i)
        ids.gameEvents[i] = ui::RegisterWindowMessage(MessageNames::kGameEvents[i]);
    for (size_t i = 0; i < ids.hook.size(); ++i)
        ids.hook[i] = ui::RegisterWindowMessage(MessageNames::kHookMessages[i]);
    return ids;
}

bool RegisteredMessages::IsGameEvent(ui::MessageId message) const
{
    // Zero is refused first: a default-constructed struct holds zeros in gameEvents, and without
    // this check message 0 would count as a game event.
    return message != 0 && std::find(gameEvents.begin(), gameEvents.end(), message) != gameEvents.end();
}
