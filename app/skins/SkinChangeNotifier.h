#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A background the user chose in the skin chooser.
struct SkinRecord {
    uint8_t isColour = 0; // 1: the colour; 0: the image
    uint32_t colour = 0;  // ARGB
    // A skin image text when imageIsFile is false; the path of a picture
    // file of the user's own when true (never read as image text).
    std::string image;
    bool imageIsFile = false;
};

class SkinChangeReceiver {
public:
    virtual ~SkinChangeReceiver() = default;
    virtual int OnSkinChanged(const SkinRecord& record) = 0;
};

// The process-wide notifier of background changes: every registered window
// follows the user's choice. For the UI thread.
class SkinChangeNotifier {
public:
    // Made on first use.
    static SkinChangeNotifier& Instance();

    void Add(SkinChangeReceiver* receiver);
    void Remove(SkinChangeReceiver* receiver);
    // Hands the record to every receiver, in the order they were added.
    void Broadcast(const SkinRecord& record);

private:
    std::vector<SkinChangeReceiver*> receivers_;
};
