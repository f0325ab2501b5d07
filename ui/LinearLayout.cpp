/*
 * Lays the visible, non-floating children of a linear layout one after another along its main
 * axis, down when vertical_ and across otherwise. A first pass gathers each child's paddings and
 * its fixed, minimum and maximum sizes, all scaled. Fixed children keep their size and stretching
 * ones share what is left, repeating until no share breaks a child's limits. A second pass sets
 * each child's position and sums the size the children need, which is answered.
 */
#include "ui/LinearLayout.h"

#include <algorithm>

namespace ui {

namespace {

// Sums along the main axis run in 64 bits: many children with large sizes and
// paddings may add up beyond int; positions are clamped when they are set.
struct Slot {
    Control* control;
    long long lead;  // padding before, main axis
    long long trail; // padding after, main axis
    int crossLead;
    int crossTrail;
    int fixed;       // scaled fixed size on the main axis, 0 stretches
    int minimum;
    int maximum;
    int size = 0;
    bool stretch = false;
};

} // namespace

Size LinearLayout::LayoutChildren(const Rect& area)
{
    std::vector<Slot> slots;
    for (Control* item : items_) {
        if (!item->IsVisible() || item->IsFloat())
            continue;
        Rect pad = Scale(item->GetPadding());
        Slot slot{item,
                  vertical_ ? pad.top : pad.left,
                  vertical_ ? pad.bottom : pad.right,
                  vertical_ ? pad.left : pad.top,
                  vertical_ ? pad.right : pad.bottom,
                  Scale(vertical_ ? item->GetFixedHeight() : item->GetFixedWidth()),
                  Scale(vertical_ ? item->GetMinHeight() : item->GetMinWidth()),
                  Scale(vertical_ ? item->GetMaxHeight() : item->GetMaxWidth())};
        // A fixed size of 0 means the child stretches along the main axis; the others have their
        // size settled now.
        slot.stretch = slot.fixed == 0;
        if (!slot.stretch)
            slot.size = ChildExtent(slot.fixed, 0, slot.minimum, slot.maximum);
        slots.push_back(slot);
    }
    const long long length = vertical_ ? area.Height() : area.Width();
    const int cross = vertical_ ? area.Width() : area.Height();
    const long long padding = Scale(childPadding_);
    // childPadding_ goes between neighbours only: three children with padding 5 give 10.
    const long long gaps = slots.empty() ? 0 : padding * static_cast<long long>(slots.size() - 1);

    // Share the rest among the stretching children until no share is clamped.
    bool changed = true;
    // Each pass that clamps fixes at least one more slot, so the loop ends after at most one pass
    // per child. Example: length 300, two stretching children, the first with maximum 50; the
    // first pass offers 150 each, the first is clamped to 50, and the next pass gives the other
    // 250.
    while (changed) {
        changed = false;
        long long used = gaps;
        int stretching = 0;
        for (const Slot& slot : slots) {
            used += slot.lead + slot.trail;
            if (slot.stretch)
                ++stretching;
            else
                used += slot.size;
        }
        if (stretching == 0)
            break;
        // At most the area's length, so every share fits an int.
        const int rest = static_cast<int>(std::max(length - used, 0LL));
        const int share = rest / stretching;
        int given = 0;
        int seen = 0;
        for (Slot& slot : slots) {
            if (!slot.stretch)
                continue;
            ++seen;
            // The last stretching child takes what the others left, so the remainder of the
            // division is not lost: 301 between two gives 150 and 151.
            int wanted = seen == stretching ? rest - given : share;
            slot.size = wanted;
            given += wanted;
            if (wanted < slot.minimum || wanted > slot.maximum) {
                // std::clamp needs its low bound not above its high one; with a maximum below the
                // minimum, the minimum wins.
                slot.size = std::clamp(wanted, slot.minimum, std::max(slot.minimum, slot.maximum));
                slot.stretch = false;
                changed = true;
            }
        }
    }

    Size need;
    long long cursor = vertical_ ? area.top : area.left;
    long long needMain = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        Control* item = slot.control;
        const int fixedCross = Scale(vertical_ ? item->GetFixedWidth() : item->GetFixedHeight());
        // The cross size comes from the fixed cross size, the area's cross extent less the cross
        // paddings, and the cross limits.
        const int crossSize = ChildExtent(fixedCross,
                                          ClampCoordinate(static_cast<long long>(cross) - slot.crossLead - slot.crossTrail),
                                          Scale(vertical_ ? item->GetMinWidth() : item->GetMinHeight()),
                                          Scale(vertical_ ? item->GetMaxWidth() : item->GetMaxHeight()));
        cursor += slot.lead;
        // Every child starts at the area's cross start plus its own lead padding.
        const long long crossStart = static_cast<long long>(vertical_ ? area.left : area.top) + slot.crossLead;
        const int mainFrom = ClampCoordinate(cursor);
        const int mainTo = ClampCoordinate(cursor + slot.size);
        const int crossFrom = ClampCoordinate(crossStart);
        const int crossTo = ClampCoordinate(crossStart + crossSize);
        if (vertical_)
            item->SetPos({crossFrom, mainFrom, crossTo, mainTo});
        else
            item->SetPos({mainFrom, crossFrom, mainTo, crossTo});
        cursor += slot.size + slot.trail;
        // Stretching children need only their minimum, so they never cause scrolling.
        needMain += slot.lead + slot.trail + (slot.fixed > 0 || !slot.stretch ? slot.size : slot.minimum);
        // The gap goes only between children, never after the last one.
        if (i + 1 < slots.size()) {
            cursor += padding;
            needMain += padding;
        }
        // On the cross axis the need is the widest child together with its paddings.
        const int needCross = ClampCoordinate(static_cast<long long>(slot.crossLead) + crossSize + slot.crossTrail);
        if (vertical_)
            need.cx = std::max(need.cx, needCross);
        else
            need.cy = std::max(need.cy, needCross);
    }
    (vertical_ ? need.cy : need.cx) = ClampCoordinate(needMain);
    return need;
}

} // namespace ui
