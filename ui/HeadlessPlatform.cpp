/*
 * Simulates the platform for runs without a display. It installs itself as the current platform
 * while it exists, makes headless window hosts and tray icons, and tracks the live hosts and the
 * active one. File dialogs record their filters and are answered by an installed DialogAnswerer or
 * else from a queue of prepared answers. Clicks first deactivate other visible popups and let the
 * loop settle before the target sees the click.
 */
#include "ui/HeadlessPlatform.h"

#include "ui/DialogAnswerer.h"
#include "ui/HeadlessTrayIcon.h"
#include "ui/HeadlessWindowHost.h"
#include "ui/WindowImplBase.h"
#include "ui/WindowRegistry.h"

#include <algorithm>

namespace ui {

HeadlessPlatform::HeadlessPlatform()
{
    // One screen is registered at construction, so ScreenNearest always has a front screen to fall
    // back on.
    screens_.push_back({{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96});
    Platform::Install(this);
}

HeadlessPlatform::~HeadlessPlatform()
{
    // Uninstalls only if still current, so a platform installed later is not removed by this one's
    // destruction.
    if (Platform::Current() == this)
        Platform::Install(nullptr);
}

std::unique_ptr<WindowHost> HeadlessPlatform::CreateWindowHost(WindowImplBase& window, const WindowCreateInfo& info)
{
    return std::make_unique<HeadlessWindowHost>(*this, window, info);
}

std::unique_ptr<TrayIcon> HeadlessPlatform::CreateTrayIcon()
{
    auto tray = std::make_unique<HeadlessTrayIcon>();
    // Remembers the latest tray icon without owning it; the caller owns the returned icon.
    lastTray_ = tray.get();
    return tray;
}

FileDialogResult HeadlessPlatform::PickOpenFile(WindowHandle, const std::vector<FileFilter>& filters)
{
    return Answer(filters, false);
}

FileDialogResult HeadlessPlatform::PickSaveFile(WindowHandle, const std::vector<FileFilter>& filters)
{
    return Answer(filters, true);
}

FileDialogResult HeadlessPlatform::Answer(const std::vector<FileFilter>& filters, bool save)
{
    // The filters are recorded for every dialog, whoever answers it.
    dialogFilters_.push_back(filters);
    // An installed answerer takes precedence over the prepared answers, which are then left
    // unused.
    if (DialogAnswerer* answerer = DialogAnswerer::Current())
        return answerer->AnswerFileDialog(save);
    // With no answer prepared the dialog answers with a default-constructed result; prepared
    // answers are used first in, first out.
    if (answers_.empty())
        return {};
    FileDialogResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

ScreenInfo HeadlessPlatform::ScreenNearest(const Rect& rect)
{
    // The rectangle's centre decides the screen, so a window spanning two screens goes to the one
    // holding its middle.
    const Point centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    const ScreenInfo* best = &screens_.front();
    long long bestDistance = -1;
    for (const ScreenInfo& screen : screens_) {
        // Distance from the centre to the nearest point inside the screen: a centre at x 2000
        // beside a right edge of 1920 gives dx = 81.
        const long long dx = centre.x < screen.rect.left ? screen.rect.left - centre.x
                             : centre.x >= screen.rect.right ? centre.x - screen.rect.right + 1 : 0;
        const long long dy = centre.y < screen.rect.top ? screen.rect.top - centre.y
                             : centre.y >= screen.rect.bottom ? centre.y - screen.rect.bottom + 1 : 0;
        const long long distance = dx * dx + dy * dy;
        // Strictly smaller wins, so among equal distances, including a centre inside two
        // overlapping screens, the earlier screen is kept.
        if (bestDistance < 0 || distance < bestDistance) {
            best = &screen;
            bestDistance = distance;
        }
    }
    return *best;
}

HeadlessWindowHost* HeadlessPlatform::HostOf(WindowHandle handle) const
{
    for (HeadlessWindowHost* host : hosts_)
        if (host->Window().GetHandle() == handle)
            return host;
    return nullptr;
}

void HeadlessPlatform::Click(WindowImplBase& target, Point pt)
{
    // Handles are gathered first, because the Activate sent below can destroy hosts and change
    // hosts_.
    std::vector<WindowHandle> popups;
    for (HeadlessWindowHost* host : hosts_)
        if (host->IsPopup() && host->IsVisible() && &host->Window() != &target)
            popups.push_back(host->Window().GetHandle());
    for (WindowHandle popup : popups)
        SendMessage(popup, Msg::Activate, 0, 0);
    loop_.RunPending();
    // Deactivating popups and running their tasks may have destroyed the target, so it is checked
    // before the click.
    if (!target.IsDestroyed())
        target.GetPaintManager().Click(pt);
}

void HeadlessPlatform::HostCreated(HeadlessWindowHost* host) { hosts_.push_back(host); }

void HeadlessPlatform::HostDestroyed(HeadlessWindowHost* host)
{
    // The active host is forgotten with it, so no Activate message is later posted to a destroyed
    // window.
    hosts_.erase(std::remove(hosts_.begin(), hosts_.end(), host), hosts_.end());
    if (active_ == host)
        active_ = nullptr;
}

void HeadlessPlatform::Activated(HeadlessWindowHost* host)
{
    // Reactivating the active host sends no messages.
    if (active_ == host)
        return;
    // The previous window is told it lost activation (0) before the new one is told it gained it
    // (1); both are posted, so they run in that order.
    if (active_)
        PostMessage(active_->Window().GetHandle(), Msg::Activate, 0, 0);
    active_ = host;
    if (active_)
        PostMessage(active_->Window().GetHandle(), Msg::Activate, 1, 0);
}

} // namespace ui
