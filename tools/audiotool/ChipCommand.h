#pragma once

#include "audio/AudioConfigLibrary.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// veltrane-audiotool chip: the headset's audio chip through the same bridge
// the program uses. `args` start after "chip". Returns the exit code: 0 done,
// 1 the call failed (or no library), 2 bad arguments. `mixer` makes the
// library of a named mixer (null when there is none); without --sim or
// --mixer the command opens the mixer of the headset found under
// `sysfsRoot`.
using MixerLibraryFactory = std::function<std::shared_ptr<AudioConfigLibrary>(const std::string& name)>;
int RunChipCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const MixerLibraryFactory& mixer, const std::string& sysfsRoot = "/sys");
