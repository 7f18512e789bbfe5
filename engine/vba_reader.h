// A macro's text cut into the tokens of its language, by the language's own rules.
//
// A line ends at CR, LF or CR LF. A blank and an underscore at a line's end continue its statement in the next line,
// be it code or comment. An apostrophe begins a comment, and so does Rem as a statement's first word when a blank or
// the line's end follows it; a colon begins a statement. A string literal ends at its closing quotation mark or at its
// line's end. A name and a colon at a line's start are a label; a line that begins with # is a directive.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

enum class VbaPlace { Code, Literal, Comment };

struct VbaToken {
    enum class Kind { Word, Number, Symbol, Literal, Comment, Value, Label, Continuation, LineEnd };

    Kind kind = Kind::Symbol;
    size_t start = 0;
    size_t end = 0;
    int line = 1;  // Where the token begins, from 1.
};

// A value's place in the text.
struct VbaSlot {
    VbaPlace place = VbaPlace::Code;
    // The language takes constants only there: a Const, a procedure's declaration, a directive.
    bool constant = false;
    bool after_rem = false;  // Glued to the Rem that begins its comment.
    int line = 1;
    int procedure = -1;  // -1 outside every procedure.
};

struct VbaReading {
    std::vector<VbaToken> tokens;
    std::vector<VbaSlot> slots;  // One for each position of a value, in order.
    // The size of each procedure's code and literals, as the language compiles it, values left out.
    std::vector<size_t> procedure_sizes;
    // Every word of the code, in lower case.
    std::set<std::wstring, std::less<>> words;
};

// `values` are the positions of units that stand for values: each is a token of its own in code, and a part of the
// literal or comment around it elsewhere.
VbaReading ReadVba(std::wstring_view text, const std::set<size_t>& values = {});
