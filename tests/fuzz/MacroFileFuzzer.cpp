/*
 * Writes each input into a temporary folder created once per process. The input is first read as a
 * macro file: each event becomes a MacroEvent, is packed, and is turned back into JSON, and the
 * file is then rewritten from those events. The same bytes are then written as the macro list
 * file. The list is read, each entry's macro path is built, and the list is written back.
 */
#include "keys/MacroEvent.h"
#include "keys/MacroFile.h"
#include "keys/MacroListDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string FuzzFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-macro-fuzz-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX; without a folder no input can run, so the process
    // aborts.
    if (!mkdtemp(pattern.data()))
        std::abort();
    // The trailing slash lets file names be appended directly.
    return pattern + "/";
}

void WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    // Truncating keeps the tail of a longer earlier input from surviving under a shorter one.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

// The input as a macro file, whose events are read, packed and written back,
// and as a macro list, read and written back as the macro page does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = FuzzFolder();
    const std::string path = folder + "g.mac";
    WriteInput(path, data, size);
    Json::Value events(Json::arrayValue);
    for (const Json::Value& each : MacroFile::ReadEvents(path)) {
        const MacroEvent event = MacroEvent::FromJson(each);
        // The packed result is discarded; only the packing itself is exercised.
        PackedMacroEvent::Pack(event);
        events.append(event.ToJson());
    }
    MacroFile::Write(path, "name", "g", events);

    const std::string list = folder + MacroListDocument::kFileName;
    WriteInput(list, data, size);
    // Only a list that reads successfully is walked and written back.
    if (auto read = MacroListDocument::Read(list)) {
        for (const MacroListDocument::Entry& entry : read->Entries())
            MacroListDocument::MacroPath(folder, entry.guid);
        read->Write(list);
    }
    return 0;
}
