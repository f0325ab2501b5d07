#pragma once

#include "app/script/ScriptLine.h"

#include <string>
#include <string_view>

// Reads the text of a script into lines to play. Pure: no toolkit, no files.
//
// A line is a command and its words, separated by blanks; a TEXT, FILE or
// PATH word with blanks (or an empty one) goes in double quotes, with \" and
// \\ inside. Blank lines and lines starting with '#' are skipped. Whatever
// does not parse is reported with its line before anything runs.
class ScriptParser {
public:
    static ParsedScript Parse(std::string_view text);

    enum class Result { Line, Nothing, Error };
    // One line without its line end: Line with `line` filled, Nothing for a
    // blank or comment line, Error with `error` saying what is wrong.
    static Result ParseLine(std::string_view source, int lineNumber, ScriptLine& line, std::string& error);

    // The form of each command, as the errors quote it.
    static std::string_view Usage(std::string_view command);
};
