#include "base/AppFolders.h"
#include "ui/Container.h"
#include "ui/HeadlessPlatform.h"
#include "ui/LayoutBuilder.h"
#include "ui/PaintManager.h"
#include "ui/RecordingCanvas.h"
#include "ui/ResourceManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Without a size of its own a window opens at this size.
constexpr ui::Size kFallbackSize{800, 600};

// A skin folder of the fuzzer's own: the shipped skin's files linked in, and
// the input written beside them as "input.xml", so an input can include,
// nest or show the real layouts and pictures, and load itself too.
class FuzzSkin {
public:
    FuzzSkin()
    {
        std::string pattern = (fs::temp_directory_path() / "veltrane-layout-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder_ = pattern;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(SkinFolder(), error))
            fs::create_symlink(entry.path(), folder_ / entry.path().filename(), error);
    }
    ~FuzzSkin()
    {
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    FuzzSkin(const FuzzSkin&) = delete;
    FuzzSkin& operator=(const FuzzSkin&) = delete;

    std::string Folder() const { return folder_.string(); }
    void WriteInput(const uint8_t* data, size_t size) const
    {
        std::ofstream(folder_ / "input.xml", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    fs::path folder_;
};

} // namespace

// Input: the text of a layout file. Builds it headless as a window does with
// the layout it is given, lays it out and paints it at two DPIs: whatever the
// text, the build ends, stays in bounds and never overflows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzSkin skin;
    static ui::HeadlessPlatform* const platform = new ui::HeadlessPlatform;
    skin.WriteInput(data, size);
    ui::ResourceManager& resources = ui::ResourceManager::Instance();
    resources.Reset(); // shared fonts, styles and defaults of the last input go
    resources.SetSkinFolder(skin.Folder());
    resources.Images().SetLoader(&platform->Images());

    ui::PaintManager manager;
    ui::LayoutBuilder builder;
    builder.SetUnknownTagHandler([](std::string_view) -> ui::Control* { return new ui::Container; });
    ui::Control* root = builder.Build("input.xml", &manager);
    if (!root)
        return 0;
    manager.AttachRoot(root);
    for (int dpi : {96, 192}) {
        manager.SetDpi(dpi);
        ui::Size client = manager.GetInitSize();
        if (client.cx <= 0 || client.cy <= 0)
            client = kFallbackSize;
        client = {manager.Scale(client.cx), manager.Scale(client.cy)};
        manager.SetClientSize(client);
        manager.UpdateLayout();
        ui::RecordingCanvas canvas;
        manager.Paint(canvas, {0, 0, client.cx, client.cy});
    }
    return 0;
}
