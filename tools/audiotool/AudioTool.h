#pragma once

#include "lighting/capture/CAudioManager.h"

#include <iosfwd>
#include <vector>
#include <string>

// veltrane-audiotool: the audio capture and its analysis from the command
// line. Returns the exit code: 0 done, 1 no sound server, 2 bad arguments.
int RunAudioTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const CAudioManager::SourceFactory& sources = CAudioManager::DefaultSources);
