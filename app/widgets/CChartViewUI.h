#pragma once

#include "ui/Control.h"

#include <string>
#include <vector>

// A pie (the default) or bar chart of labelled values, drawn after the
// control's own painting; with labels shown, the pie has a legend on its
// right and each bar its label below it.
class CChartViewUI : public ui::Control {
public:
    enum class Kind { Pie = 0, Bars = 1 };
    struct Item {
        std::string label;
        double value = 0;
    };

    bool IsClass(std::string_view name) const override;
    bool SetAttribute(std::string_view name, std::string_view value) override;
    void DoPaint(ui::Canvas& canvas, const ui::Rect& dirty) override;

    void AddItem(std::string label, double value);
    const std::vector<Item>& Items() const { return items_; }
    Kind GetKind() const { return kind_; }
    const std::string& GetShadowImage() const { return shadowImage_; }
    const std::string& GetPillarImage() const { return pillarImage_; }

    // The colour of item i in the pie (ARGB, opaque).
    static uint32_t SliceColour(size_t i);

private:
    void PaintPie(ui::Canvas& canvas);
    void PaintBars(ui::Canvas& canvas);
    void PaintLabel(ui::Canvas& canvas, const ui::Rect& box, const std::string& text, unsigned align);

    std::vector<Item> items_;
    Kind kind_ = Kind::Pie;
    std::string shadowImage_;
    int shadowHeight_ = 0;
    std::string pillarImage_;
    int pillarWidth_ = 0;
    bool formattedLabels_ = false;
    bool showLabels_ = true;
    int labelFont_ = -1;
};
