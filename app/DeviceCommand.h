#pragma once

#include <array>
#include <string>
#include <vector>

// One request from the shell's device interface (veltrane-ctl) to the main
// window, answered in place: the window runs it on the UI thread as the page
// does the same action, and fills in the answer.
struct DeviceCommand {
    enum class Operation {
        ListDevices,
        ListProfiles,
        SelectProfile,
        GetSettings,
        SetDpiStage,
        SetReportRate,
        SetLighting
    };
    // Why a request was refused; the bus names each one as an error.
    enum class Failure { None, NoSuchDevice, DeviceAbsent, NotSupported, NoSuchProfile, OutOfRange };

    Operation operation = Operation::ListDevices;
    std::string device;
    // SelectProfile: the profile's name; SetLighting: the mode's name.
    std::string name;
    // SetLighting: RRGGBB, or empty to keep the colour.
    std::string colour;
    // SetDpiStage: stage and DPI; SetReportRate: Hz; SetLighting: brightness
    // and speed, -1 keeping the device's.
    int first = 0;
    int second = 0;

    // The answer.
    Failure failure = Failure::None;
    // One line saying why, for the user.
    std::string reason;
    // ListDevices: id, kind, route, state.
    std::vector<std::array<std::string, 4>> devices;
    // ListProfiles: the names and the selected one's index.
    std::vector<std::string> profiles;
    int selected = -1;
    // GetSettings: one JSON document.
    std::string json;
};
