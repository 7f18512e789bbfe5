/*
 * Turns Basic source into one flat list of tokens and moves a parser's position through it.
 * SplitLines first joins continued lines into one Line; Append then runs a Scanner over a Line and
 * adds its tokens, closed by an end-of-line token. The other Tokens methods test or advance the
 * position, so lines have to be appended before they can be parsed. An underscore that continues a
 * line becomes a line feed, which the scanner counts so that tokens and syntax errors carry the
 * number of their physical line.
 */
#include "sandbox/korvapp/basic/tokens.h"

#include <algorithm>
#include <cwchar>
#include <set>

#include "platform/base/text.h"
#include "sandbox/korvapp/basic/values.h"

namespace sandbox::basic {
namespace {

constexpr size_t kMaxLineLength = 1023;
// Counts the breaks, not the lines: 24 continuations join 25 lines, and a 25th continuation is
// refused.
constexpr int kMaxContinuations = 24;
constexpr std::wstring_view kBlanks = L" \t";

// Expects the key in lower case, as the scanner leaves it.
bool IsReserved(const std::wstring& key) {
    static const auto kWords = [] {
        const auto words = base::Split(
            L"abs addressof and any array as attribute boolean byref byte byval call case cbool cbyte ccur cdate cdbl "
            L"cdec cdecl cint circle clng clnglng clngptr close const csng cstr currency cvar cverr date debug decimal "
            L"declare defbool defbyte defcur defdate defdbl defint deflng defobj defsng defstr defvar dim do doevents "
            L"double each else elseif empty end endif enum eqv erase event exit false fix for friend function get "
            L"global gosub goto if imp implements in input inputb int integer is lbound len lenb let like lock long "
            L"longlong longptr loop lset me mod new next not nothing null on open option optional or paramarray "
            L"preserve print private pset public put raiseevent redim rem resume return rset scale seek select set sgn "
            L"shared single spc static stop string sub tab then to true type typeof ubound unlock until variant wend "
            L"while with withevents write xor",
            L" ");
        return std::set<std::wstring>(words.begin(), words.end());
    }();
    return kWords.contains(key);
}

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool IsLetter(wchar_t c) {
    return c < 0x80 ? (c | 0x20) >= L'a' && (c | 0x20) <= L'z' : IsCharAlphaW(c);
}

// Cuts off the first line, which CR LF, LF CR, CR or LF ends.
std::wstring_view TakeLine(std::wstring_view& source) {
    const std::wstring_view line = source.substr(0, source.find_first_of(L"\r\n"));
    source.remove_prefix(line.size());
    const bool pair = source.starts_with(L"\r\n") || source.starts_with(L"\n\r");
    // Removes two characters for a pair, one for a lone CR or LF and none at the end of the
    // source. LF LF is no pair, so a blank line still counts.
    source.remove_prefix(pair ? 2 : !source.empty());
    return line;
}

class Scanner {
public:
    explicit Scanner(const Line& line) : text_(line.text), line_(line.number) {}

    // The next token; at the end, and for a comment, the end of the line.
    Token Next() {
        const size_t before = at_;
        // Line feeds stand where lines were joined, so a token after one gets the number of the
        // next physical line.
        for (; At(L" \t\n"); ++at_) line_ += Current() == L'\n';
        Token token{Token::Kind::Symbol, line_, at_ > before};
        const size_t start = at_;
        if (at_ == text_.size() || At(L"'")) {
            // The position stays put, so this token's text is empty and another call would return
            // the same token.
            token.key = kEndOfLine;
        } else if (IsLetter(Current())) {
            token.kind = Token::Kind::Word;
            token.key = base::ToLower(Word());
        } else if (std::optional<Variant> literal = Literal()) {
            token.kind = Token::Kind::Literal;
            token.value = std::move(*literal);
        } else {
            token.key = Symbol();
        }
        token.text = text_.substr(start, at_ - start);
        return token;
    }

private:
    wchar_t Current(size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : L'\0'; }
    bool At(std::wstring_view set, size_t ahead = 0) const { return set.find(Current(ahead)) != set.npos; }
    bool Accept(std::wstring_view set) { return At(set) && ++at_; }
    void SkipDigits() {
        while (IsDigit(Current())) ++at_;
    }
    [[noreturn]] void Fail(const std::wstring& reason) const { throw SyntaxError{line_, reason}; }

