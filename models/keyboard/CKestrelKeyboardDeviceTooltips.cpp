// What each of the keyboard's keys does, told on its cap's tooltip without
// opening the key-set panel, and a mark on every key that no longer does
// what it was made for.
#include "models/keyboard/CKestrelKeyboardDevice.h"

#include "keys/KeyCodeTable.h"
#include "keys/KeyFunctionText.h"
#include "models/KeyMarkControl.h"
#include "ui/Control.h"
#include "ui/ResourceManager.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

std::string Translate(std::string_view id)
{
    return ui::ResourceManager::Instance().Translate(id);
}

} // namespace

void CKestrelKeyboardDevice::RefreshKeyTooltips()
{
    const std::vector<std::string> macros = MacroNames();
    const std::vector<KeyAssignmentEntry>& assignments = KeyAssignments();
    const std::vector<ui::Control*>& buttons = PageControls().KeyButtons();
    for (size_t i = 0; i < assignments.size(); ++i) {
        // The mark follows the record itself, also where no text is made:
        // a factory key a table has no name for is still unmarked.
        if (i < buttons.size())
            if (auto* mark = dynamic_cast<KeyMarkControl*>(buttons[i]))
                mark->SetKeySetHidden(assignments[i].current == assignments[i].standard);
        const std::optional<KeyFunctionText> text =
            DescribeKeyFunction(assignments[i].current, KeyTooltipPage::Keyboard, macros);
        if (text)
            SetKeyTooltip(static_cast<int>(i), text->Compose(Translate));
    }
}

void CKestrelKeyboardDevice::SetKeyTooltip(int index, const std::string& functionText)
{
    const std::vector<ui::Control*>& buttons = PageControls().KeyButtons();
    if (index < 0 || static_cast<size_t>(index) >= buttons.size() || !buttons[static_cast<size_t>(index)])
        return;
    ui::Control* button = buttons[static_cast<size_t>(index)];
    // The cap's legend stays a language id; the tooltip is set translated
    // and may hold a macro's name, which is never looked up.
    button->SetToolTipAsSet(true);
    // The title is the key's own name: the key its factory bytes make, else
    // the legend on its cap.
    const std::vector<KeyAssignmentEntry>& assignments = KeyAssignments();
    int row = -1;
    if (static_cast<size_t>(index) < assignments.size()) {
        const KeyAssignment& factory = assignments[static_cast<size_t>(index)].standard;
        row = KeyCodeTable::FindByAssignment(factory.type, factory.param1, factory.param2);
    }
    button->SetToolTipTitle(row >= 0 ? Translate(KeyCodeTable::kRows[static_cast<size_t>(row)].nameKey)
                                     : button->GetText());
    button->SetToolTip(Translate("Key_Set") + functionText);
}
