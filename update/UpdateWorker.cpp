/*
 * Runs the catalogue query pass on a WorkerThread and reports to the settings window only through
 * posted messages. Start copies the service pointer and window handle into the thread's closure,
 * so the pass never reaches back into the UpdateWorker object. Stop sets the stop event, cancels
 * the request in flight through the service and waits a bounded time. Each row's record goes out
 * as a shared, immutable UpdateInfo carried with its message.
 */
#include "update/UpdateWorker.h"

#include "base/Trace.h"
#include "ui/AttributeValue.h"
#include "ui/WindowRegistry.h"
#include "update/UpdateMessages.h"
#include "update/UpdateQuery.h"
#include "update/UpdateService.h"

#include <cstdio>

namespace {

void PostRow(ui::WindowHandle window, ui::MessageId message, size_t row, UpdateInfo info)
{
    // The record is passed along with the message, whose lParam only points into it.
    auto record = std::make_shared<const UpdateInfo>(std::move(info));
    ui::PostMessage(window, message, static_cast<ui::WParam>(row), reinterpret_cast<ui::LParam>(record.get()),
                    record);
}

} // namespace

UpdateWorker::UpdateWorker(std::shared_ptr<UpdateService> service, ui::WindowHandle window)
    : service_(std::move(service)), window_(window)
{
}

UpdateWorker::~UpdateWorker()
{
    Stop();
}

UpdateInfo UpdateWorker::Placeholder(const UpdateEntry& entry)
{
    UpdateInfo info;
    // A model code of "ALL", in any case, is shown as "AP".
    info.name = ui::EqualsNoCase(entry.row.modelCode, "ALL") ? "AP" : entry.row.typeCode;
    if (entry.IsDevice()) {
        char text[16];
        // A version of 0x1a becomes "V001a"; 16 bytes hold "V", eight digits and the terminator.
        std::snprintf(text, sizeof(text), "V%04x", static_cast<unsigned>(entry.currentVersion));
        info.currentVersion = text;
    } else {
        info.currentVersion = entry.row.versionText;
    }
    info.status = 7;
    return info;
}

bool UpdateWorker::Start(std::vector<UpdateEntry> entries)
{
    // Copies, so the running pass holds the service alive and needs nothing from this object.
    auto service = service_;
    const ui::WindowHandle window = window_;
    return thread_.Start(
        [service, window, entries = std::move(entries)](const StopEvent& stop, ThreadGate&) {
            // Every row is posted with its placeholder before the first query, so the window can
            // show the whole list at once.
            ui::PostMessage(window, UpdateMessages::kStatus, 0, 0);
            for (size_t k = 0; k < entries.size(); ++k)
                PostRow(window, UpdateMessages::kAddRow, k, Placeholder(entries[k]));
            size_t failures = 0;
            bool updateExists = false;
            for (size_t k = 0; k < entries.size(); ++k) {
                if (stop.IsSet())
                    return;
                const UpdateEntry& entry = entries[k];
                QueryResult result = service->Query(BuildAppKey(entry), entry.currentVersion, entry.IsDevice());
                // A cancelled query is no answer: nothing more goes to the window.
                if (stop.IsSet())
                    return;
                UpdateInfo info = std::move(result.info);
                // Only an unreached service counts as a failure; a reached one with an unreadable
                // answer, left with an empty name, takes the placeholder without counting.
                if (!result.reached) {
                    ++failures;
                    info = Placeholder(entry);
                } else if (info.name.empty()) {
                    info = Placeholder(entry);
                }
                // The answer's own "name" is replaced: rows are always named by their type code.
                info.name = entry.row.typeCode;
                updateExists = updateExists || (info.status != 7 && info.status != 0);
                PostRow(window, UpdateMessages::kUpdateRow, k, std::move(info));
            }
            ui::PostMessage(window, UpdateMessages::kOfferRows, 0, 0);
            // Three rows all unreached give 2; one reached without a newer version gives 4; an
            // empty list gives 2, since zero failures equal zero rows.
            const int status = updateExists ? 1 : failures == entries.size() ? 2 : 4;
            ui::PostMessage(window, UpdateMessages::kStatus, static_cast<ui::WParam>(status), 0);
        },
        kStopTimeoutMs);
}

WorkerThread::StopResult UpdateWorker::Stop()
{
    // The event is set before the cancel, so the query that the cancel cuts short finds it set and
    // nothing more is posted.
    thread_.Signal();
    if (service_)
        service_->Cancel();
    const WorkerThread::StopResult result = thread_.Stop(kStopTimeoutMs);
    if (result == WorkerThread::StopResult::TimedOut)
        Trace("update: the worker did not end within %d ms and is left to end on its own", kStopTimeoutMs);
    return result;
}
