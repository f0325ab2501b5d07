/*
 * Turns script text into ScriptLine records, stopping at the first line it cannot read. Parse
 * splits the text on newlines and hands each line to ParseLine. ParseLine trims the line, skips
 * blanks and '#' comments, tokenizes the rest into words and quoted texts, looks the first word up
 * in kForms, and lets ReadArguments fill the line from the remaining words. The form table gives
 * each command name its ScriptCommand, a preset ScriptCondition and the usage text; that usage
 * text becomes the error whenever a helper fails without giving a more precise reason. The numeric
 * helpers reject quoted tokens, so only bare words count as numbers, names or keywords.
 */
#include "app/script/ScriptParser.h"

#include "app/script/ScriptKeyNames.h"
#include "base/HexDigit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

struct Token {
    std::string text;
    // Set for a token written in double quotes. This lets the unquoted word cancel in a file line
    // differ from a path written as "cancel", and lets numbers, names and keywords refuse quoted
    // input.
    bool quoted = false;
};

// One spelling of a command. The condition is preset for the expect-* forms and for wait-text; the
// usage text is both the Usage reply and the fallback error.
struct CommandForm {
    std::string_view name;
    ScriptCommand command;
    ScriptCondition condition;
    std::string_view usage;
};

// Searched linearly by FindForm, so the names must be unique. Several names map to the same
// command and differ only in the condition they preset.
constexpr std::array<CommandForm, 32> kForms = {{
    {"wait", ScriptCommand::Wait, ScriptCondition::Visible, "wait MS"},
    {"wait-for", ScriptCommand::WaitFor, ScriptCondition::Visible,
     "wait-for NAME visible|hidden|enabled|disabled [MS], wait-for NAME text TEXT [MS] or wait-for LIST rows N [MS]"},
    {"wait-text", ScriptCommand::WaitFor, ScriptCondition::Text, "wait-text NAME TEXT MS"},
    {"click", ScriptCommand::Click, ScriptCondition::Visible, "click NAME"},
    {"select", ScriptCommand::Select, ScriptCondition::Visible, "select NAME"},
    {"unselect", ScriptCommand::Unselect, ScriptCondition::Visible, "unselect NAME"},
    {"value", ScriptCommand::Value, ScriptCondition::Visible, "value NAME N"},
    {"text", ScriptCommand::Text, ScriptCondition::Visible, "text NAME TEXT"},
    {"item", ScriptCommand::Item, ScriptCondition::Visible, "item NAME INDEX"},
    {"key", ScriptCommand::Key, ScriptCondition::Visible, "key NAME KEYNAME"},
    {"menu", ScriptCommand::Menu, ScriptCondition::Visible, "menu ITEM"},
    {"answer", ScriptCommand::Answer, ScriptCondition::Visible, "answer yes|no|ok|cancel [TEXT]"},
    {"file", ScriptCommand::File, ScriptCondition::Visible, "file PATH|cancel"},
    {"expect-visible", ScriptCommand::Expect, ScriptCondition::Visible, "expect-visible NAME"},
    {"expect-hidden", ScriptCommand::Expect, ScriptCondition::Hidden, "expect-hidden NAME"},
    {"expect-enabled", ScriptCommand::Expect, ScriptCondition::Enabled, "expect-enabled NAME"},
    {"expect-disabled", ScriptCommand::Expect, ScriptCondition::Disabled, "expect-disabled NAME"},
    {"expect-text", ScriptCommand::Expect, ScriptCondition::Text, "expect-text NAME TEXT"},
    {"expect-value", ScriptCommand::Expect, ScriptCondition::Value, "expect-value NAME N"},
    {"expect-selected", ScriptCommand::Expect, ScriptCondition::Selected, "expect-selected NAME"},
    {"expect-item", ScriptCommand::Expect, ScriptCondition::Item, "expect-item NAME INDEX"},
    {"expect-tooltip", ScriptCommand::Expect, ScriptCondition::Tooltip, "expect-tooltip NAME TEXT"},
    {"expect-tooltip-title", ScriptCommand::Expect, ScriptCondition::TooltipTitle, "expect-tooltip-title NAME TEXT"},
    {"expect-rows", ScriptCommand::Expect, ScriptCondition::Rows, "expect-rows LIST N"},
    {"hook", ScriptCommand::Hook, ScriptCondition::Visible,
     "hook key SCAN[+e] down|up or hook button left|right|middle|back|forward down|up [X Y]"},
    {"screenshot", ScriptCommand::Screenshot, ScriptCondition::Visible, "screenshot FILE"},
    {"quit", ScriptCommand::Quit, ScriptCondition::Visible, "quit"},
    {"drag", ScriptCommand::Drag, ScriptCondition::Visible, "drag FROM TO"},
    {"sim-set", ScriptCommand::SimSet, ScriptCondition::Visible, "sim-set DEVICE REGION OFFSET BYTES"},
    {"sim-notify", ScriptCommand::SimNotify, ScriptCondition::Visible, "sim-notify DEVICE CODE"},
    {"expect-memory", ScriptCommand::ExpectMemory, ScriptCondition::Visible,
     "expect-memory DEVICE REGION OFFSET BYTES"},
    {"wait-memory", ScriptCommand::WaitMemory, ScriptCondition::Visible,
     "wait-memory DEVICE REGION OFFSET BYTES [MS]"},
}};

