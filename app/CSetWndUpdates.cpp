/*
 * Runs the settings window's update tab. The update worker and the downloader post messages to the
 * window, HandleUpdateMessage routes them, and the handlers keep the list rows, records_ and the
 * status line in step. Each list row carries its catalogue row, which indexes records_ and
 * entries_ alike, and RowOf finds a list row by it. After ConfirmUpdate, rows wait at 3 and
 * ContinueUpdates takes them one at a time through currentRow_. Every end of a row passes through
 * EndCurrentRow, which clears currentRow_ and starts the next waiting row until FinishUpdates
 * reopens what is left.
 */
#include "app/CSetWnd.h"

#include "app/SettingsHost.h"
#include "base/AppFolders.h"
#include "base/Trace.h"
#include "ui/AttributeValue.h"
#include "ui/Container.h"
#include "ui/LayoutBuilder.h"
#include "ui/ResourceManager.h"
#include "ui/TabLayout.h"
#include "ui/WindowRegistry.h"
#include "update/CUpdateInfoListItemUI.h"
#include "update/CheckDateFile.h"
#include "update/UpdateDownload.h"
#include "update/UpdateMessages.h"
#include "update/UpdateService.h"
#include "update/UpdateWorker.h"

#include <algorithm>

namespace {

// The layout each update row is built from; AddUpdateRow needs its root to be a
// CUpdateInfoListItemUI.
constexpr const char* kRowLayout = "XML\\CustomControlXML\\device_Update_list_item.xml";

// The status line's icon of each code that shows one.
const char* StatusImage(int code)
{
    switch (code) {
    case 1:
        return "common/update/status_available.png";
    case 2:
        return "common/update/status_offline.png";
    case 3:
        return "common/update/status_updating.png";
    case 4:
        return "common/update/status_latest.png";
    // Code 0 gets no icon, and SetUpdateStatus hides the image for it.
    default:
        return "";
    }
}

// Resource keys of the status line's texts, translated while the control shows resource text; code
// 4 takes the key that SetUpdateStatus then extends with the last check date.
const char* StatusText(int code)
{
    switch (code) {
    case 0:
        return "GetUpdateInfoText";
    case 1:
        return "HaveUpdateInfoText";
    case 2:
        return "NoUpdateInfoText";
    case 3:
        return "ISUpdateINGText";
    default:
        return "UpdateIsLastText";
    }
}

} // namespace

ui::Control* CSetWnd::CreateControl(std::string_view tag)
{
    // The skin's "UpdateInfoListItem" tag, in any letter case, builds an update row; every other
    // tag gets nullptr here.
    if (ui::EqualsNoCase(tag, "UpdateInfoListItem"))
        return new CUpdateInfoListItemUI;
    return nullptr;
}

// Answers true when it handled the message. The update progress id is a registered value held in
// ids_, so it is compared before the switch rather than used as a case label. For the other
// messages wParam is the catalogue row (the status code for kStatus), and lParam points to the
// record that the handler reads during this call.
bool CSetWnd::HandleUpdateMessage(ui::MessageId message, ui::WParam wParam, ui::LParam lParam)
{
    if (message == ids_.updateProgress) {
        OnUpdateProgress(wParam, lParam);
        return true;
    }
    const int row = static_cast<int>(wParam);
    switch (message) {
    case UpdateMessages::kStatus:
        SetUpdateStatus(row);
        return true;
    case UpdateMessages::kAddRow:
        AddUpdateRow(row, *reinterpret_cast<const UpdateInfo*>(lParam));
        return true;
    case UpdateMessages::kUpdateRow:
        UpdateRow(row, *reinterpret_cast<const UpdateInfo*>(lParam));
        return true;
    case UpdateMessages::kOfferRows:
        OfferRows();
        return true;
    case UpdateMessages::kDownloadProgress:
        OnDownloadProgress(row, static_cast<int>(lParam));
        return true;
    case UpdateMessages::kDownloadDone:
        OnDownloadDone(row, *reinterpret_cast<const DownloadOutcome*>(lParam));
        return true;
    case UpdateMessages::kToolEnded:
        OnToolEnded(row);
        return true;
    // The busy ring's timer comes through here too; any other timer id answers false.
    case ui::Msg::Timer:
        if (wParam != kTimerRing)
            return false;
        StepRing();
        return true;
    default:
        return false;
    }
}

std::string CSetWnd::CheckDatePath() const
{
    return services_.checkDatePath.empty() ? CheckDateFile::DefaultPath() : services_.checkDatePath;
}

