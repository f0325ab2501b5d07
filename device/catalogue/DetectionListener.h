#pragma once

#include <cstddef>

// What the detection thread tells its owner, on the detection thread. An
// arrival or removal returns only once the owner has handled it: the owner
// opens or closes the row's interface meanwhile, and the pass reads the entry
// table afterwards. Shared with the thread, which may outlive its owner at
// shutdown, so an implementation must stay safe to call after its owner went
// (a window handle the registry validates, not a pointer to the window).
class DetectionListener {
public:
    virtual ~DetectionListener() = default;

    // The interface of entry `row` was claimed.
    virtual void InterfaceArrived(size_t row) = 0;
    // The interface of entry `row` is gone; its entry is free again.
    virtual void InterfaceRemoved(size_t row) = 0;
    // The first pass has looked at every interface (called once).
    virtual void FirstPassDone() = 0;
};