    std::wstring Word() {
        const size_t start = at_;
        while (IsLetter(Current()) || IsDigit(Current()) || At(L"_")) ++at_;
        // Tested before any blank is skipped, so a&b is refused while a & b scans as three tokens.
        if (At(L"%&!@")) Fail(L"Type characters on names are not supported");
        Accept(L"$");
        return text_.substr(start, at_ - start);
    }

    std::wstring Symbol() {
        // Pairs are tried first, or <= would come out as < and then =.
        for (const wchar_t* pair : {L"<=", L">=", L"<>", L":="}) {
            if (text_.compare(at_, 2, pair) != 0) continue;
            at_ += 2;
            return pair;
        }
        const std::wstring symbol(1, Current());
        if (!Accept(L"+-*/\\^&=<>(),.:;#")) Fail(L"Invalid character: " + symbol);
        return symbol;
    }

    std::optional<Variant> Literal() {
        if (Accept(L"\"")) return Text();
        // A point starts a number only before a digit: .5 is a literal, while .Name is left for
        // Symbol.
        if (IsDigit(Current()) || (At(L".") && IsDigit(Current(1)))) return Decimal();
        if (At(L"&") && At(L"hH", 1) && iswxdigit(Current(2))) return Bits(16);
        if (At(L"&") && At(L"oO", 1) && IsDigit(Current(2))) return Bits(8);
        return std::nullopt;
    }

    Variant Text() {
        std::wstring text;
        // A quotation mark ends the string unless another follows. In "a""b" the loop accepts the
        // first mark of the inner pair, sees the second and appends it, which gives a"b.
        while (!Accept(L"\"") || At(L"\"")) {
            // A line feed here is a continuation, which a string cannot cross.
            if (at_ == text_.size() || At(L"\n")) Fail(L"The string has no closing quotation mark");
            text += text_[at_++];
        }
        return text;
    }

    Variant Decimal() {
        const size_t start = at_;
        SkipDigits();
        const size_t whole_end = at_;
        if (Accept(L".")) SkipDigits();
        // Without a digit after the e and its optional sign, the letter is left for the next
        // token. With one, the two characters skipped are e and the sign, or e and the first
        // digit.
        if (At(L"eE") && IsDigit(Current(At(L"+-", 1) ? 2 : 1))) {
            at_ += 2;
            SkipDigits();
        }
        const double number = std::wcstod(text_.substr(start, at_ - start).c_str(), nullptr);
        // A point or an exponent makes a Double whatever the value: 1 is VT_I2, 40000 is VT_I4,
        // 3000000000 and 1.0 are VT_R8. A suffix overrides this, and 40000% then overflows in
        // Typed.
        const bool fraction = at_ > whole_end || number > LONG_MAX;
        return Typed(number, Suffix(fraction ? VT_R8 : number > SHRT_MAX ? VT_I4 : VT_I2));
    }

    // The digits are the bits of the smallest type that holds them, so &HFFFF is -1.
    Variant Bits(int radix) {
        wchar_t* end = nullptr;
        const unsigned long long bits = std::wcstoull(&text_[at_ + 2], &end, radix);
        at_ = end - text_.data();
        // &HFFFF fits 16 bits and becomes the short -1; &HFFFF& is VT_I4 by its suffix and stays
        // 65535; &H10000% does not fit and overflows.
        const VARTYPE type = Suffix(bits > USHRT_MAX ? VT_I4 : VT_I2);
        if (bits > (type == VT_I2 ? USHRT_MAX : ULONG_MAX)) Fail(L"Overflow");
        return Typed(type == VT_I2 ? static_cast<short>(bits) : static_cast<long>(bits), type);
    }

