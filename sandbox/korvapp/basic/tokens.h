#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/variant.h"

namespace sandbox::basic {

// A line with its continuations, each of which has become a line feed.
struct Line {
    int number;
    std::wstring text;
};

std::vector<Line> SplitLines(std::wstring_view source);

struct Token {
    enum class Kind { Word, Literal, Symbol, EndOfText };
    Kind kind;
    int line;
    bool spaced;        // "Show .Name" passes an argument; "Show.Name" does not.
    std::wstring text;  // As written.
    std::wstring key;   // A word in lower case, or a symbol.
    com::Variant value;
};

inline constexpr std::wstring_view kEndOfLine = L"\n";

// The tokens of some lines, and the place up to which they have been parsed.
class Tokens {
public:
    void Append(const Line& line);

    const Token& Peek(size_t ahead = 0) const;
    const Token& Take();
    bool Is(std::wstring_view key, size_t ahead = 0) const { return Peek(ahead).key == key; }
    bool Accept(std::wstring_view key);
    void Expect(std::wstring_view key);

    // A name is a word that is not reserved.
    bool AtName() const;
    const Token& TakeName();

    bool AtEnd() const { return position_ >= tokens_.size(); }
    bool AtLineStart() const { return position_ == 0 || tokens_[position_ - 1].key == kEndOfLine; }
    bool AtStatementEnd() const { return Is(kEndOfLine) || Is(L":") || Is(L"else"); }
    void EndStatement();
    void SkipEmptyStatements();

    size_t Position() const { return position_; }
    void Seek(size_t position) { position_ = position; }

    [[noreturn]] void Fail(const std::wstring& reason) const;
    [[noreturn]] void FailExpecting(std::wstring_view what) const;

private:
    std::vector<Token> tokens_;
    Token end_{Token::Kind::EndOfText};
    size_t position_ = 0;
};

}  // namespace sandbox::basic
