// Texts written into a macro as data. Whatever a text holds, it never becomes code.
//
// A quotation mark is doubled and a line break of any kind becomes vbLf. Control characters, characters above 255 and
// those that the macro file's code page lacks are written with ChrW. Long results continue over several lines.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

// For a place between the quotation marks of a string literal.
std::wstring QuoteVbaInLiteral(std::wstring_view text, UINT code_page = CP_ACP);

// A complete string expression; nothing for an empty text.
std::wstring QuoteVbaExpression(std::wstring_view text, UINT code_page = CP_ACP);

// Functions that return texts too long for the statement that needs them, and procedures that hold statements too
// many for the procedure that needs them. Each is made of statements that the language takes, whatever the text's
// length.
class VbaLongTexts {
public:
    // The name of the function that returns the text; one function for each text.
    std::wstring Name(std::wstring_view text);

    // Calls, one a line, of procedures that run the statements, one a line, on the object that they fill. Each
    // procedure takes that object under the name that the statements give it.
    std::wstring Calls(std::wstring_view statements, std::wstring_view object);

    // Their definitions, for the end of the macro.
    const std::wstring& Definitions() const { return definitions_; }

private:
    void Define(const std::wstring& name, const std::vector<std::wstring>& terms);

    std::map<std::wstring, std::wstring, std::less<>> names_;
    std::wstring definitions_;
    int parts_ = 0;
    int procedures_ = 0;
};

// Puts a macro together from its author's text and from values, each value in the form that its place needs.
//
// A value is sized by where it lands: when its usual form would make its line or its statement longer than the language
// allows, its place holds a call of a function that returns it.
class VbaWriter {
public:
    void AppendScript(std::wstring_view script);
    void AppendValue(std::wstring_view value);

    // Statements that were made from values, one a line, which fill the object of that name. Inside a literal or a
    // comment they are a value themselves. Too many for the procedure around them go into procedures of their own.
    void AppendStatements(std::wstring_view statements, std::wstring_view object);

    // A string expression of the text, short enough for a statement of its own with two more. For statements.
    std::wstring Expression(std::wstring_view text);

    // The script with its values, and the functions that these need.
    std::wstring Text() const;

private:
    enum class Place { Code, Literal, Comment };

    struct Segment {
        std::wstring text;
        bool is_value = false;
        Place place = Place::Code;
    };

    std::vector<Segment> segments_;
    Place place_ = Place::Code;
    VbaLongTexts long_texts_;
};
