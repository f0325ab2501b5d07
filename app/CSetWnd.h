#pragma once

#include "app/RegisteredMessages.h"
#include "ui/WindowImplBase.h"
#include "update/HttpClient.h"
#include "update/UpdateInfo.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CUpdateInfoListItemUI;
class SettingsHost;
class UpdateDownloader;
class UpdateService;
class UpdateWorker;
struct DownloadOutcome;

// The modal settings window ("setwnd.xml"): the interface language and the
// update tab. Opened by the main window, which hands it the update
// catalogue with the local versions; at its first paint it fills the
// language list and starts the update worker, which tells it (by posted
// messages) the rows and the status line.
//
// After the user confirms, the ticked rows are downloaded one at a time in
// list order (the current row): 4 with its percentage while downloading, 5
// when the file is complete (the application's file is shown in the file
// manager; a device's goes to the firmware tool, 6, whose progress messages
// end it at 7 or 8) or 8 when the download failed.
//
// Closing: "closebtn", "laterbtn" and the window manager's close stop the
// work (a download in progress is cancelled and its file removed) and close
// the window; the close message alone is refused while a row waits, downloads
// or updates (3, 4, 6). Destroying the window (the program ends) stops
// everything the same way.
//
// Sources: CSetWnd.cpp (window, buttons, language, DPI, closing),
// CSetWndUpdates.cpp (the update tab).
class CSetWnd : public ui::WindowImplBase {
public:
    static constexpr int kWidth = 630;
    static constexpr int kHeight = 500;
    static constexpr int kDefaultDpi = 96;
    // The busy ring's frames and how long each shows.
    static constexpr uint32_t kTimerRing = 1;
    static constexpr uint32_t kRingFrameMs = 100;
    static constexpr int kRingFrames = 8;

    struct Services {
        std::shared_ptr<UpdateService> service;
        SettingsHost* host = nullptr;
        HttpClient::Options downloadOptions = HttpClient::Options::FromEnvironment();
        // Where downloads go; UpdateDataFolder() when empty.
        std::string downloadFolder;
        // The check-date file; CheckDateFile::DefaultPath() when empty.
        std::string checkDatePath;
    };

    explicit CSetWnd(Services services);
    ~CSetWnd() override;

    std::string GetSkinFile() override { return "setwnd.xml"; }
    std::string GetWindowClassName() const override { return "SetWnd"; }
    ui::Control* CreateControl(std::string_view tag) override;
    void InitWindow() override;
    void Notify(ui::Notification& notification) override;
    ui::LResult HandleMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam) override;

    // One of 48, 72, 96, 120, 144, 168, 192; any other value gives 96 (and
    // "SET_WND DPI SET ERROR" on the trace channel).
    void SetDpi(int dpi);
    int Dpi() const { return dpi_; }
    void SetOwner(ui::WindowHandle owner, int languageIndex);
    int LanguageIndex() const { return languageIndex_; }
    ui::Size GetSize() const;
    // The update catalogue with the local versions, in catalogue order.
    void SetUpdateList(std::vector<UpdateEntry> entries);

    // The update tab.
    void SetUpdateStatus(int code);
    int UpdateStatus() const { return updateStatus_; }
    void AddUpdateRow(int catalogueRow, const UpdateInfo& info);
    void UpdateRow(int catalogueRow, const UpdateInfo& info);
    // The list row of a catalogue row; nullptr when it has none.
    CUpdateInfoListItemUI* RowOf(int catalogueRow);
    const std::vector<UpdateInfo>& Records() const { return records_; }
    // The row the downloads and the update progress message work on; -1 none.
    int CurrentRow() const { return currentRow_; }
    const std::string& LastCheckDate() const { return lastCheckDate_; }
    // Stops the worker and any download (its file goes).
    void StopUpdateThreads();

protected:
    void OnFinalMessage(ui::WindowHandle handle) override;

private:
    // CSetWnd.cpp
    void OnFirstPaint();
    void FillLanguageList();
    void OnClick(const std::string& name);
    void CloseNow();
    void ShowMaximisedState();
    void OnDpiChanged(ui::WParam wParam, ui::LParam lParam);
    // True while a row waits for, or is in, its download or update.
    bool UpdateInProgress();

    // CSetWndUpdates.cpp
    bool HandleUpdateMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam);
    std::string CheckDatePath() const;
    void StartUpdateCheck();
    void OfferRows();
    void ConfirmUpdate();
    void OnTickChanged();
    void ContinueUpdates();
    void FinishUpdates();
    void OnDownloadProgress(int row, int percent);
    void OnDownloadDone(int row, const DownloadOutcome& outcome);
    void OnUpdateProgress(ui::WParam wParam, ui::LParam lParam);
    void OnToolEnded(int row);
    void EndCurrentRow(int status);
    std::vector<CUpdateInfoListItemUI*> Rows();
    void ShowRing(bool shown);
    void StepRing();

    Services services_;
    RegisteredMessages ids_;
    std::array<ui::Control*, 6> windowButtons_{};
    ui::Control* updateList_ = nullptr;
    ui::Control* languageList_ = nullptr;
    ui::WindowHandle ownerWindow_;
    int languageIndex_ = -1;
    int dpi_ = kDefaultDpi;

    std::vector<UpdateEntry> entries_;
    std::vector<UpdateInfo> records_;
    int updateStatus_ = 0;
    std::string lastCheckDate_;
    int currentRow_ = -1;
    bool closing_ = false;
    int ringFrame_ = 0;
    bool wasMaximised_ = false;
    std::unique_ptr<UpdateWorker> worker_;
    std::unique_ptr<UpdateDownloader> downloader_;
};
