#pragma once

#include "ui/Messages.h"

// The messages the update worker, the downloader and the program post to the
// settings window. Records travel as the message's payload, pointed to by
// lParam.
namespace UpdateMessages {

// wParam: the status line's code.
constexpr ui::MessageId kStatus = ui::Msg::User + 0x300;
// wParam: the catalogue row; lParam: const UpdateInfo*.
constexpr ui::MessageId kAddRow = ui::Msg::User + 0x301;
constexpr ui::MessageId kUpdateRow = ui::Msg::User + 0x302;
// The query pass has ended: offer the rows with an update.
constexpr ui::MessageId kOfferRows = ui::Msg::User + 0x303;
// wParam: the catalogue row; lParam: the percentage received.
constexpr ui::MessageId kDownloadProgress = ui::Msg::User + 0x304;
// wParam: the catalogue row; lParam: const DownloadOutcome*.
constexpr ui::MessageId kDownloadDone = ui::Msg::User + 0x305;
// wParam: the catalogue row whose firmware tool has ended.
constexpr ui::MessageId kToolEnded = ui::Msg::User + 0x306;

} // namespace UpdateMessages