constexpr std::array<std::string_view, 9> kRegions = {"info",   "settings", "keys",   "keymap", "colours",
                                                      "macro",  "recoil",   "status", "frame"};

constexpr std::array<std::pair<std::string_view, ScriptCondition>, 4> kStates = {{
    {"visible", ScriptCondition::Visible},
    {"hidden", ScriptCondition::Hidden},
    {"enabled", ScriptCondition::Enabled},
    {"disabled", ScriptCondition::Disabled},
}};

// The limit, in milliseconds, given to a wait-for or wait-memory line that names none.
constexpr int kDefaultWaitForMs = 5000;

// Only space and tab separate words. A carriage return is removed by Trimmed at the ends of a line
// but is a word character anywhere else.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits a line into words and quoted texts.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error)
{
    size_t at = 0;
    while (true) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at == line.size())
            return true;
        Token token;
        // Inside quotes, a backslash may escape only a quote or another backslash, so "a \"b\""
        // becomes the text a "b". An empty pair of quotes gives an empty quoted token.
        if (line[at] == '"') {
            token.quoted = true;
            ++at;
            bool closed = false;
            while (at < line.size() && !closed) {
                const char c = line[at++];
                if (c == '"') {
                    closed = true;
                } else if (c == '\\') {
                    if (at == line.size() || (line[at] != '"' && line[at] != '\\')) {
                        error = "only \\\" and \\\\ may follow a backslash in quotes";
                        return false;
                    }
                    token.text += line[at++];
                } else {
                    token.text += c;
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
            // The closing quote must end the word; "a"b is refused rather than split into two
            // tokens.
            if (at < line.size() && !IsBlank(line[at])) {
                error = "a blank must follow a quoted text";
                return false;
            }
        } else {
            while (at < line.size() && !IsBlank(line[at])) {
                // A quote may only begin a word. Anything like ab"c is an error, so a quoted text
                // is never glued onto a bare word.
                if (line[at] == '"') {
                    error = "a quote inside a word (a quoted text starts a word)";
                    return false;
                }
                token.text += line[at++];
            }
        }
        tokens.push_back(std::move(token));
    }
}

// Accepts only the whole token as a decimal int of at least `least`. "12ms" stops early, "+5" is
// not read by from_chars, and a value outside int reports an error; each of these gives nothing.
std::optional<int> Integer(const Token& token, int least)
{
    if (token.quoted || token.text.empty())
        return std::nullopt;
    int value = 0;
    const char* begin = token.text.data();
    const char* end = begin + token.text.size();
    const auto [stop, failure] = std::from_chars(begin, end, value);
    if (failure != std::errc() || stop != end || value < least)
        return std::nullopt;
    return value;
}

