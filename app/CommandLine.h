#pragma once

#include <string>

// What the program was asked to do on its command line.
struct CommandLine {
    bool demo = false;           // simulated devices plugged at start
    // The demo mouse's route: "cable", "receiver" or "receiver-off" (its
    // receiver plugged, the mouse itself switched off).
    std::string demoMouse = "cable";
    std::string screenshotPath;  // save the main window as PNG before quitting
    int quitAfterMs = -1;        // end the program after this long; -1 never
    std::string scriptPath;      // play this script once the window is up
    // Where music lighting takes the played sound from: "pulse" (the sound
    // server, the default), "demo" (the demo music) or "off".
    std::string audioSource;
    bool version = false;
    bool help = false;
    std::string error;           // not empty: the arguments were not understood

    static CommandLine Parse(int argc, const char* const* argv);
    static const char* Usage();
};
