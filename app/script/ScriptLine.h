#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One line of a script as the parser understood it (see README, "Scripted
// runs", for the format).
enum class ScriptCommand {
    Wait,
    WaitFor,
    Click,
    Select,
    Unselect,
    Value,
    Text,
    Item,
    Key,
    Menu,
    Answer,
    File,
    Expect,
    Screenshot,
    Quit,
    Hook,
    Drag,
    SimSet,
    SimNotify,
    ExpectMemory,
    WaitMemory,
};

// What an expectation or a wait-for looks at.
enum class ScriptCondition {
    Visible,
    Hidden,
    Enabled,
    Disabled,
    Text,
    Value,
    Selected,
    Item,
    Tooltip,
    TooltipTitle,
    Rows,
};

// A control by name: the K-th of that name in layout order when K > 0, else
// the visible one (the first when none is).
struct ScriptControlRef {
    std::string name;
    int ordinal = 0;

    // As written in the script: "name" or "name#K".
    std::string Spelled() const { return ordinal > 0 ? name + "#" + std::to_string(ordinal) : name; }
};

// A key press: the toolkit's virtual key, its modifiers and the character
// it types (empty when it types none).
struct ScriptKeyStroke {
    int key = 0;
    uint32_t modifiers = 0;
    std::string text;
};

// A key or button event given to the input hook as if the user made it: a
// key by its set-1 code, a button by its X11 number at a screen position
// (the pointer's when none is given).
struct ScriptHookInput {
    bool key = true;
    uint32_t scanCode = 0;
    bool extended = false;
    int button = 0;
    bool pressed = true;
    bool at = false;
    int x = 0;
    int y = 0;
};

// A place in a simulated device's memory (sim-set, expect-memory,
// wait-memory) and the bytes written there or expected.
struct ScriptMemoryRef {
    std::string device; // as --demo names it: mouse, keyboard, mousepad, ...
    std::string region; // info, settings, keys, keymap, colours, macro, recoil, status, frame
    size_t offset = 0;
    std::vector<uint8_t> bytes;
    // Written !BYTES (expect-memory, wait-memory): the memory holds anything but BYTES.
    bool anythingBut = false;
};

struct ScriptLine {
    int lineNumber = 0;   // 1-based line of the file
    std::string source;   // the line as written, without surrounding blanks
    ScriptCommand command = ScriptCommand::Wait;
    ScriptControlRef control;
    ScriptCondition condition = ScriptCondition::Visible; // Expect, WaitFor
    // wait: milliseconds; wait-for, wait-memory: the limit; value /
    // expect-value: N; item / expect-item: the row; sim-notify: the code.
    int value = 0;
    // expect-rows / wait-for LIST rows: the number of rows.
    int rows = 0;
    // text / expect-text / wait-for text / wait-text: the text; screenshot and
    // file: the path; answer: the answer word; menu: the item's name.
    std::string text;
    // answer: the text the message box must show, or the id of that text in
    // the language file (empty: any text).
    std::string boxText;
    bool cancel = false; // file cancel
    ScriptKeyStroke key;
    ScriptHookInput hook;
    ScriptControlRef target; // drag: where the pointer lets go
    ScriptMemoryRef memory;  // sim-set, sim-notify (device only), expect-memory, wait-memory
};

// A parsed script: its lines, or the first line that could not be parsed.
struct ParsedScript {
    std::vector<ScriptLine> lines;
    int errorLine = 0; // 0: every line parsed
    std::string errorSource;
    std::string error;

    bool Ok() const { return errorLine == 0; }
};