// The last check date is read first so the status line can show it; with no date on file, today is
// written and used.
void CSetWnd::StartUpdateCheck()
{
    const std::string path = CheckDatePath();
    lastCheckDate_ = CheckDateFile::Read(path);
    if (lastCheckDate_.empty()) {
        lastCheckDate_ = CheckDateFile::Today();
        CheckDateFile::Write(path, lastCheckDate_);
    }
    // Without an update service no worker is started, so no rows arrive.
    if (!services_.service) {
        Trace("settings window: no update service");
        return;
    }
    worker_ = std::make_unique<UpdateWorker>(services_.service, GetHandle());
    if (!worker_->Start(entries_))
        Trace("settings window: the update worker did not start");
}

// Either may be null: the worker exists only once StartUpdateCheck found a service, the downloader
// only after a first download.
void CSetWnd::StopUpdateThreads()
{
    if (worker_)
        worker_->Stop();
    if (downloader_)
        downloader_->Stop();
}

void CSetWnd::SetUpdateStatus(int code)
{
    // The code is stored even outside 0..4, but only 0..4 change the screen: 0 shows the turning
    // ring without an icon, and 4 also tells the owner window to clear its update badge.
    updateStatus_ = code;
    if (code < 0 || code > 4)
        return;
    ShowRing(code == 0);
    if (ui::Control* image = manager_.FindControl("update_status_image")) {
        image->SetVisible(code != 0);
        image->SetBkImage(StatusImage(code));
    }
    ui::Control* text = manager_.FindControl("Update_Status_text");
    if (!text)
        return;
    if (code != 4) {
        text->SetResourceText(true);
        text->SetText(StatusText(code));
        return;
    }
    // The translated text with the date of the last check after it, as plain text.
    text->SetResourceText(true);
    text->SetText(StatusText(code));
    // GetText gives the translated text here; it is then fixed as plain text so the appended date
    // is not looked up as a key.
    const std::string combined = text->GetText() + lastCheckDate_;
    text->SetResourceText(false);
    text->SetText(combined);
    ui::SendMessage(ownerWindow_, ui::Msg::ClearUpdateBadge, 0, 0);
}

void CSetWnd::ShowRing(bool shown)
{
    // With no ring control the timer is killed even when showing was asked.
    ui::Control* ring = manager_.FindControl("update_status_ring");
    if (ring)
        ring->SetVisible(shown);
    // The ring turns only while it can be seen.
    if (shown && ring)
        SetTimer(kTimerRing, kRingFrameMs);
    else
        KillTimer(kTimerRing);
}

void CSetWnd::StepRing()
{
    ui::Control* ring = manager_.FindControl("update_status_ring");
    // A hidden or missing ring stops the timer at its next tick.
    if (!ring || !ring->IsVisible()) {
        KillTimer(kTimerRing);
        return;
    }
    // Frames run 0 to 7 and wrap: from frame 7, (7 + 1) % 8 gives 0.
    ringFrame_ = (ringFrame_ + 1) % kRingFrames;
    ring->SetBkImage("common/update/ring_" + std::to_string(ringFrame_) + ".png");
}

std::vector<CUpdateInfoListItemUI*> CSetWnd::Rows()
{
    // List order, skipping any item that is not an update row; empty when the list is missing or
    // is not a container.
    std::vector<CUpdateInfoListItemUI*> rows;
    if (auto* list = dynamic_cast<ui::Container*>(updateList_))
        for (int i = 0; i < list->GetCount(); ++i)
            if (auto* row = dynamic_cast<CUpdateInfoListItemUI*>(list->GetItemAt(i)))
                rows.push_back(row);
    return rows;
}

CUpdateInfoListItemUI* CSetWnd::RowOf(int catalogueRow)
{
    // Linear search, first match. Rows only get catalogue rows that AddUpdateRow checked to be 0
    // or more, so -1 (no current row) finds nothing.
    for (CUpdateInfoListItemUI* row : Rows())
        if (row->CatalogueRow() == catalogueRow)
            return row;
    return nullptr;
}

void CSetWnd::AddUpdateRow(int catalogueRow, const UpdateInfo& info)
{
    auto* list = dynamic_cast<ui::Container*>(updateList_);
    // records_ must already be sized to the catalogue; a row outside it is dropped before any list
    // row is built.
    if (!list || catalogueRow < 0 || static_cast<size_t>(catalogueRow) >= records_.size())
        return;
    ui::LayoutBuilder builder;
    ui::Control* built = builder.Build(kRowLayout, &manager_, this);
    auto* row = dynamic_cast<CUpdateInfoListItemUI*>(built);
    // A root of any other type is deleted here, since the list never takes it.
    if (!row) {
        delete built;
        Trace("settings window: the update row layout built no row");
        return;
    }
    row->SetFixedHeight(CUpdateInfoListItemUI::kRowHeight);
    row->SetCatalogueRow(catalogueRow);
    row->SetName(info.name);
    row->SetNewVersion(info.newVersion);
    row->SetCurrentVersion(info.currentVersion);
    row->SetStatus(info.status);
    row->SetUserData(info.downloadPath);
    // Tick boxes stay off until OfferRows.
    row->EnableTick(false);
    list->Add(row);
    records_[static_cast<size_t>(catalogueRow)] = info;
}

