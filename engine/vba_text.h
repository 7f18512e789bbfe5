// Texts written into a macro as data. Whatever a text holds, it never becomes code.
//
// A quotation mark is doubled and a line break of any kind becomes vbLf. Control characters, characters above 255 and
// those that the macro file's code page lacks are written with ChrW. Long results continue over several lines.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// For a place between the quotation marks of a string literal.
std::wstring QuoteVbaInLiteral(std::wstring_view text, UINT code_page = CP_ACP);

// A complete string expression; nothing for an empty text.
std::wstring QuoteVbaExpression(std::wstring_view text, UINT code_page = CP_ACP);

// Puts a macro together from its author's text and from values, each value in the form that its place needs.
class VbaWriter {
public:
    void AppendScript(std::wstring_view script);
    void AppendValue(std::wstring_view value);

    // Statements that were made from values. Inside a literal or a comment they are a value themselves.
    void AppendStatements(std::wstring_view statements);

    const std::wstring& Text() const { return text_; }

private:
    enum class Place { Code, Literal, Comment };

    std::wstring text_;
    Place place_ = Place::Code;
};