    VARTYPE Suffix(VARTYPE otherwise) {
        constexpr std::pair<const wchar_t*, VARTYPE> kSuffixes[] = {
            {L"%", VT_I2}, {L"&", VT_I4}, {L"!", VT_R4}, {L"#", VT_R8}, {L"@", VT_CY}};
        for (const auto& [suffix, type] : kSuffixes) {
            if (Accept(suffix)) return type;
        }
        return otherwise;
    }

    Variant Typed(double number, VARTYPE type) const {
        Variant value(number);
        if (FAILED(VariantChangeType(&value, &value, 0, type))) Fail(L"Overflow");
        return value;
    }

    // A reference, so the Line must outlive the scanner.
    const std::wstring& text_;
    int line_;
    size_t at_ = 0;
};

}  // namespace

std::vector<Line> SplitLines(std::wstring_view source) {
    std::vector<Line> lines;
    int continuations = 0;
    for (int number = 1; !source.empty(); ++number) {
        const std::wstring_view whole = TakeLine(source);
        if (whole.size() > kMaxLineLength) throw SyntaxError{number, L"Line too long"};
        if (continuations == 0) lines.push_back({number});
        std::wstring text = base::TrimRight(whole, kBlanks);
        // Blanks after the underscore are gone by now. One must stand before it, so a name such as
        // total_ at the end of a line does not continue it.
        const bool continued = text.ends_with(L" _") || text.ends_with(L"\t_");
        if (continued) text.back() = L'\n';
        lines.back().text += text;
        continuations = continued ? continuations + 1 : 0;
        if (continuations > kMaxContinuations) throw SyntaxError{number, L"Too many line continuations"};
    }
    return lines;
}

void Tokens::Append(const Line& line) {
    Scanner scanner(line);
    bool starts_statement = true;
    do {
        Token token = scanner.Next();
        // Rem is a comment only where a statement starts. The end-of-line token put in its place
        // ends the loop, so the words of the remark, which might not scan, are not read.
        if (starts_statement && token.key == L"rem") token = {Token::Kind::Symbol, token.line, true, L"", L"\n"};
        starts_statement = token.key == L":";
        tokens_.push_back(std::move(token));
    } while (tokens_.back().key != kEndOfLine);
    end_.line = tokens_.back().line;
}

// Beyond the list this gives end_, whose empty key matches neither a line end nor a colon, so
// SkipEmptyStatements stops there. The reference is good until the next Append, which may move the
// tokens.
const Token& Tokens::Peek(size_t ahead) const {
    return position_ + ahead < tokens_.size() ? tokens_[position_ + ahead] : end_;
}

const Token& Tokens::Take() {
    return AtEnd() ? end_ : tokens_[position_++];
}

bool Tokens::Accept(std::wstring_view key) {
    return Is(key) && ++position_;
}

void Tokens::Expect(std::wstring_view key) {
    if (!Accept(key)) FailExpecting(key == kEndOfLine ? L"the end of the line" : L"'" + std::wstring(key) + L"'");
}

bool Tokens::AtName() const {
    return Peek().kind == Token::Kind::Word && !IsReserved(Peek().key) && !Peek().key.ends_with(L'$');
}

const Token& Tokens::TakeName() {
    if (!AtName()) FailExpecting(L"a name");
    return Take();
}

void Tokens::EndStatement() {
    // Stricter than AtStatementEnd: an Else is not accepted here.
    if (!Accept(kEndOfLine) && !Accept(L":")) FailExpecting(L"the end of the statement");
}

void Tokens::SkipEmptyStatements() {
    while (Is(kEndOfLine) || Is(L":")) Take();
}

void Tokens::Fail(const std::wstring& reason) const {
    throw SyntaxError{Peek().line, reason};
}

void Tokens::FailExpecting(std::wstring_view what) const {
    const std::wstring& found = Peek().text;
    Fail(L"Expected " + std::wstring(what) + (found.empty() ? L"" : L", found '" + found + L"'"));
}

}  // namespace sandbox::basic