void CSetWnd::UpdateRow(int catalogueRow, const UpdateInfo& info)
{
    CUpdateInfoListItemUI* row = RowOf(catalogueRow);
    if (!row)
        return;
    row->SetFixedHeight(CUpdateInfoListItemUI::kRowHeight);
    row->SetName(info.name);
    row->SetCurrentVersion(info.currentVersion);
    // A row at 7 shows no new version.
    row->SetNewVersion(info.status == 7 ? std::string() : info.newVersion);
    row->SetStatus(info.status);
    row->SetUserData(info.downloadPath);
    row->EnableTick(false);
    records_[static_cast<size_t>(catalogueRow)] = info;
    // Every refreshed row counts as a check, so today's date is written to the check-date file.
    CheckDateFile::Write(CheckDatePath(), CheckDateFile::Today());
}

// Every row not at 0 or 7 is offered ticked; the confirm button is shown once one such row exists
// and otherwise left as it was.
void CSetWnd::OfferRows()
{
    ui::Control* button = manager_.FindControl("update_fw_and_ap");
    for (CUpdateInfoListItemUI* row : Rows()) {
        const int status = row->GetStatus();
        if (status == 7 || status == 0) {
            row->EnableTick(false);
            continue;
        }
        row->EnableTick(true);
        row->SetTicked(true);
        if (button) {
            button->SetEnabled(true);
            button->SetVisible(true);
        }
    }
}

// The confirm button is shown and enabled exactly while some row is ticked and no row is in
// progress.
void CSetWnd::OnTickChanged()
{
    ui::Control* button = manager_.FindControl("update_fw_and_ap");
    if (!button)
        return;
    // While the confirmed rows are worked on there is nothing more to confirm.
    bool ticked = false;
    if (!UpdateInProgress())
        for (CUpdateInfoListItemUI* row : Rows())
            ticked = ticked || row->IsTicked();
    button->SetEnabled(ticked);
    button->SetVisible(ticked);
}

// Only offered rows (1 or 2) take part: ticked ones wait at 3 and unticked ones lose their tick
// box; rows in other statuses are untouched. With nothing ticked the status line keeps its code.
void CSetWnd::ConfirmUpdate()
{
    bool confirmed = false;
    for (CUpdateInfoListItemUI* row : Rows()) {
        const int status = row->GetStatus();
        if (status != 1 && status != 2)
            continue;
        if (row->IsTicked()) {
            row->SetStatus(3);
            confirmed = true;
        } else {
            row->EnableTick(false);
        }
    }
    if (ui::Control* button = manager_.FindControl("update_fw_and_ap"))
        button->SetEnabled(false);
    if (auto* tabs = dynamic_cast<ui::TabLayout*>(manager_.FindControl("get_update_tab_layout")))
        tabs->SelectItem(0);
    if (!confirmed)
        return;
    SetUpdateStatus(3);
    ContinueUpdates();
}

void CSetWnd::ContinueUpdates()
{
    // One download or tool run at a time: while a row is current, its end reaches here again
    // through EndCurrentRow.
    if (currentRow_ >= 0)
        return;
    // The first waiting row in list order is taken.
    for (CUpdateInfoListItemUI* row : Rows()) {
        if (row->GetStatus() != 3)
            continue;
        currentRow_ = row->CatalogueRow();
        row->SetStatus(4);
        const UpdateInfo& info = records_[static_cast<size_t>(currentRow_)];
        const DownloadAddress address =
            ResolveDownloadUrl(services_.service ? services_.service->BaseUrl() : std::string(), row->GetUserData());
        // A path the resolver refuses fails the row, and EndCurrentRow moves on to the next
        // waiting one.
        if (!address.refusal.empty()) {
            Trace("update: GET %s -> failed: %s", row->GetUserData().c_str(), address.refusal.c_str());
            EndCurrentRow(8);
            return;
        }
        DownloadJob job;
        job.row = currentRow_;
        job.url = address.url;
        // entries_ and records_ are both indexed by catalogue row.
        job.typeCode = entries_[static_cast<size_t>(currentRow_)].row.typeCode;
        job.size = info.size;
        job.sha256 = info.sha256;
        job.folder = services_.downloadFolder.empty() ? UpdateDataFolder() : services_.downloadFolder;
        // One downloader is made on first use and kept for later rows.
        if (!downloader_)
            downloader_ = std::make_unique<UpdateDownloader>(GetHandle(), services_.downloadOptions);
        if (!downloader_->Start(job)) {
            Trace("settings window: the download did not start");
            EndCurrentRow(8);
        }
        // The finished download comes back as kDownloadDone and carries on in OnDownloadDone.
        return;
    }
    // No row waits, so the run is over.
    FinishUpdates();
}

