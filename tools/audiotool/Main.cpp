/*
 * Sets up tracing, then runs the audio tool on the arguments after the program name, with stdout,
 * stderr, the default sources and the ALSA mixer library.
 */
#include "tools/audiotool/AudioTool.h"

#include "audio/alsa/AlsaMixerControls.h"
#include "base/Trace.h"

#include <iostream>

int main(int argc, char** argv)
{
    ConfigureTrace();
    return RunAudioTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                        CAudioManager::DefaultSources, AlsaMixerLibrary);
}
