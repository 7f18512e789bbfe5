// Texts written into a macro as data. Whatever a text holds, it never becomes code.
//
// A quotation mark is doubled and a line break of any kind becomes vbLf. Control characters, characters above 255 and
// those that the macro file's code page lacks are written with ChrW. Long results continue over several lines.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

// For a place between the quotation marks of a string literal.
std::wstring QuoteVbaInLiteral(std::wstring_view text, UINT code_page = CP_ACP);

// A complete string expression; nothing for an empty text.
std::wstring QuoteVbaExpression(std::wstring_view text, UINT code_page = CP_ACP);

// Puts a macro together from its author's text and from values, each value in the form that its place needs.
//
// The script is read as the language reads it: its string literals, its comments (begun by an apostrophe or by Rem,
// and continued over a line that ends in " _"), and its procedures. A value is sized by where it lands: when its usual
// form would make its line or its statement longer than the language allows, or the values in a procedure would make
// the procedure larger than the language compiles, its place holds a call of a function that returns it. The functions
// and procedures that the writer adds have names that no word of the script begins with.
class VbaWriter {
public:
    void AppendScript(std::wstring_view script);
    void AppendValue(std::wstring_view value);

    // Statements, one a line, which fill the object of that name; they are made of code and of what Expression
    // returned. Inside a literal or a comment they are a value themselves. Too many for the procedure around them go
    // into procedures of their own.
    void AppendStatements(std::wstring_view statements, std::wstring_view object);

    // A string expression of the text, short enough for a statement of its own with two more. For statements.
    std::wstring Expression(std::wstring_view text);

    // The script with its values, and the functions that these need.
    std::wstring Text() const;

private:
    enum class Place { Code, Literal, Comment };
    enum class Kind { Script, Value, Statements };

    struct Segment {
        std::wstring text;
        Kind kind = Kind::Script;
        Place place = Place::Code;
        int procedure = -1;   // Where the segment stands; -1 outside every procedure.
        std::wstring object;  // The object that statements fill.
    };

    // Follows the script as the language would read it, character by character.
    class Reader {
    public:
        // Counts what the script's text adds to the procedure that it stands in, when asked to.
        void Read(std::wstring_view text, bool counts = true);
        // A value stands here: any word before it has ended, and in code the value is a term of the statement.
        void ReadValue();

        Place CurrentPlace() const { return place_; }
        int CurrentProcedure() const { return procedure_; }
        // The size of each procedure's code and literals, blanks and comments left out, as the language compiles it.
        const std::vector<size_t>& Sizes() const { return sizes_; }
        // Every word of the code, in lower case.
        const std::set<std::wstring, std::less<>>& Words() const { return words_; }

    private:
        void EndWord();
        void EndLine();
        void StartStatement();

        Place place_ = Place::Code;
        bool leading_words_ = true;          // Nothing but words since the statement began.
        std::vector<std::wstring> leading_;  // Those words.
        std::wstring word_;
        wchar_t last_ = 0;         // Of the line, blanks aside.
        wchar_t before_last_ = 0;  // Right before it.
        wchar_t previous_ = 0;     // Of the line.
        wchar_t previous_unit_ = 0;
        int procedure_ = -1;
        std::vector<size_t> sizes_;
        std::set<std::wstring, std::less<>> words_;
    };

    std::vector<Segment> segments_;
    Reader reader_;
    std::vector<std::wstring> long_expressions_;  // Those that Expression returned as calls.
};