// The button words and the numbers stored for them in ScriptHookInput::button.
constexpr std::array<std::pair<std::string_view, int>, 5> kButtons = {{
    {"left", 1}, {"middle", 2}, {"right", 3}, {"back", 8}, {"forward", 9},
}};

// "hook key 1E down", "hook key 1C+e up", "hook button left down 10 20".
bool ReadHook(const std::vector<Token>& args, ScriptHookInput& hook)
{
    // Three words for a key or a button without a position, and five only for a button with X and
    // Y. A fourth word, or five words for a key, fails.
    if (args.size() != 3 && !(args.size() == 5 && args[0].text == "button"))
        return false;
    if (args[2].text != "down" && args[2].text != "up")
        return false;
    hook.pressed = args[2].text == "down";
    if (args[0].text == "key" && args.size() == 3) {
        std::string code = args[1].text;
        // The "+e" suffix is stripped only when something comes before it, so "1C+e" reads 1C as
        // extended, while a bare "+e" stays and fails the hex parse.
        hook.extended = code.size() > 2 && code.ends_with("+e");
        if (hook.extended)
            code.resize(code.size() - 2);
        unsigned value = 0;
        // Reads plain hexadecimal without a 0x prefix. The whole text must be consumed, and only
        // codes 1 to 0xFF are accepted.
        const auto [stop, failure] = std::from_chars(code.data(), code.data() + code.size(), value, 16);
        hook.scanCode = value;
        return !code.empty() && failure == std::errc() && stop == code.data() + code.size() && value > 0 &&
               value <= 0xFF;
    }
    if (args[0].text != "button")
        return false;
    hook.key = false;
    const auto* button = std::find_if(kButtons.begin(), kButtons.end(),
                                      [&](const auto& known) { return known.first == args[1].text; });
    if (button == kButtons.end())
        return false;
    hook.button = button->second;
    if (args.size() == 5) {
        // The position uses INT32_MIN as its bound, so negative screen coordinates are accepted.
        const auto x = Integer(args[3], INT32_MIN);
        const auto y = Integer(args[4], INT32_MIN);
        if (!x || !y)
            return false;
        hook.at = true;
        hook.x = *x;
        hook.y = *y;
    }
    return true;
}

// A number written in decimal or, after 0x, in hexadecimal.
std::optional<uint64_t> Unsigned(const Token& token, uint64_t most)
{
    if (token.quoted || token.text.empty())
        return std::nullopt;
    std::string_view text = token.text;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint64_t value = 0;
    const auto [stop, failure] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (failure != std::errc() || stop != text.data() + text.size() || value > most)
        return std::nullopt;
    return value;
}

