#pragma once

#include "base/WorkerThread.h"
#include "update/UpdateInfo.h"
#include "ui/WindowHandle.h"

#include <memory>
#include <vector>

class UpdateService;

// The settings window's update worker: asks the service about every row of
// the update catalogue, one after the other, and tells the window what it
// found by posting UpdateMessages in this order: status 0 (checking); one
// kAddRow per row with its placeholder; one kUpdateRow per row as its answer
// comes; kOfferRows; the final status (1 an update exists, 2 no row reached
// the service, else 4). It never touches a control. Between rows it looks at
// its stop event and ends when it is set.
class UpdateWorker {
public:
    static constexpr int kStopTimeoutMs = 500;

    UpdateWorker(std::shared_ptr<UpdateService> service, ui::WindowHandle window);
    ~UpdateWorker();
    UpdateWorker(const UpdateWorker&) = delete;
    UpdateWorker& operator=(const UpdateWorker&) = delete;

    bool Start(std::vector<UpdateEntry> entries);
    // Sets the stop event, cancels the request in progress and waits at most
    // kStopTimeoutMs for the thread.
    WorkerThread::StopResult Stop();
    bool IsRunning() const { return thread_.IsRunning(); }

    // A row before its answer: "AP" or the type code, the local version,
    // no new version, status 7.
    static UpdateInfo Placeholder(const UpdateEntry& entry);

private:
    std::shared_ptr<UpdateService> service_;
    ui::WindowHandle window_;
    WorkerThread thread_;
};
