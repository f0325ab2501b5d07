/*
 * Keeps one process-wide list of skin receivers, with no duplicates, and hands each broadcast
 * record to them in the order they were added.
 */
#include "app/skins/SkinChangeNotifier.h"

#include <algorithm>

SkinChangeNotifier& SkinChangeNotifier::Instance()
{
    static SkinChangeNotifier notifier;
    return notifier;
}

void SkinChangeNotifier::Add(SkinChangeReceiver* receiver)
{
    // Null and already-listed receivers are ignored, so adding a receiver twice still gives it one
    // call per broadcast.
    if (receiver && std::find(receivers_.begin(), receivers_.end(), receiver) == receivers_.end())
        receivers_.push_back(receiver);
}

void SkinChangeNotifier::Remove(SkinChangeReceiver* receiver) { std::erase(receivers_, receiver); }

void SkinChangeNotifier::Broadcast(const SkinRecord& record)
{
    // A receiver may leave while it is told.
    const std::vector<SkinChangeReceiver*> receivers = receivers_;
    // Looping over a copy keeps iteration valid when a receiver removes itself or others. A
    // receiver removed during the loop is skipped, and one added during it waits for the next
    // broadcast.
    for (SkinChangeReceiver* receiver : receivers)
        if (std::find(receivers_.begin(), receivers_.end(), receiver) != receivers_.end())
            receiver->OnSkinChanged(record);
}
