#pragma once

#include "lighting/capture/CAudioManager.h"
#include "tools/audiotool/ChipCommand.h"

#include <iosfwd>
#include <vector>
#include <string>

// veltrane-audiotool: the audio capture and its analysis, and the headset's
// audio chip, from the command line. Returns the exit code: 0 done, 1 no
// sound server (or the chip call failed), 2 bad arguments. `mixers` makes
// the chip library of a named mixer; the plugged headset is looked for
// under `sysfsRoot`.
int RunAudioTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const CAudioManager::SourceFactory& sources = CAudioManager::DefaultSources,
                 const MixerLibraryFactory& mixers = {}, const std::string& sysfsRoot = "/sys");
