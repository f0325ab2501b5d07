// Music lighting's side of the main window: the audio capture it starts for
// a keyboard in its music mode, the data blocks it hands to the keyboard and
// the music window's styles.
#include "app/CMainWnd.h"

#include "app/KeyboardMusicTarget.h"
#include "base/Trace.h"
#include "lighting/capture/CAudioRecorImpl.h"
#include "lighting/music/MusicWnd.h"
#include "models/CKestrelUSBDevice.h"

#include <algorithm>

void CMainWnd::StartAudioDuties()
{
    audio_->Control(CAudioRecorImpl::kControlKey, CAudioRecorImpl::kSetReceiver, GetHandle().id);
    audioReceiverSet_ = true;
    FollowMusicMode();
}

void CMainWnd::FollowMusicMode()
{
    if (!audioReceiverSet_)
        return;
    const bool wanted = std::any_of(keyboards_.begin(), keyboards_.end(), [](const CKestrelUSBDevice* keyboard) {
        return KeyboardMusicTarget::IsInMusicMode(*keyboard);
    });
    CAudioManager& manager = audio_->manager();
    // A start that failed is tried again at the next chance; a capture the
    // user turned off is never started.
    if (wanted && !manager.IsActive() && manager.choice() != AudioSourceChoice::Off)
        audio_->Control(CAudioRecorImpl::kControlKey, CAudioRecorImpl::kStart, 0);
    else if (!wanted && manager.IsActive())
        audio_->Control(CAudioRecorImpl::kControlKey, CAudioRecorImpl::kStop, 0);
}

CKestrelUSBDevice* CMainWnd::MusicKeyboard() const
{
    CKestrelUSBDevice* current = CurrentDevice();
    if (current && std::find(keyboards_.begin(), keyboards_.end(), current) != keyboards_.end() &&
        current->Driver().IsCommandOpen())
        return current;
    for (CKestrelUSBDevice* keyboard : keyboards_)
        if (keyboard->Driver().IsCommandOpen())
            return keyboard;
    return nullptr;
}

void CMainWnd::OnCopyData(const ui::CopyDataRecord* record)
{
    if (!record)
        return;
    // Another program's colour goes to the first keyboard; the spectra to the
    // keyboard shown, or the first when another device is shown.
    CKestrelUSBDevice* keyboard = nullptr;
    if (record->dwData == 2)
        keyboard = keyboards_.empty() || !keyboards_.front()->Driver().IsCommandOpen() ? nullptr : keyboards_.front();
    else
        keyboard = MusicKeyboard();
    if (keyboard) {
        KeyboardMusicTarget target(*keyboard);
        musicRouter_.Receive(record->dwData, record->lpData, record->cbData, &target);
    } else {
        musicRouter_.Receive(record->dwData, record->lpData, record->cbData, nullptr);
    }
}

void CMainWnd::StopAudioDuties()
{
    if (!audioReceiverSet_)
        return;
    audio_->Control(CAudioRecorImpl::kControlKey, CAudioRecorImpl::kStop, 0);
    audio_->Control(CAudioRecorImpl::kControlKey, CAudioRecorImpl::kSetReceiver, 0);
    audioReceiverSet_ = false;
}

void CMainWnd::OpenMusicWindow()
{
    if (childWindows_[kMusicWindow])
        return;
    MusicStyle style = audioStyles_.GetMusicStyle();
    if (!EditMusicStyle(GetHandle(), currentDpi_, style, &childWindows_[kMusicWindow]))
        return;
    audioStyles_.SetMusicStyle(style);
    if (!audioStyles_.SaveAudioDocument())
        Trace("main window: %s cannot be written", AudioStyleDocument::FileName().c_str());
}
