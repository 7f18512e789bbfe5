// Texts written into a macro as data. Whatever a text holds, it never becomes code.
//
// A quotation mark is doubled and a line break of any kind (CR LF and LF CR are one) becomes vbLf. Control characters
// and those that the macro file's code page lacks are written with ChrW; what the code page holds stays in the literal.
// Long results continue over several lines.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vba_reader.h"

// For a place between the quotation marks of a string literal.
std::wstring QuoteVbaInLiteral(std::wstring_view text, UINT code_page = CP_ACP);

// A complete string expression; nothing for an empty text.
std::wstring QuoteVbaExpression(std::wstring_view text, UINT code_page = CP_ACP);

// A macro as its writer filled it in: the script's text with one unit standing for each value, and where the text of
// each value stands in the macro.
struct VbaFilling {
    std::wstring script;
    std::vector<size_t> values;                        // Positions in the script, in order.
    std::vector<std::pair<size_t, size_t>> spellings;  // Start and end in the text, one for each value.
    std::wstring text;
    size_t own_start = std::wstring::npos;  // Where what the writer adds of its own begins, behind the script.
    std::vector<bool> statements;           // The values that are statements of the writer's, in code.
};

// The number of the first value that does not stand in the macro as the script has it, if any: the macro's code must
// be the script's, with each value only inside the literal or the comment that holds it, or in code as the expression
// that stands for it.
std::optional<size_t> FindValueOutOfPlace(const VbaFilling& filling);

// Puts a macro together from its author's text and from values, each value in the form that its place needs.
//
// The script is read as the language reads it, and so is the macro that it becomes: a macro in which a value changed
// the code is refused. A value is sized by where it lands: when its usual form would make its line or its statement
// longer than the language allows, or the values in a procedure would make the procedure larger than the language
// compiles, its place holds a call of a function that returns it. A constant can't call, and holds what a literal can.
// The functions and procedures that the writer adds have names that no word of the script begins with.
class VbaWriter {
public:
    // The head is the writer's, and the script's lines are counted behind it.
    explicit VbaWriter(std::wstring_view head = {});

    void AppendScript(std::wstring_view script);
    // The marker names the value for a refusal.
    void AppendValue(std::wstring_view value, std::wstring_view marker);

    // Statements, one a line, which fill the object of that name; they are made of code and of what Expression
    // returned. Inside a literal or a comment they are a value themselves. Too many for the procedure around them go
    // into procedures of their own.
    void AppendStatements(std::wstring_view statements, std::wstring_view object, std::wstring_view marker);

    // A string expression of the text, short enough for a statement of its own with two more. For statements.
    std::wstring Expression(std::wstring_view text);

    // The script with its values, and the functions that these need. Throws, naming the marker and its line, when a
    // value can't stand where the script has it.
    std::wstring Text() const;

    // The markers of the values that stand where the language takes constants only.
    std::vector<std::wstring> MarkersInConstants() const;

private:
    enum class Kind { Script, Value, Statements };

    struct Segment {
        std::wstring text;
        Kind kind = Kind::Script;
        std::wstring marker;
        std::wstring object;  // The object that statements fill.
    };

    // The script with a unit in each value's place, as the language reads it; and the number of each segment's value.
    VbaReading Read(VbaFilling& filling, std::vector<size_t>& value_of) const;

    std::vector<Segment> segments_;
    int head_lines_ = 0;
    std::vector<std::wstring> long_expressions_;  // Those that Expression returned as calls.
};
