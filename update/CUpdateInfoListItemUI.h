#pragma once

#include "ui/ListContainerElement.h"

#include <array>
#include <string>

namespace ui {
class Option;
} // namespace ui

// One row of the update list, built from
// "XML\CustomControlXML\device_Update_list_item.xml": the row's name on the
// "check_name_select" check option (ticked rows are the ones to update), the
// local version ("OldRev"), the offered version ("updateRev", hidden while
// empty), the status text, the busy visual with its percentage, and the done
// image. Its status code decides the texts, visuals, colours and whether the
// tick may change:
//   0 none, 1 and 2 an update exists, 3 waiting for its download, 4
//   downloading, 5 downloaded, 6 updating, 7 up to date, 8 failed.
// The sub-controls are looked up on first use; a missing one is left out.
class CUpdateInfoListItemUI : public ui::ListContainerElement {
public:
    static constexpr int kRowHeight = 50;

    std::string_view GetClass() const override;
    bool IsClass(std::string_view name) const override;
    void DoEvent(ui::UiEvent& event) override;

    // The update catalogue row the list row stands for.
    void SetCatalogueRow(int row) { catalogueRow_ = row; }
    int CatalogueRow() const { return catalogueRow_; }

    void SetName(const std::string& text);
    void SetCurrentVersion(const std::string& text);
    std::string GetCurrentVersion();
    void SetNewVersion(const std::string& text);
    std::string GetNewVersion();
    // Applies the status table; the code the row has does nothing, a code
    // outside 0 to 8 is kept without other effect.
    void SetStatus(int code);
    int GetStatus() const { return status_; }
    bool IsTicked();
    // Ticks or clears the check option with its "selectchanged".
    void SetTicked(bool ticked);
    void EnableTick(bool enabled);
    // Clamped to 0..100 and written as "37%".
    void SetPercent(int percent);
    int GetPercent() const { return percent_; }

protected:
    void PaintBorder(ui::Canvas& canvas) override;

private:
    enum Part { kCheck, kOldRev, kUpdateRev, kStatusText, kBusy, kPercentText, kDone, kPartCount };
    ui::Control* Find(Part part);
    ui::Option* Check();
    void ShowProgress(bool shown);
    void ShowCheckImage();

    int catalogueRow_ = -1;
    int status_ = 0;
    int percent_ = 0;
    std::array<ui::Control*, kPartCount> parts_{};
    bool looked_ = false;
    std::string tickedDisabledImage_;
    std::string untickedDisabledImage_;
};
