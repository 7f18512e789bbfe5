#include "engine/vba_text.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "platform/base/text.h"

namespace {

// The language allows 1023 characters in a line and 24 continuations in a statement. A value shares both with the
// script around it and with other values, so its lines grow wider before they grow many.
constexpr size_t kUsualWidth = 100;
constexpr size_t kWidestLine = 700;
constexpr size_t kUsualLines = 8;

constexpr wchar_t kQuote = L'"';
constexpr std::wstring_view kJoin = L" & ";
constexpr std::wstring_view kContinueStatement = L"_\r\n";
constexpr std::wstring_view kContinueComment = L"\r\n' ";

// The operands of a concatenation: literals with their quotation marks, and calls of ChrW.
using Terms = std::vector<std::wstring>;

bool CanStandInLiteral(wchar_t unit, UINT code_page) {
    if (unit < 0xA0) return unit == L'\t' || (unit >= L' ' && unit <= L'~');
    const std::wstring_view text(&unit, 1);
    return unit <= 0xFF && base::Widen(base::Narrow(text, code_page), code_page) == text;
}

Terms SplitIntoTerms(std::wstring_view text, UINT code_page, size_t longest_literal) {
    Terms terms;
    const auto append_to_literal = [&](std::wstring_view spelling) {
        if (terms.empty() || terms.back().back() != kQuote || terms.back().size() >= longest_literal) {
            terms.emplace_back(2, kQuote);
        }
        terms.back().insert(terms.back().size() - 1, spelling);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            if (text.substr(i).starts_with(L"\r\n")) ++i;
            append_to_literal(L"\"+vbLf+\"");
        } else if (text[i] == kQuote) {
            append_to_literal(L"\"\"");
        } else if (CanStandInLiteral(text[i], code_page)) {
            append_to_literal(text.substr(i, 1));
        } else {
            terms.push_back(base::Format(L"ChrW(%d)", int{text[i]}));
        }
    }
    return terms;
}

size_t JoinedLength(const Terms& terms) {
    size_t length = 0;
    for (const std::wstring& term : terms) length += term.size() + kJoin.size();
    return length;
}

// Literals are cut only when the whole would not fit into a line.
Terms ToTerms(std::wstring_view text, UINT code_page) {
    const Terms whole = SplitIntoTerms(text, code_page, text.npos);
    return JoinedLength(whole) <= kWidestLine ? whole : SplitIntoTerms(text, code_page, kUsualWidth);
}

std::wstring JoinTerms(const Terms& terms, std::wstring_view line_break) {
    const size_t width = std::clamp(JoinedLength(terms) / kUsualLines, kUsualWidth, kWidestLine);
    std::wstring text;
    size_t line_start = 0;
    for (const std::wstring& term : terms) {
        text += term;
        if (&term == &terms.back()) break;
        const bool is_full = text.size() - line_start >= width;
        text += kJoin;
        if (is_full) line_start = text.append(line_break).size();
    }
    return text;
}

// The script supplies the first and the last quotation mark.
std::wstring JoinInsideLiteral(Terms terms, std::wstring_view line_break) {
    if (terms.empty()) return {};
    if (terms.front().front() != kQuote) terms.emplace(terms.begin(), 2, kQuote);
    if (terms.back().back() != kQuote) terms.emplace_back(2, kQuote);
    terms.front().erase(0, 1);
    terms.back().pop_back();
    return JoinTerms(terms, line_break);
}

std::wstring QuoteInComment(std::wstring_view text) {
    const std::wstring quoted = JoinInsideLiteral(ToTerms(text, CP_ACP), kContinueComment);
    // An underscore at the end would draw the script's next line into the comment.
    return base::TrimRight(quoted, L" \t\u00A0").ends_with(L'_') ? quoted + L'\'' : quoted;
}

bool IsNumberOrBoolean(std::wstring_view text) {
    if (base::EqualsNoCase(text, L"True") || base::EqualsNoCase(text, L"False")) return true;
    if (text.find_first_not_of(L"0123456789+-.eE") != text.npos) return false;
    const std::wstring number(text);
    wchar_t* end = nullptr;
    std::wcstod(number.c_str(), &end);
    return *end == L'\0';
}

}  // namespace

std::wstring QuoteVbaInLiteral(std::wstring_view text, UINT code_page) {
    return JoinInsideLiteral(ToTerms(text, code_page), kContinueStatement);
}

std::wstring QuoteVbaExpression(std::wstring_view text, UINT code_page) {
    return JoinTerms(ToTerms(text, code_page), kContinueStatement);
}

void VbaWriter::AppendScript(std::wstring_view script) {
    text_ += script;
    for (const wchar_t unit : script) {
        if (unit == L'\r' || unit == L'\n') {
            place_ = Place::Code;
        } else if (unit == kQuote && place_ != Place::Comment) {
            place_ = place_ == Place::Code ? Place::Literal : Place::Code;
        } else if (unit == L'\'' && place_ == Place::Code) {
            place_ = Place::Comment;
        }
    }
}

void VbaWriter::AppendValue(std::wstring_view value) {
    switch (place_) {
        case Place::Code:
            text_ += IsNumberOrBoolean(value) ? std::wstring(value) : QuoteVbaExpression(value);
            break;
        case Place::Literal:
            text_ += QuoteVbaInLiteral(value);
            break;
        case Place::Comment:
            text_ += QuoteInComment(value);
            break;
    }
}

void VbaWriter::AppendStatements(std::wstring_view statements) {
    if (place_ == Place::Code) {
        AppendScript(statements);
    } else {
        AppendValue(statements);
    }
}
