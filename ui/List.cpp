/*
 * Implements selection, arrow-key movement and row notifications for a list. SelectItem is the
 * single path that changes current_. It clears the old row's Selected state, sets the new one,
 * scrolls it into view, and can then take the focus and send "itemselect". DoEvent calls
 * SelectItem for Up and Down, and ItemClicked and ItemActivated pass row events on to the paint
 * manager's notifiers.
 */
#include "ui/List.h"

#include "ui/ListItem.h"
#include "ui/PaintManager.h"

namespace ui {

List::List() { EnableScrollBar(true, false); }

std::string_view List::GetClass() const { return "ListUI"; }

bool List::IsClass(std::string_view name) const { return MatchesClass(name, "List") || VerticalLayout::IsClass(name); }

bool List::SelectItem(int index, bool takeFocus, bool notify)
{
    // Choosing the row that is already current returns true at once, with no notification and no
    // focus change, even when takeFocus is set.
    if (index == current_)
        return true;
    ListItem* next = nullptr;
    // A negative index clears the selection. next stays null, the old row is deselected, current_
    // takes the negative value, and "itemselect" is still sent with it.
    if (index >= 0) {
        next = AsListItem(GetItemAt(index));
        // A hidden row cannot be chosen; a row of a list on a hidden page can
        // (the page fills its list before it shows).
        if (!next || !next->AsControl()->IsOwnVisible() || !next->AsControl()->IsEnabled())
            return false;
    }
    // The old row is looked up while current_ still holds the old index, so its Selected state is
    // cleared before the new row's is set.
    if (ListItem* old = AsListItem(GetItemAt(current_)))
        old->Select(false);
    // The previous index is kept so the notification can carry it as lParam after current_ has
    // changed.
    const int old = current_;
    current_ = index;
    if (next) {
        next->Select(true);
        EnsureVisible(next->AsControl());
    }
    if (takeFocus)
        SetFocus();
    if (notify)
        Notify("itemselect", static_cast<WParam>(current_), old);
    return true;
}

void List::ItemClicked(Control* row)
{
    if (manager_)
        manager_->SendNotify(row, "itemclick");
}

void List::ItemActivated(Control* row)
{
    if (manager_)
        manager_->SendNotify(row, "itemactivate");
}

void List::DoEvent(UiEvent& event)
{
    if (event.type == EventType::KeyDown && (event.key == Key::Up || event.key == Key::Down)) {
        const int step = event.key == Key::Up ? -1 : 1;
        // The loop walks away from the current row and skips rows that SelectItem refuses, such as
        // hidden or disabled ones, and it stops at either end without wrapping. With current_ 2
        // and row 3 hidden, Down tries 3, is refused, then selects 4. With current_ -1, Down
        // starts at 0 and Up does nothing.
        for (int i = current_ + step; i >= 0 && i < GetCount(); i += step)
            if (SelectItem(i, true, true))
                break;
        // Up and Down never reach VerticalLayout, even when no row could be selected.
        return;
    }
    VerticalLayout::DoEvent(event);
}

} // namespace ui
