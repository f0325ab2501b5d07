/*
 * Turns a key name written in a script into the virtual key, modifier bits and typed character of
 * a ScriptKeyStroke. Parse first peels off the '+'-separated modifier words. It then tries, in
 * turn, a single letter or digit, a function key, and a case-insensitive lookup in kNamedKeys; any
 * other spelling gives nothing. The typed text is filled only when neither Ctrl nor Alt is held,
 * because those strokes act as shortcuts rather than typing.
 */
#include "app/script/ScriptKeyNames.h"

#include "ui/Messages.h"

#include <cctype>

namespace {

// Case-insensitive equality. Each byte is cast to unsigned char because std::tolower requires a
// value in that range (or EOF); a length mismatch fails at once.
bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// F1 .. F24 are the virtual keys 0x70 .. 0x87.
constexpr int kFirstFunctionKey = 0x70;
// Used both as the upper bound of a function key and to stop the digit loop before it can
// overflow.
constexpr int kFunctionKeys = 24;

} // namespace

// Aliases share one key code. Space is the only entry that types text (a blank), and its key code
// is the character itself.
const std::array<ScriptKeyNames::NamedKey, 19> ScriptKeyNames::kNamedKeys = {{
    {"Backspace", ui::Key::Back, ""},
    {"Tab", ui::Key::Tab, ""},
    {"Return", ui::Key::Return, ""},
    {"Enter", ui::Key::Return, ""},
    {"Esc", ui::Key::Escape, ""},
    {"Escape", ui::Key::Escape, ""},
    {"Space", ' ', " "},
    {"PgUp", ui::Key::PageUp, ""},
    {"PageUp", ui::Key::PageUp, ""},
    {"PgDown", ui::Key::PageDown, ""},
    {"PageDown", ui::Key::PageDown, ""},
    {"End", ui::Key::End, ""},
    {"Home", ui::Key::Home, ""},
    {"Left", ui::Key::Left, ""},
    {"Up", ui::Key::Up, ""},
    {"Right", ui::Key::Right, ""},
    {"Down", ui::Key::Down, ""},
    {"Del", ui::Key::Delete, ""},
    {"Delete", ui::Key::Delete, ""},
}};

std::optional<ScriptKeyStroke> ScriptKeyNames::Parse(std::string_view spelled)
{
    ScriptKeyStroke stroke;
    // Modifiers before the last '+'; a lone "+" is no key of ours.
    size_t start = 0;
    // Each '+' ends one modifier word; "Ctrl+Shift+C" reads Ctrl, then Shift, and leaves "C". An
    // empty word, as in "+", "+A" or "Ctrl++", is no modifier and fails, so '+' can never itself
    // be the key.
    for (size_t plus = spelled.find('+'); plus != std::string_view::npos; plus = spelled.find('+', start)) {
        const std::string_view modifier = spelled.substr(start, plus - start);
        if (SameNoCase(modifier, "Ctrl") || SameNoCase(modifier, "Control"))
            stroke.modifiers |= ui::Modifier::Control;
        else if (SameNoCase(modifier, "Shift"))
            stroke.modifiers |= ui::Modifier::Shift;
        else if (SameNoCase(modifier, "Alt"))
            stroke.modifiers |= ui::Modifier::Alt;
        else
            return std::nullopt;
        start = plus + 1;
    }
    // Whatever follows the last '+'. For "Ctrl+" this is empty, and an empty name matches none of
    // the cases below.
    const std::string_view name = spelled.substr(start);
    const bool typing = (stroke.modifiers & (ui::Modifier::Control | ui::Modifier::Alt)) == 0;
    const bool shifted = (stroke.modifiers & ui::Modifier::Shift) != 0;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        // The key code is the upper-case letter or the digit. "Shift+a" gives key 'A' with text
        // "A", plain "a" gives text "a", and "Ctrl+a" gives no text.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        stroke.key = c;
        if (typing && std::isalpha(static_cast<unsigned char>(c)))
            stroke.text = std::string(1, shifted ? c : static_cast<char>(std::tolower(c)));
        // What a shifted digit types depends on the keyboard layout.
        else if (typing && !shifted)
            stroke.text = std::string(1, c);
        return stroke;
    }
    // A lone "F" has already been taken as the letter, so only names of two or more characters
    // reach this test.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int number = 0;
        for (char c : name.substr(1)) {
            // Stopping as soon as the number passes 24 keeps a long run of digits from
            // overflowing; "F250" fails at its last digit.
            if (!std::isdigit(static_cast<unsigned char>(c)) || number > kFunctionKeys)
                return std::nullopt;
            number = number * 10 + (c - '0');
        }
        // A leading zero is refused, so "F0" and "F05" fail. "F24" gives 0x70 + 23.
        if (number < 1 || number > kFunctionKeys || name[1] == '0')
            return std::nullopt;
        stroke.key = kFirstFunctionKey + number - 1;
        return stroke;
    }
    for (const NamedKey& named : kNamedKeys)
        if (SameNoCase(name, named.name)) {
            stroke.key = named.key;
            // Named keys type their text only without Ctrl or Alt. "Shift+Space" still types a
            // blank, but "Ctrl+Space" gives key ' ' with no text.
            if (typing)
                stroke.text = std::string(named.text);
            return stroke;
        }
    return std::nullopt;
}
