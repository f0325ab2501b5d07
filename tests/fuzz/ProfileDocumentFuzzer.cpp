/*
 * Writes each input to one file in a temporary folder created once per process. That one file
 * serves as both profile and light configuration. Each getter's result is passed straight to its
 * matching setter, and the profile is then saved. Because saving rewrites the file, the raw input
 * is written again before the same file is read as a profile list. The list's selection and each
 * name are then set back from their own values, and the list is written.
 */
#include "profiles/CMouseProfiledata.h"
#include "profiles/ProfileListDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string FuzzFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-profile-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern + "/";
}

} // namespace

// The input as a profile file, a light configuration and a list file: every
// record is read, written back and saved; the list is read as the profile
// list reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = FuzzFolder();
    // One path serves as profile, light config and later list, so one input reaches all three
    // readers.
    const std::string path = folder + "profile.Json";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    CMouseProfiledata profile;
    // Defaults come from a name this fuzzer never writes, so loading sees no defaults file.
    profile.SetDefaultsPath(folder + "none.Json");
    profile.SetProfilePath(path);
    profile.SetLightConfigPath(path);
    profile.LoadProfile(path);
    profile.LoadLightConfig(path);
    // Each get/set pair round-trips whatever the load produced through the setter's validation.
    profile.SetLightInfo(profile.GetLightInfo());
    profile.SetAudioLightInfo(profile.GetAudioLightInfo());
    profile.GetLightList();
    profile.GetCustomEffect();
    profile.SetKeyList(profile.GetKeyList());
    profile.SetDpiStages(profile.GetDpiStages());
    profile.SetActiveStage(profile.GetActiveStage());
    profile.SetSystemSettings(profile.GetSystemSettings());
    profile.GetCorrectInfo();
    // Save writes back to path, which replaces the input; this is why the raw bytes are rewritten
    // below.
    profile.Save();

    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    if (auto list = ProfileListDocument::Read(path)) {
        // The selection and each name are fed back unchanged, as a list page would store them.
        list->SetSelected(list->Selected());
        for (size_t i = 0; i < list->Count(); ++i)
            list->SetName(i, list->Name(i));
        list->Write(path);
    }
    return 0;
}
