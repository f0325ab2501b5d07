/*
 * Runs one whole program session: optional simulated devices, the skin and the registrations, the
 * main window with its services, an optional quit timer and script player, then the event loop.
 * The code returned is 0 for a normal end and also when there is no platform or the window cannot
 * be created, 1 when the skin or the window's layout is missing or a quit-time screenshot fails,
 * and the script's own exit code whenever a script ran. Every return after the skin folder is set
 * resets the resource manager.
 */
#include "app/ProgramRun.h"

#include "app/CMainWnd.h"
#include "keys/WindowKeyHook.h"
#include "keys/linux/XInputHook.h"
#include "app/ControlClassTable.h"
#include "app/RegisteredMessages.h"
#include "app/SimScriptMemory.h"
#include "app/script/ScriptPlayer.h"
#include "base/AppFolders.h"
#include "base/Trace.h"
#include "lighting/capture/CAudioRecorImpl.h"
#include "sim/SimDevices.h"
#include "ui/Platform.h"
#include "ui/ResourceManager.h"

#include <cstdio>
#include <memory>

namespace {

// Popup, visible, clip siblings and children, caption, system menu,
// minimise box: 0x96CA0000.
constexpr uint32_t kMainWindowStyle = ui::WindowStyle::Popup | ui::WindowStyle::Visible |
                                      ui::WindowStyle::ClipSiblings | ui::WindowStyle::ClipChildren |
                                      ui::WindowStyle::Caption | ui::WindowStyle::SysMenu |
                                      ui::WindowStyle::MinimizeBox;
static_assert(kMainWindowStyle == 0x96CA0000u);
// The size it is made with; it takes its working size once it has settled.
constexpr int kCreateWidth = 800;
constexpr int kCreateHeight = 572;

} // namespace

int RunProgram(const ProgramOptions& options)
{
    ui::Platform* platform = ui::Platform::Current();
    // Without a platform there is nothing to show; this ends with 0, like a normal run.
    if (!platform)
        return 0;
    // Plugged before the window exists, so the first scan finds them.
    std::unique_ptr<SimDevices> simulated;
    if (options.demo) {
        // They remember what the firmware kept, as devices do across a power cycle.
        simulated = std::make_unique<SimDevices>(DemoStateFolder());
        // demoMouse "cable" plugs the cabled mouse and anything else the receiver one; only
        // "receiver-off" passes false.
        simulated->PlugDemoSet(options.demoMouse == "cable" ? "mouse" : "mouse-receiver",
                               options.demoMouse != "receiver-off");
    }

    ui::ResourceManager& resources = ui::ResourceManager::Instance();
    resources.SetSkinFolder(SkinFolder());
    // Without its skin the program can show nothing but a blank window: a
    // broken installation says so and fails.
    if (!resources.LoadResourceIndex("res.xml")) {
        std::fprintf(stderr, "veltrane: %sres.xml is missing or broken; the installation is incomplete\n",
                     SkinFolder().c_str());
        resources.Reset();
        return 1;
    }
    // Done before the window is created, so its layout can name the program's control classes and
    // the registered message numbers exist once it runs.
    RegisterControlClasses();
    RegisteredMessages::Register();
    CAudioRecorImpl::Instance().manager().ChooseSource(options.audioSource, options.audioFallbackToDemo);
    platform->SetProgramIcon(resources.ResolvePath("icon/veltrane.png"));

    int code = 0;
    {
        CMainWnd::Services windowServices;
        windowServices.link = options.link;
        windowServices.startDetection = options.startDetection;
        windowServices.detection = options.detection;
        windowServices.revealer = options.revealer;
        // The whole desktop's input on X11, the window's own where the
        // display shows none (or as a fall-back).
        windowServices.inputHooks = [x11 = options.x11] {
            std::vector<std::unique_ptr<InputHookBackend>> backends;
            if (x11)
                backends.push_back(std::make_unique<XInputHook>());
            backends.push_back(std::make_unique<WindowKeyHook>());
            return backends;
        };
        CMainWnd window(std::move(windowServices));
        // A failed Create ends with 0, unlike the missing-layout case below.
        if (!window.Create({}, CMainWnd::kTitle, kMainWindowStyle, 0, 0, 0, kCreateWidth, kCreateHeight)) {
            resources.Reset();
            return 0;
        }
        if (!window.GetPaintManager().GetRoot()) {
            // The path shown is the resource index's entry for the skin file when it has one, else
            // the skin file name itself.
            const std::string* layout = resources.FindResource(window.GetSkinFile());
            std::fprintf(stderr, "veltrane: the main window's layout (%s%s) is missing or broken; the installation is "
                                 "incomplete\n",
                         SkinFolder().c_str(), layout ? layout->c_str() : window.GetSkinFile().c_str());
            window.DestroyWindow();
            resources.Reset();
            return 1;
        }
        window.SetIcon("icon/veltrane.png");
        window.CenterWindow();
        if (options.mainWindowCreated)
            options.mainWindowCreated(window.GetHandle());

        ui::EventLoop& loop = platform->Loop();
        ui::EventLoop::TimerId quitTimer = 0;
        if (options.quitAfterMs >= 0)
            quitTimer = loop.StartTimer(static_cast<uint32_t>(options.quitAfterMs), [&] {
                loop.StopTimer(quitTimer);
                if (options.screenshot && !options.screenshot(window))
                    code = 1;
                window.Close(0);
            });
        std::unique_ptr<SimScriptMemory> scriptDevices;
        std::unique_ptr<ScriptPlayer> player;
        if (options.script) {
            const ScriptRun& script = *options.script;
            ScriptPlayer::Services services;
            services.mainWindow = window.GetHandle();
            // Captures the window by reference; player is declared after window and reset before
            // the block ends, so it never outlives the window.
            services.screenshot = [&window, &script](const std::string& path) {
                return script.screenshot && script.screenshot(window, path);
            };
            services.endProgram = [&window] { window.Close(0); };
            services.report = script.report;
            // Refuses while the hook is not running; a button given no coordinates of its own is
            // pressed at the current cursor position.
            services.hookInput = [&window, platform](const ScriptHookInput& input) {
                CDeviceHook& hook = window.InputHook();
                if (!hook.IsRunning())
                    return false;
                if (input.key) {
                    hook.InjectKey(input.scanCode, input.extended, input.pressed);
                    return true;
                }
                const ui::Point at = input.at ? ui::Point{input.x, input.y} : platform->CursorPos();
                hook.InjectButton(input.button, input.pressed, at);
                return true;
            };
            // Script device memory exists only for a demo run with simulated devices.
            if (simulated) {
                scriptDevices = std::make_unique<SimScriptMemory>(*simulated);
                services.devices = scriptDevices.get();
            }
            player = std::make_unique<ScriptPlayer>(script.name, script.lines, std::move(services));
            player->Start();
        }
        loop.Run();
        // Needed when the loop ended some other way before the timer fired.
        if (quitTimer)
            loop.StopTimer(quitTimer);
        if (player) {
            // ProgramEnded is told before ExitCode is read, and the script's code replaces any
            // code the quit timer set.
            player->ProgramEnded();
            code = player->ExitCode();
            player.reset();
        }
        // The window may already have been destroyed while the loop ran; it is destroyed only
        // once.
        if (!window.IsDestroyed())
            window.DestroyWindow();
    }
    // Reset only after the block closes, so the window is gone before the resources it drew from.
    resources.Reset();
    return code;
}
