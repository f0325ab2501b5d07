/*
 * Loads a shipped panel layout into a headless test window. Open adds the layout file, the English
 * language file and a generated main window document to the skin, then sets a factory that turns
 * the wrapping tag into a new Panel and the inner tag into the built layout. After that it opens
 * the window and looks the panel up by the name Item. The skin and window are members, so both
 * stay with the fixture after Open returns.
 */
#pragma once

#include "base/AppFolders.h"
#include "keys/CKeySetControlUI.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Combo.h"
#include "ui/Edit.h"
#include "ui/LayoutBuilder.h"
#include "ui/Option.h"
#include "ui/TabLayout.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace keystest {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string rather
// than an error.
inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A shipped panel layout in a window of its own on the headless platform,
// with the English texts.
class ShippedPanel {
public:
    // `tag` is replaced by a new `Panel` holding the layout `layout` (the
    // root tag `layoutTag`).
    template <class Panel>
    Panel* Open(const std::string& tag, const std::string& layoutTag, const std::string& layout, int width,
                int height)
    {
        std::string file = layout;
        // Backslashes become slashes so the name can be read from under the skin folder, e.g.
        // "XML\\CustomControlXML\\KeySetControl.xml" becomes
        // "XML/CustomControlXML/KeySetControl.xml".
        std::replace(file.begin(), file.end(), '\\', '/');
        skin.Add(file, ReadText(SkinFolder() + file));
        skin.Add("lan_en.xml", ReadText(SkinFolder() + "lan_en.xml"));
        // With tag KeySetControl, layoutTag KeySetControlUI and 336 by 480, this is a 336,480
        // window whose vertical layout holds <KeySetControl
        // name="Item"><KeySetControlUI/></KeySetControl>.
        skin.Add("main.xml", "<Window size=\"" + std::to_string(width) + "," + std::to_string(height) +
                                 "\"><VerticalLayout><" + tag + " name=\"Item\"><" + layoutTag + "/></" + tag +
                                 "></VerticalLayout></Window>");
        ui::ResourceManager::Instance().LoadLanguage("lan_en.xml");
        // The tags are captured by value, and any name other than the two tags gets nullptr.
        window.factory = [this, tag, layoutTag, layout](std::string_view name) -> ui::Control* {
            if (name == tag)
                return new Panel;
            if (name == layoutTag)
                return ui::LayoutBuilder().Build(layout, &window.GetPaintManager(), &window);
            return nullptr;
        };
        window.Open(width, height);
        return window.FindAs<Panel>("Item");
    }

    uitest::Skin skin;
    uitest::TestWindow window{"main.xml"};
};

} // namespace keystest
