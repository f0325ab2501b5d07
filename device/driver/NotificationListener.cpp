/*
 * Runs the listener thread of one notification route. On each pass it checks whether the route is
 * open, reads one input report, unpacks it and passes its notification code to the handler. The
 * interface is fetched from the shared channel on every pass, so a reopen takes effect without
 * restarting the thread.
 */
#include "device/driver/NotificationListener.h"

#include "base/Trace.h"

#include <chrono>
#include <vector>

bool NotificationListener::Start(std::shared_ptr<NotificationChannel> channel, bool receiver, Handler handler,
                                 std::string exitLine)
{
    return thread_.Start(
        [channel = std::move(channel), receiver, handler = std::move(handler),
         exitLine = std::move(exitLine)](const StopEvent& stop, ThreadGate& gate) {
            using std::chrono::milliseconds;
            std::vector<uint8_t> report;
            while (!stop.WaitFor(milliseconds(1))) {
                HidDevice& interface = channel->Interface(receiver);
                if (!channel->IsOpen(receiver)) {
                    stop.WaitFor(milliseconds(kRetryMs));
                    continue;
                }
                // The buffer is resized from the interface's input report length on every pass,
                // and is at least one byte, because a reopened interface may report another
                // length.
                report.assign(std::max<size_t>(interface.Caps().inputReportByteLength, 1), 0);
                size_t count = 0;
                if (!interface.Read(report.data(), report.size(), &count, -1)) {
                    stop.WaitFor(milliseconds(kRetryMs));
                    continue;
                }
                interface.UnpackInputReport(report.data(), count);
                const uint16_t code = interface.NotificationCode();
                Trace("接收到自动添加设备的同步信息要求  TEST");
                const ThreadGate::Pass pass = gate.Enter();
                // When no pass is given, the lambda returns at once, skipping both the handler and
                // the exit trace.
                if (!pass)
                    return;
                handler(code);
            }
            Trace("%s", exitLine.c_str());
        },
        kStopTimeoutMs);
}
