#pragma once

#include "app/script/ScriptActions.h"
#include "base/JsonFile.h"
#include "lighting/CLightControlUI.h"
#include "profiles/ProfileRecordJson.h"
#include "tests/app/MainWindowFixture.h"

#include <string>
#include <string_view>

namespace lighttest {

using apptest::CountingDevice;
using KeyboardDevice = apptest::CountingDeviceOf<CKestrelKeyboardDevice>;

// The main window over the shipped skin, its device pages each holding a
// lighting page; the user's files in a temporary folder. Controls are found
// by name inside a device's page and driven through the window's input.
class LightPageFixture : public apptest::MainWindowFixture {
protected:
    KeyboardDevice* Keyboard() { return static_cast<KeyboardDevice*>(window->Keyboards().at(0)); }
    static CLightControlUI& Page(CKestrelUSBDevice* device) { return *device->LightPage(); }

    static ui::Control* In(CKestrelUSBDevice* device, std::string_view name)
    {
        return device->FindIf([name](ui::Control* control) { return control->GetName() == name; });
    }
    template <class T>
    static T* In(CKestrelUSBDevice* device, std::string_view name)
    {
        return dynamic_cast<T*>(In(device, name));
    }

    // The user's actions on the current device's page; each must reach
    // its control.
    void Click(std::string_view name)
    {
        if (ui::Control* control = Control(name))
            Expect(ScriptActions::Click(*control, std::string(name)));
    }
    void Choose(std::string_view name, int row)
    {
        if (ui::Control* control = Control(name))
            Expect(ScriptActions::ChooseItem(*control, std::string(name), row));
        // The closed drop-down goes away on the loop, as it would between
        // two choices of the user.
        Loop().RunPending();
    }
    void Slide(std::string_view name, int value)
    {
        if (ui::Control* control = Control(name))
            Expect(ScriptActions::SetValue(*control, std::string(name), value));
    }
    void Type(std::string_view name, const std::string& text)
    {
        if (ui::Control* control = Control(name))
            Expect(ScriptActions::TypeText(*control, std::string(name), text));
    }

    // The light record of the current device's profile file.
    LightInfoRecord StoredLight()
    {
        const Json::Value profile = ReadJsonFile(window->CurrentDevice()->ProfilePath());
        return ReadLightInfo(profile["Device"][0]["LightInfo"]);
    }

private:
    ui::Control* Control(std::string_view name)
    {
        ui::Control* control = In(window->CurrentDevice(), name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static void Expect(const ScriptOutcome& outcome) { EXPECT_TRUE(outcome.ok) << outcome.found; }
};

} // namespace lighttest