// Bytes as pairs of hexadecimal digits; blanks between pairs are allowed in
// a quoted text.
std::optional<std::vector<uint8_t>> HexBytes(const Token& token)
{
    std::vector<uint8_t> bytes;
    int high = -1;
    for (char c : token.text) {
        // A blank is skipped only between pairs, when no high digit is pending. "0A FF" gives
        // {0x0A, 0xFF}, while a blank inside a pair goes to HexDigitValue like any other
        // character.
        if (c == ' ' && high < 0)
            continue;
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    // An odd number of digits leaves a high digit pending and fails, and so does a text with no
    // bytes at all.
    if (high >= 0 || bytes.empty())
        return std::nullopt;
    return bytes;
}

// DEVICE REGION OFFSET BYTES from args[0..3]; a check may write !BYTES.
bool MemoryPlace(const std::vector<Token>& args, ScriptMemoryRef& memory, std::string& error, bool check = false)
{
    // The device must be an unquoted non-empty word, and the region an unquoted word from
    // kRegions. Failures that set no error fall back to the command's usage text in ParseLine.
    if (args.size() < 4 || args[0].quoted || args[0].text.empty() || args[1].quoted)
        return false;
    memory.device = args[0].text;
    if (std::find(kRegions.begin(), kRegions.end(), args[1].text) == kRegions.end()) {
        error = "\"" + args[1].text + "\" is no memory region (info, settings, keys, keymap, colours, macro, "
                "recoil, status, frame)";
        return false;
    }
    memory.region = args[1].text;
    // The offset may be decimal or 0x-hex, up to UINT32_MAX.
    const auto offset = Unsigned(args[2], UINT32_MAX);
    if (!offset)
        return false;
    memory.offset = static_cast<size_t>(*offset);
    Token written = args[3];
    // Only a check, and only an unquoted word, may start with '!'. For example, !0AFF means the
    // memory holds anything but {0x0A, 0xFF}.
    memory.anythingBut = check && !written.quoted && written.text.starts_with('!');
    if (memory.anythingBut)
        written.text.erase(0, 1);
    const auto bytes = HexBytes(written);
    if (!bytes) {
        error = "BYTES are pairs of hexadecimal digits (\"0A FF\" or 0AFF)";
        return false;
    }
    memory.bytes = *bytes;
    return true;
}

std::optional<ScriptControlRef> ControlRef(const Token& token, std::string& error)
{
    if (token.quoted || token.text.empty())
        return std::nullopt;
    ScriptControlRef ref{token.text, 0};
    // The last '#' is used, and a suffix is taken as an ordinal only when it is all digits. Thus
    // "a#b" and "name#" stay whole names, "x#2" becomes x with ordinal 2, and "#3" or "x#0" is an
    // error.
    const size_t hash = token.text.rfind('#');
    if (hash == std::string::npos || hash + 1 == token.text.size())
        return ref;
    const std::string_view count = std::string_view(token.text).substr(hash + 1);
    if (count.find_first_not_of("0123456789") != std::string_view::npos)
        return ref;
    // Integer with a least value of 1 also refuses a digit run too long for an int, and that case
    // reports the same error.
    const auto ordinal = Integer(Token{std::string(count), false}, 1);
    if (!ordinal || hash == 0) {
        error = "in NAME#K, K counts the controls of that name from 1";
        return std::nullopt;
    }
    ref.name = token.text.substr(0, hash);
    ref.ordinal = *ordinal;
    return ref;
}

const CommandForm* FindForm(std::string_view name)
{
    for (const CommandForm& form : kForms)
        if (form.name == name)
            return &form;
    return nullptr;
}

// Fills the line from the words after the command; false with `error` set
// when they do not fit its form.
bool ReadArguments(const CommandForm& form, const std::vector<Token>& args, ScriptLine& line, std::string& error)
{
    // Reads the control reference at `index` into line.control. A malformed NAME#K leaves an error
    // behind, which ParseLine then keeps in place of the usage text.
    auto control = [&](size_t index) {
        const auto ref = ControlRef(args[index], error);
        if (ref)
            line.control = *ref;
        return ref.has_value();
    };
    switch (form.command) {
    case ScriptCommand::Wait: {
        // Exactly one non-negative integer is accepted. On any failure, value is zeroed and false
        // is returned.
        const auto ms = args.size() == 1 ? Integer(args[0], 0) : std::nullopt;
        line.value = ms.value_or(0);
        return ms.has_value();
    }
    case ScriptCommand::WaitFor: {
        // The wait-text form requires its milliseconds: NAME TEXT MS, with the text either quoted
        // or bare.
        if (form.condition == ScriptCondition::Text) {
            if (args.size() != 3 || !control(0))
                return false;
            line.text = args[1].text;
            const auto ms = Integer(args[2], 0);
            line.value = ms.value_or(0);
            return ms.has_value();
        }
        // The state word must be bare. For example, "wait-for list rows 3 200" sets Rows, rows 3
        // and a limit of 200, and "wait-for ok enabled" sets Enabled with the 5000 ms default.
        if (args.size() < 2 || !control(0) || args[1].quoted)
            return false;
        size_t next = 2;
        if (args[1].text == "text") {
            if (args.size() < 3)
                return false;
            line.condition = ScriptCondition::Text;
            line.text = args[2].text;
            next = 3;
        } else if (args[1].text == "rows") {
            const auto rows = args.size() >= 3 ? Integer(args[2], 0) : std::nullopt;
            if (!rows)
                return false;
            line.condition = ScriptCondition::Rows;
            line.rows = *rows;
            next = 3;
        } else {
            const auto* state = std::find_if(kStates.begin(), kStates.end(),
                                             [&](const auto& known) { return known.first == args[1].text; });
            if (state == kStates.end())
                return false;
            line.condition = state->second;
        }
        line.value = kDefaultWaitForMs;
        if (args.size() == next)
            return true;
        // At most one word may follow the condition, and it must be a non-negative integer limit.
        const auto ms = args.size() == next + 1 ? Integer(args[next], 0) : std::nullopt;
        line.value = ms.value_or(0);
        return ms.has_value();
    }
    case ScriptCommand::Click:
    case ScriptCommand::Select:
    case ScriptCommand::Unselect:
        return args.size() == 1 && control(0);
    case ScriptCommand::Value:
    case ScriptCommand::Item: {
        if (args.size() != 2 || !control(0))
            return false;
        // A value may be negative, but a row index starts at 0.
        const auto number = Integer(args[1], form.command == ScriptCommand::Item ? 0 : INT32_MIN);
        line.value = number.value_or(0);
        return number.has_value();
    }
    case ScriptCommand::Text:
        if (args.size() != 2 || !control(0))
            return false;
        line.text = args[1].text;
        return true;
    case ScriptCommand::Key: {
        // The key name must be bare; a quoted key name is refused before ScriptKeyNames::Parse is
        // called.
        if (args.size() != 2 || !control(0) || args[1].quoted)
            return false;
        const auto stroke = ScriptKeyNames::Parse(args[1].text);
        if (!stroke) {
            error = "\"" + args[1].text + "\" is no key name (A, F5, Return, Ctrl+C, ...)";
            return false;
        }
        line.key = *stroke;
        return true;
    }
    case ScriptCommand::Menu:
        if (args.size() != 1 || args[0].quoted || args[0].text.empty())
            return false;
        line.text = args[0].text;
        return true;
    case ScriptCommand::Answer: {
        // The answer word must be bare, and it is checked only after the optional box text has
        // been read.
        if (args.empty() || args.size() > 2 || args[0].quoted)
            return false;
        const std::string& word = args[0].text;
        line.text = word;
        if (args.size() == 2) {
            // A box text, when given, must be non-empty, so answer ok "" fails.
            if (args[1].text.empty())
                return false;
            line.boxText = args[1].text;
        }
        return word == "yes" || word == "no" || word == "ok" || word == "cancel";
    }
    case ScriptCommand::File:
        if (args.size() != 1 || args[0].text.empty())
            return false;
        // Only a bare cancel cancels; "cancel" written in quotes is kept as a path.
        line.cancel = !args[0].quoted && args[0].text == "cancel";
        line.text = args[0].text;
        return true;
    case ScriptCommand::Expect:
        if (form.condition == ScriptCondition::Text || form.condition == ScriptCondition::Tooltip ||
            form.condition == ScriptCondition::TooltipTitle) {
            if (args.size() != 2 || !control(0))
                return false;
            line.text = args[1].text;
            return true;
        }
        // Value may be negative, while the row index and the row count start at 0. The number goes
        // to rows for expect-rows and to value otherwise.
        if (form.condition == ScriptCondition::Value || form.condition == ScriptCondition::Item ||
            form.condition == ScriptCondition::Rows) {
            if (args.size() != 2 || !control(0))
                return false;
            const auto number =
                Integer(args[1], form.condition == ScriptCondition::Value ? INT32_MIN : 0);
            (form.condition == ScriptCondition::Rows ? line.rows : line.value) = number.value_or(0);
            return number.has_value();
        }
        return args.size() == 1 && control(0);
    case ScriptCommand::Screenshot:
        if (args.size() != 1 || args[0].text.empty())
            return false;
        line.text = args[0].text;
        return true;
    case ScriptCommand::Quit:
        return args.empty();
    case ScriptCommand::Hook:
        return ReadHook(args, line.hook);
    case ScriptCommand::Drag: {
        if (args.size() != 2 || !control(0))
            return false;
        const auto target = ControlRef(args[1], error);
        if (target)
            line.target = *target;
        return target.has_value();
    }
    case ScriptCommand::SimSet:
        // Both checks take exactly four words, and only the checks pass true, which allows the
        // !BYTES form.
        return args.size() == 4 && MemoryPlace(args, line.memory, error);
    case ScriptCommand::ExpectMemory:
        return args.size() == 4 && MemoryPlace(args, line.memory, error, true);
    case ScriptCommand::WaitMemory: {
        if (args.size() < 4 || args.size() > 5 || !MemoryPlace(args, line.memory, error, true))
            return false;
        // The fifth word, when present, is the limit; without it the default applies.
        const auto ms = args.size() == 5 ? Integer(args[4], 0) : std::optional<int>(kDefaultWaitForMs);
        line.value = ms.value_or(0);
        return ms.has_value();
    }
    case ScriptCommand::SimNotify: {
        if (args.size() != 2 || args[0].quoted || args[0].text.empty())
            return false;
        line.memory.device = args[0].text;
        // The code may be decimal or 0x-hex up to UINT16_MAX, so it always fits in line.value.
        const auto code = Unsigned(args[1], UINT16_MAX);
        line.value = static_cast<int>(code.value_or(0));
        return code.has_value();
    }
    }
    // Reached only for a command value outside the enumerators that the switch handles.
    return false;
}

// Strips blanks and carriage returns from both ends. A line from a file with CRLF endings
// therefore parses the same as one with bare LF endings.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string_view ScriptParser::Usage(std::string_view command)
{
    const CommandForm* form = FindForm(command);
    // An empty view for a name that has no form.
    return form ? form->usage : std::string_view();
}

ScriptParser::Result ScriptParser::ParseLine(std::string_view source, int lineNumber, ScriptLine& line,
                                             std::string& error)
{
    const std::string_view text = Trimmed(source);
    // A comment is recognised only when '#' is the first character after trimming; a '#' later in
    // a line is part of a word.
    if (text.empty() || text.front() == '#')
        return Result::Nothing;
    std::vector<Token> tokens;
    if (!Tokenize(text, tokens, error))
        return Result::Error;
    // A quoted first word is never taken as a command.
    const CommandForm* form = tokens.front().quoted ? nullptr : FindForm(tokens.front().text);
    if (!form) {
        error = "unknown command \"" + tokens.front().text + "\"";
        return Result::Error;
    }
    // The line is reset before it is filled, so that fields from an earlier use of the same object
    // cannot carry over.
    line = ScriptLine{};
    line.lineNumber = lineNumber;
    line.source = std::string(text);
    line.command = form->command;
    line.condition = form->condition;
    const std::vector<Token> args(tokens.begin() + 1, tokens.end());
    if (!ReadArguments(*form, args, line, error)) {
        // A specific error set by a helper is kept; otherwise the command's usage text is given.
        if (error.empty())
            error = "expected: " + std::string(form->usage);
        return Result::Error;
    }
    return Result::Line;
}

ParsedScript ScriptParser::Parse(std::string_view text)
{
    ParsedScript script;
    // Three leading marker bytes are dropped so that the first command word still matches its
    // form.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    int number = 0;
    size_t start = 0;
    // The loop condition uses <= so that a last line without a newline is still read. Text ending
    // in '\n' yields one more empty line, which parses to Nothing, and empty text gives a single
    // empty line.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view source = text.substr(start, end - start);
        // Every line is counted, blanks and comments included, so errorLine matches the line as it
        // stands in the file.
        ++number;
        ScriptLine line;
        std::string error;
        switch (ParseLine(source, number, line, error)) {
        case Result::Line:
            script.lines.push_back(std::move(line));
            break;
        case Result::Nothing:
            break;
        case Result::Error:
            // All lines read so far are dropped on an error, so the result holds either every line
            // or none.
            script.lines.clear();
            script.errorLine = number;
            script.errorSource = std::string(Trimmed(source));
            script.error = error;
            return script;
        }
        start = end + 1;
    }
    return script;
}
