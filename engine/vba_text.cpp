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
constexpr size_t kLongestLine = 1023;
constexpr int kMostContinuations = 24;

// A function of long texts is kept to half of what the language compiles into one procedure, 64 KB, since its compiled
// form is not much smaller than its text. Its statements are one line each.
constexpr size_t kFunctionBudget = 32000;
constexpr size_t kStatementWidth = 900;
// Statements that stay where they were asked for: the procedure there has statements of its own as well.
constexpr size_t kStatementsInPlace = kFunctionBudget / 4;
// Three of these fit into one line: a dictionary's key, a name and a value.
constexpr size_t kExpressionWidth = 300;
// At least the width of a call, for a value further down a line whose form is not yet chosen.
constexpr size_t kCallWidth = 32;

constexpr wchar_t kQuote = L'"';
constexpr std::wstring_view kJoin = L" & ";
constexpr std::wstring_view kContinueStatement = L"_\r\n";
constexpr std::wstring_view kContinueComment = L"\r\n' ";
constexpr std::wstring_view kLineEnd = L"\r\n";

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

size_t UsualWidth(const Terms& terms) {
    return std::clamp(JoinedLength(terms) / kUsualLines, kUsualWidth, kWidestLine);
}

std::wstring JoinTerms(const Terms& terms, std::wstring_view line_break, size_t width) {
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

std::wstring JoinTerms(const Terms& terms, std::wstring_view line_break) {
    return JoinTerms(terms, line_break, UsualWidth(terms));
}

// The script supplies the first and the last quotation mark.
std::wstring JoinInsideLiteral(Terms terms, std::wstring_view line_break, size_t width = 0) {
    if (terms.empty()) return {};
    if (terms.front().front() != kQuote) terms.emplace(terms.begin(), 2, kQuote);
    if (terms.back().back() != kQuote) terms.emplace_back(2, kQuote);
    terms.front().erase(0, 1);
    terms.back().pop_back();
    return JoinTerms(terms, line_break, width ? width : UsualWidth(terms));
}

// A comment may have any number of lines. Narrow ones fit wherever the comment starts.
std::wstring QuoteInComment(std::wstring_view text, bool narrow = false) {
    const std::wstring quoted =
        JoinInsideLiteral(narrow ? SplitIntoTerms(text, CP_ACP, kUsualWidth) : ToTerms(text, CP_ACP), kContinueComment,
                          narrow ? kUsualWidth : 0);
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

// What the language sees of a macro as it is written: the width of the current line, and the continuations of the
// current statement.
class Layout {
public:
    // Stops behind the first line that ends a statement, when asked to; tells whether it did.
    bool Add(std::wstring_view text, bool to_end_of_statement = false) {
        for (size_t i = 0; i < text.size(); ++i) {
            const wchar_t unit = text[i];
            if (unit != L'\r' && unit != L'\n') {
                ++width_;
                if (unit != L' ' && unit != L'\t') {
                    before_last_ = previous_;
                    last_ = unit;
                }
                previous_ = unit;
                continue;
            }
            // CR LF and LF CR end one line.
            if (i + 1 < text.size() && (text[i + 1] == L'\r' || text[i + 1] == L'\n') && text[i + 1] != unit) ++i;
            const bool continued = last_ == L'_' && (before_last_ == L' ' || before_last_ == L'\t');
            continuations_ = continued ? continuations_ + 1 : 0;
            overflows_ |= width_ > kLongestLine || continuations_ > kMostContinuations;
            width_ = 0;
            last_ = before_last_ = previous_ = 0;
            if (!continued && to_end_of_statement) return true;
        }
        return false;
    }

    // As it would be with more text, which is judged alone.
    Layout Probe() const {
        Layout probe = *this;
        probe.overflows_ = false;
        return probe;
    }

    bool Fits() const { return !overflows_ && width_ <= kLongestLine; }

private:
    size_t width_ = 0;
    int continuations_ = 0;
    bool overflows_ = false;
    wchar_t last_ = 0;         // Blanks aside.
    wchar_t before_last_ = 0;  // Right before it.
    wchar_t previous_ = 0;
};

bool IsLineEnd(wchar_t unit) {
    return unit == L'\r' || unit == L'\n';
}

std::wstring FunctionText(const std::wstring& name, const std::vector<std::wstring>& lines) {
    std::wstring text = L"Private Function " + name + L"() As String" + std::wstring(kLineEnd);
    text += L"    Dim s As String" + std::wstring(kLineEnd);
    for (const std::wstring& line : lines) text += L"    s = s & " + line + std::wstring(kLineEnd);
    return text + L"    " + name + L" = s" + std::wstring(kLineEnd) + L"End Function" + std::wstring(kLineEnd);
}

}  // namespace

std::wstring QuoteVbaInLiteral(std::wstring_view text, UINT code_page) {
    return JoinInsideLiteral(ToTerms(text, code_page), kContinueStatement);
}

std::wstring QuoteVbaExpression(std::wstring_view text, UINT code_page) {
    return JoinTerms(ToTerms(text, code_page), kContinueStatement);
}

std::wstring VbaLongTexts::Name(std::wstring_view text) {
    const auto known = names_.find(text);
    if (known != names_.end()) return known->second;
    const std::wstring name = base::Format(L"KVTaskText%d", static_cast<int>(names_.size()) + 1);
    names_.emplace(text, name);
    Define(name, SplitIntoTerms(text, CP_ACP, kUsualWidth));
    return name;
}

// A text that one function can't hold is built in parts, and the function joins them.
void VbaLongTexts::Define(const std::wstring& name, const std::vector<std::wstring>& terms) {
    std::vector<std::wstring> lines;
    size_t size = 0;
    for (const std::wstring& term : terms) {
        if (lines.empty() || lines.back().size() + kJoin.size() + term.size() > kStatementWidth) {
            lines.emplace_back();
        } else {
            lines.back() += kJoin;
        }
        lines.back() += term;
        size += term.size() + kJoin.size();
    }
    if (size <= kFunctionBudget) {
        definitions_ += FunctionText(name, lines);
        return;
    }
    std::vector<std::wstring> parts;
    for (auto line = lines.begin(); line != lines.end();) {
        std::vector<std::wstring> part_lines;
        for (size_t part_size = 0; line != lines.end() && part_size + line->size() <= kFunctionBudget; ++line) {
            part_size += line->size() + kStatementWidth / 10;
            part_lines.push_back(*line);
        }
        parts.push_back(base::Format(L"KVTaskPart%d", ++parts_));
        definitions_ += FunctionText(parts.back(), part_lines);
        parts.back() += L"()";
    }
    Define(name, parts);
}

std::wstring VbaLongTexts::Calls(std::wstring_view statements, std::wstring_view object) {
    std::vector<std::vector<std::wstring>> bodies;
    size_t size = kFunctionBudget;
    for (const std::wstring& statement : base::Split(statements, L"\r\n")) {
        if (base::Trim(statement).empty()) continue;
        if (size + statement.size() > kFunctionBudget) {
            bodies.emplace_back();
            size = 0;
        }
        bodies.back().push_back(statement);
        size += statement.size();
    }
    std::wstring calls;
    for (const std::vector<std::wstring>& body : bodies) {
        const std::wstring name = base::Format(L"KVTaskStatements%d", ++procedures_);
        definitions_ +=
            base::Format(L"Private Sub %s(ByVal %s As Object)", name, std::wstring(object)) + std::wstring(kLineEnd);
        for (const std::wstring& statement : body) definitions_ += L"    " + statement + std::wstring(kLineEnd);
        definitions_ += L"End Sub" + std::wstring(kLineEnd);
        calls += name + L" " + std::wstring(object) + std::wstring(kLineEnd);
    }
    return calls;
}

void VbaWriter::AppendScript(std::wstring_view script) {
    segments_.push_back({std::wstring(script)});
    for (const wchar_t unit : script) {
        if (IsLineEnd(unit)) {
            place_ = Place::Code;
        } else if (unit == kQuote && place_ != Place::Comment) {
            place_ = place_ == Place::Code ? Place::Literal : Place::Code;
        } else if (unit == L'\'' && place_ == Place::Code) {
            place_ = Place::Comment;
        }
    }
}

void VbaWriter::AppendValue(std::wstring_view value) {
    segments_.push_back({std::wstring(value), true, place_});
}

void VbaWriter::AppendStatements(std::wstring_view statements, std::wstring_view object) {
    if (place_ != Place::Code) {
        AppendValue(statements);
    } else if (statements.size() <= kStatementsInPlace) {
        AppendScript(statements);
    } else {
        AppendScript(long_texts_.Calls(statements, object));
    }
}

std::wstring VbaWriter::Expression(std::wstring_view text) {
    if (text.empty()) return L"\"\"";
    const std::wstring quoted = QuoteVbaExpression(text);
    if (quoted.size() <= kExpressionWidth && quoted.find_first_of(L"\r\n") == quoted.npos) return quoted;
    return long_texts_.Name(text) + L"()";
}

std::wstring VbaWriter::Text() const {
    VbaLongTexts long_texts = long_texts_;
    Layout layout;

    // Whether the rest of the statement fits behind the spelling, with each value that follows it at its shortest.
    const auto fits = [&](std::wstring_view spelling, size_t next) {
        Layout probe = layout.Probe();
        bool ended = probe.Add(spelling);
        for (; !ended && next < segments_.size(); ++next) {
            const Segment& segment = segments_[next];
            if (!segment.is_value) {
                ended = probe.Add(segment.text, true);
            } else if (segment.place == Place::Comment) {
                break;  // It can start on a line of its own.
            } else {
                probe.Add(std::wstring(kCallWidth, L'x'));
            }
        }
        return probe.Fits();
    };
    // When none fits, the script itself leaves no room, and the fallback is as good as any.
    const auto first_that_fits = [&](const std::vector<std::wstring>& spellings, const std::wstring& fallback,
                                     size_t next) {
        const auto found =
            std::ranges::find_if(spellings, [&](const std::wstring& spelling) { return fits(spelling, next); });
        return found == spellings.end() ? fallback : *found;
    };
    const auto spell = [&](const Segment& value, size_t next) {
        if (value.place == Place::Comment) {
            const std::wstring narrow = QuoteInComment(value.text, true);
            const std::wstring own_line = std::wstring(kContinueComment) + narrow;
            return first_that_fits({QuoteInComment(value.text), narrow, own_line}, own_line, next);
        }
        const bool in_literal = value.place == Place::Literal;
        const std::wstring usual = in_literal                      ? QuoteVbaInLiteral(value.text)
                                   : IsNumberOrBoolean(value.text) ? value.text
                                                                   : QuoteVbaExpression(value.text);
        if (fits(usual, next)) return usual;
        const std::wstring call = long_texts.Name(value.text) + L"()";
        if (in_literal) {
            const std::wstring close = L"\" & ", reopen = L" & \"";
            const std::wstring inline_call = close + call + reopen;
            return first_that_fits({inline_call, close + std::wstring(kContinueStatement) + call + reopen}, inline_call,
                                   next);
        }
        return first_that_fits({call, L" " + std::wstring(kContinueStatement) + call}, call, next);
    };

    std::wstring text;
    for (size_t i = 0; i < segments_.size(); ++i) {
        const std::wstring spelling = segments_[i].is_value ? spell(segments_[i], i + 1) : segments_[i].text;
        layout.Add(spelling);
        text += spelling;
    }
    if (long_texts.Definitions().empty()) return text;
    return text + std::wstring(kLineEnd) + long_texts.Definitions();
}
