#pragma once

#include "app/script/ScriptLine.h"
#include "device/catalogue/DetectionThread.h"
#include "lighting/capture/CAudioManager.h"
#include "ui/WindowHandle.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CMainWnd;
class FileRevealer;
class InstanceLink;

// A script to play on the running program (veltrane --script FILE).
struct ScriptRun {
    std::string name; // the file, as the report names it
    std::vector<ScriptLine> lines;
    // Saves the main window's picture; false when it cannot be written.
    std::function<bool(CMainWnd&, const std::string& path)> screenshot;
    // Told where the script failed and what was found.
    std::function<void(const std::string& text)> report;
};

// What the running program needs beyond the installed platform: its
// command line's choices and the services of the platform layer.
struct ProgramOptions {
    bool demo = false;
    // The demo mouse's route (CommandLine::demoMouse).
    std::string demoMouse = "cable";
    // End the program after this long (-1: when the user does).
    int quitAfterMs = -1;
    // Saves the main window's picture just before a timed end; false when it
    // could not be written.
    std::function<bool(CMainWnd&)> screenshot;
    // Played once the main window is up; the program ends when it is done.
    std::optional<ScriptRun> script;
    InstanceLink* link = nullptr;
    // Called once the main window exists.
    std::function<void(ui::WindowHandle)> mainWindowCreated;
    bool startDetection = true;
    DetectionOptions detection;
    // Shows downloaded updates in the file manager.
    FileRevealer* revealer = nullptr;
    // The windows are on an X11 display (the input hook can see the desktop).
    bool x11 = false;
    // Where music lighting takes the played sound from; with the fallback
    // the demo music stands in once no sound server answers.
    AudioSourceChoice audioSource = AudioSourceChoice::Pulse;
    bool audioFallbackToDemo = false;
};

// The program after it has become the only copy: points the toolkit at the
// skin, registers the control classes and the messages, makes the main
// window and runs the loop until the main window is gone; then releases
// what it made. Answers the exit code: 0, or 1 when a picture asked for
// could not be written, a line of the script failed, or the skin's
// resource index or main layout is missing or broken (said in one line on
// stderr).
int RunProgram(const ProgramOptions& options);