void CSetWnd::EndCurrentRow(int status)
{
    // Each call starts the next waiting row, so rows that fail at once chain through nested calls
    // until one starts or FinishUpdates runs.
    if (CUpdateInfoListItemUI* row = RowOf(currentRow_))
        row->SetStatus(status);
    currentRow_ = -1;
    ContinueUpdates();
}

void CSetWnd::FinishUpdates()
{
    // What the user may take up again: rows still offered, and failed ones.
    bool open = false;
    for (CUpdateInfoListItemUI* row : Rows()) {
        const int status = row->GetStatus();
        if (status == 1 || status == 2 || status == 8)
            row->EnableTick(true);
        // Example: rows at 7 and 5 give status 1, since 5 counts as open; rows all at 7 give 4,
        // the status that shows the last check date.
        open = open || status == 1 || status == 2 || status == 5 || status == 8;
    }
    SetUpdateStatus(open ? 1 : 4);
    OnTickChanged();
}

void CSetWnd::OnDownloadProgress(int row, int percent)
{
    CUpdateInfoListItemUI* item = RowOf(row);
    // Progress for a row other than the current one, or one not at 4, is ignored.
    if (row == currentRow_ && item && item->GetStatus() == 4)
        item->SetPercent(percent);
}

void CSetWnd::OnDownloadDone(int row, const DownloadOutcome& outcome)
{
    CUpdateInfoListItemUI* item = RowOf(row);
    // A download cancelled meanwhile, or one for a row no longer downloading.
    if (row != currentRow_ || !item || item->GetStatus() != 4)
        return;
    if (!outcome.ok) {
        EndCurrentRow(8);
        return;
    }
    // The downloaded file is kept on the catalogue row's record.
    records_[static_cast<size_t>(row)].localFile = outcome.file;
    item->SetStatus(5);
    SettingsHost::ToolStart start = SettingsHost::ToolStart::NoTool;
    // Only a device row with a host can start the firmware tool; every other row takes the NoTool
    // path.
    if (entries_[static_cast<size_t>(row)].IsDevice() && services_.host)
        start = services_.host->StartFirmwareTool(row, outcome.file, GetHandle());
    switch (start) {
    case SettingsHost::ToolStart::Started:
        // The row stays current; the tool's progress messages or kToolEnded end it.
        item->SetStatus(6);
        return;
    case SettingsHost::ToolStart::Failed:
        EndCurrentRow(8);
        return;
    case SettingsHost::ToolStart::NoTool:
    case SettingsHost::ToolStart::NoDevice:
        // The downloaded file is shown and the row ends complete.
        if (services_.host)
            services_.host->ShowDownloadedFile(outcome.file);
        EndCurrentRow(5);
        return;
    }
}

void CSetWnd::OnUpdateProgress(ui::WParam wParam, ui::LParam lParam)
{
    CUpdateInfoListItemUI* item = RowOf(currentRow_);
    // Only a row the firmware tool works on takes the tool's word.
    if (!item || item->GetStatus() != 6)
        return;
    // wParam 1 is success: the new version becomes the current one and the row ends at 7,
    // unticked. 2 and 3 fail the row. 4 carries a percentage in lParam, clamped so 130 shows as
    // 100. Other values are ignored.
    switch (wParam) {
    case 1:
        item->SetCurrentVersion(item->GetNewVersion());
        item->SetNewVersion({});
        item->SetStatus(7);
        item->SetTicked(false);
        EndCurrentRow(7);
        break;
    case 2:
    case 3:
        EndCurrentRow(8);
        break;
    case 4:
        item->SetPercent(static_cast<int>(std::clamp<ui::LParam>(lParam, 0, 100)));
        break;
    default:
        break;
    }
}

void CSetWnd::OnToolEnded(int row)
{
    CUpdateInfoListItemUI* item = RowOf(row);
    // A tool that exits while its row is still at 6 sent no result, so the row fails and the chain
    // goes on.
    if (row != currentRow_ || !item || item->GetStatus() != 6)
        return;
    Trace("settings window: the firmware tool ended without a result");
    EndCurrentRow(8);
}
