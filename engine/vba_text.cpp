#include "engine/vba_text.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "common/api/com_error.h"
#include "common/texts.h"
#include "engine/vba_reader.h"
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
// The same holds for a procedure of the script's with the values that stand in it. Its comments and blanks are not
// compiled.
constexpr size_t kProcedureBudget = kFunctionBudget;
// Statements that stay where they were asked for: the procedure there has statements of its own as well.
constexpr size_t kStatementsInPlace = kFunctionBudget / 4;
// Three of these fit into one line: a dictionary's key, a name and a value.
constexpr size_t kExpressionWidth = 300;
// At least the width of a call, for a value further down a line whose form is not yet chosen.
constexpr size_t kCallWidth = 32;

// The names of the functions and procedures that the writer adds begin so, or with this and a number.
constexpr std::wstring_view kNamePrefix = L"KVTask";
// Expression's call of a function stands so in statements, by its number, until the functions have names. Neither
// character is ever part of an expression's literals.
constexpr wchar_t kReferenceStart = L'\x01';
constexpr wchar_t kReferenceEnd = L'\x02';
// Stands for a value while the script is read. What it is does not matter: the reader is told where it stands.
constexpr wchar_t kValueUnit = L'\xFFFF';

constexpr TextId kConstantCantHold{
    520,
    L"The value of %s in line %d of the script can't stand in the constant there: a constant holds only characters "
    L"of the macro's code page, and no more than one statement can hold."};
constexpr TextId kValueChangesCode{
    521, L"The value of %s in line %d of the script would change the macro's code, so the macro was not run."};

constexpr wchar_t kQuote = L'"';
constexpr std::wstring_view kJoin = L" & ";
constexpr std::wstring_view kContinueStatement = L"_\r\n";
constexpr std::wstring_view kContinueComment = L"\r\n' ";
constexpr std::wstring_view kLineEnd = L"\r\n";

using Terms = std::vector<std::wstring>;

// What the macro file's code page holds, control characters aside.
bool CanStandInLiteral(wchar_t unit, UINT code_page) {
    if (unit < 0x80) return unit == L'\t' || (unit >= L' ' && unit <= L'~');
    const std::wstring_view text(&unit, 1);
    return unit >= 0xA0 && base::Widen(base::Narrow(text, code_page), code_page) == text;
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
            // CR LF and LF CR are one break, as people write them.
            if (i + 1 < text.size() && (text[i + 1] == L'\r' || text[i + 1] == L'\n') && text[i + 1] != text[i]) ++i;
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
    // An underscore at the end would draw the script's next line into the comment, and so would a blank before an
    // underscore of the script's; nothing at all leaves the script's blank before it.
    const std::wstring trimmed = base::TrimRight(quoted, L" \t\u00A0");
    return trimmed.empty() || trimmed.ends_with(L'_') || trimmed.size() != quoted.size() ? quoted + L'\'' : quoted;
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
            // As the language reads lines.
            if (unit == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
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

// The parts are joined once, at the end: joining each to the text so far would copy it again for every part.
std::wstring FunctionText(const std::wstring& name, const std::vector<std::wstring>& lines) {
    const std::wstring line_end(kLineEnd);
    std::wstring text = L"Private Function " + name + L"() As String" + line_end;
    text += base::Format(L"    Dim s(1 To %d) As String", static_cast<int>(lines.size())) + line_end;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += base::Format(L"    s(%d) = ", static_cast<int>(i + 1)) + lines[i] + line_end;
    }
    return text + L"    " + name + L" = Join(s, \"\")" + line_end + L"End Function" + line_end;
}

// Functions that return texts too long for the statement or the procedure that needs them, and procedures that hold
// statements too many for the procedure that needs them. Each is made of statements that the language takes, whatever
// the text's length.
class LongTexts {
public:
    explicit LongTexts(std::wstring prefix) : prefix_(std::move(prefix)) {}

    // The name of the function that returns the text; one function for each text.
    std::wstring Name(std::wstring_view text) {
        const auto known = names_.find(text);
        if (known != names_.end()) return known->second;
        std::wstring name = base::Format(L"%sText%d", prefix_, static_cast<int>(names_.size()) + 1);
        names_.emplace(text, name);
        Define(name, SplitIntoTerms(text, CP_ACP, kUsualWidth));
        return name;
    }

    // Calls, one a line, of procedures that run the statements, one a line, on the object that they fill. Each
    // procedure takes that object under the name that the statements give it.
    std::wstring Calls(std::wstring_view statements, std::wstring_view object) {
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
            const std::wstring name = base::Format(L"%sStatements%d", prefix_, ++procedures_);
            definitions_ += base::Format(L"Private Sub %s(ByVal %s As Object)", name, std::wstring(object)) +
                            std::wstring(kLineEnd);
            for (const std::wstring& statement : body) definitions_ += L"    " + statement + std::wstring(kLineEnd);
            definitions_ += L"End Sub" + std::wstring(kLineEnd);
            calls += name + L" " + std::wstring(object) + std::wstring(kLineEnd);
        }
        return calls;
    }

    // Their definitions, for the end of the macro.
    const std::wstring& Definitions() const { return definitions_; }
    const std::wstring& Prefix() const { return prefix_; }

private:
    // A text that one function can't hold is built in parts, and the function joins them.
    void Define(const std::wstring& name, const std::vector<std::wstring>& terms) {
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
            parts.push_back(base::Format(L"%sPart%d", prefix_, ++parts_));
            definitions_ += FunctionText(parts.back(), part_lines);
            parts.back() += L"()";
        }
        Define(name, parts);
    }

    std::wstring prefix_;
    std::map<std::wstring, std::wstring, std::less<>> names_;
    std::wstring definitions_;
    int parts_ = 0;
    int procedures_ = 0;
};

// The first prefix that no word of the script begins with, so that no name of the script's is one of the writer's.
std::wstring NamePrefix(const std::set<std::wstring, std::less<>>& words) {
    for (int number = 1;; ++number) {
        std::wstring prefix = std::wstring(kNamePrefix) + (number == 1 ? L"" : std::to_wstring(number));
        const std::wstring key = base::ToLower(prefix);
        const auto next = words.lower_bound(key);
        if (next == words.end() || !next->starts_with(key)) return prefix;
    }
}

// Statements with their calls of functions named.
std::wstring WithNames(std::wstring_view statements, const std::vector<std::wstring>& expressions,
                       LongTexts& long_texts) {
    std::wstring text;
    for (size_t start; (start = statements.find(kReferenceStart)) != statements.npos;) {
        const size_t end = statements.find(kReferenceEnd, start);
        text += statements.substr(0, start);
        text +=
            long_texts.Name(expressions.at(std::stoul(std::wstring(statements.substr(start + 1, end - start - 1)))));
        text += L"()";
        statements.remove_prefix(end + 1);
    }
    return text += statements;
}

// A constant takes literals, joined, and no call: so only what the code page holds, in as many lines as a statement may
// have. None when the text needs more.
std::optional<std::wstring> ConstantSpelling(std::wstring_view text, VbaPlace place) {
    if (place == VbaPlace::Code && (text.empty() || IsNumberOrBoolean(text))) {
        return text.empty() ? std::wstring(2, kQuote) : std::wstring(text);
    }
    const Terms terms = ToTerms(text, CP_ACP);
    if (std::ranges::any_of(terms, [](const std::wstring& term) { return term.front() != kQuote; })) {
        return std::nullopt;
    }
    return place == VbaPlace::Literal ? JoinInsideLiteral(terms, kContinueStatement)
                                      : JoinTerms(terms, kContinueStatement);
}

size_t CountLines(std::wstring_view text) {
    const VbaReading reading = ReadVba(text);
    return std::ranges::count_if(reading.tokens,
                                 [](const VbaToken& token) { return token.kind == VbaToken::Kind::LineEnd; });
}

// Where the text of each position of the script stands in the macro.
class Positions {
public:
    explicit Positions(const VbaFilling& filling) : filling_(filling) {}

    std::optional<size_t> ValueAt(size_t position) const {
        const auto found = std::ranges::lower_bound(filling_.values, position);
        if (found == filling_.values.end() || *found != position) return std::nullopt;
        return static_cast<size_t>(found - filling_.values.begin());
    }

    size_t Start(size_t position) const {
        if (const auto value = ValueAt(position)) return filling_.spellings[*value].first;
        const auto after = std::ranges::lower_bound(filling_.values, position);
        if (after == filling_.values.begin()) return position;
        const size_t before = static_cast<size_t>(after - filling_.values.begin()) - 1;
        return filling_.spellings[before].second + position - filling_.values[before] - 1;
    }

    size_t End(size_t position) const {
        if (position == 0) return 0;
        if (const auto value = ValueAt(position - 1)) return filling_.spellings[*value].second;
        return Start(position - 1) + 1;
    }

    // The value whose text holds the position of the macro, or else the last one before it.
    size_t Blame(size_t position) const {
        size_t blamed = 0;
        for (size_t value = 0; value < filling_.spellings.size(); ++value) {
            if (filling_.spellings[value].first <= position) blamed = value;
        }
        return blamed;
    }

private:
    const VbaFilling& filling_;
};

bool IsExpressionWord(std::wstring_view word) {
    return word == L"chrw" || word == L"vblf" || word == L"true" || word == L"false" ||
           word.starts_with(base::ToLower(kNamePrefix));
}

}  // namespace

std::wstring QuoteVbaInLiteral(std::wstring_view text, UINT code_page) {
    return JoinInsideLiteral(ToTerms(text, code_page), kContinueStatement);
}

std::wstring QuoteVbaExpression(std::wstring_view text, UINT code_page) {
    return JoinTerms(ToTerms(text, code_page), kContinueStatement);
}

std::optional<size_t> FindValueOutOfPlace(const VbaFilling& filling) {
    using Kind = VbaToken::Kind;
    const VbaReading script = ReadVba(filling.script, {filling.values.begin(), filling.values.end()});
    const std::vector<VbaToken> built = ReadVba(filling.text).tokens;
    const Positions positions(filling);
    const auto spelled = [&](const VbaToken& token) {
        return base::ToLower(std::wstring_view(filling.text).substr(token.start, token.end - token.start));
    };
    // What may stand in a value's text, besides the literals.
    const auto is_allowed = [&](Kind held, bool statements, size_t at) {
        const VbaToken& token = built[at];
        if (held == Kind::Comment) return token.kind == Kind::Comment || token.kind == Kind::LineEnd;
        if (token.kind == Kind::Comment || token.kind == Kind::Label || spelled(token) == L":") return false;
        if (statements) return true;
        switch (token.kind) {
            case Kind::Literal:
            case Kind::Number:
            case Kind::Continuation:
                return true;
            case Kind::LineEnd:
                return at > 0 && built[at - 1].kind == Kind::Continuation;
            case Kind::Word:
                return IsExpressionWord(spelled(token));
            case Kind::Symbol:
                return std::wstring_view(L"&+()-").find(spelled(token)) != std::wstring_view::npos;
            default:
                return false;
        }
    };

    size_t next = 0;
    for (const VbaToken& token : script.tokens) {
        const size_t start = positions.Start(token.start);
        const size_t end = positions.End(token.end);
        const bool holds_values =
            token.kind == Kind::Literal || token.kind == Kind::Comment || token.kind == Kind::Value;
        if (!holds_values) {
            if (next == built.size() || built[next].start != start || built[next].end != end ||
                built[next].kind != token.kind) {
                return positions.Blame(start);
            }
            ++next;
            continue;
        }
        const auto value = token.kind == Kind::Value ? positions.ValueAt(token.start) : std::nullopt;
        const bool statements = value && filling.statements.at(*value);
        if (start == end && token.kind == Kind::Value && !statements) return positions.Blame(start);
        if (start == end) continue;
        if (next == built.size() || built[next].start != start) return positions.Blame(start);
        for (; next < built.size() && built[next].end <= end; ++next) {
            if (!is_allowed(token.kind, statements, next)) return positions.Blame(built[next].start);
        }
        if (next < built.size() && built[next].start < end) return positions.Blame(built[next].start);
    }
    if (next == built.size()) return std::nullopt;
    const bool own_part_follows = built[next].start == filling.own_start && built[next].kind == Kind::LineEnd &&
                                  next + 1 < built.size() && built[next + 1].kind == Kind::Word;
    if (own_part_follows) return std::nullopt;
    return positions.Blame(built[next].start);
}

VbaWriter::VbaWriter(std::wstring_view head) {
    if (head.empty()) return;
    AppendScript(head);
    head_lines_ = static_cast<int>(CountLines(head));
}

void VbaWriter::AppendScript(std::wstring_view script) {
    segments_.push_back({std::wstring(script)});
}

void VbaWriter::AppendValue(std::wstring_view value, std::wstring_view marker) {
    segments_.push_back({std::wstring(value), Kind::Value, std::wstring(marker)});
}

// Their lines end as the script's do, so that the last one ends where they end.
void VbaWriter::AppendStatements(std::wstring_view statements, std::wstring_view object, std::wstring_view marker) {
    std::wstring lines;
    for (size_t i = 0; i < statements.size(); ++i) {
        const wchar_t unit = statements[i];
        if (unit != L'\r' && unit != L'\n') {
            lines += unit;
            continue;
        }
        if (i + 1 < statements.size() && (statements[i + 1] == L'\r' || statements[i + 1] == L'\n') &&
            statements[i + 1] != unit) {
            ++i;
        }
        lines += kLineEnd;
    }
    segments_.push_back({std::move(lines), Kind::Statements, std::wstring(marker), std::wstring(object)});
}

std::wstring VbaWriter::Expression(std::wstring_view text) {
    if (text.empty()) return L"\"\"";
    std::wstring quoted = QuoteVbaExpression(text);
    if (quoted.size() <= kExpressionWidth && quoted.find_first_of(L"\r\n") == quoted.npos) return quoted;
    long_expressions_.emplace_back(text);
    return kReferenceStart + std::to_wstring(long_expressions_.size() - 1) + kReferenceEnd;
}

VbaReading VbaWriter::Read(VbaFilling& filling, std::vector<size_t>& value_of) const {
    value_of.assign(segments_.size(), std::wstring::npos);
    for (size_t i = 0; i < segments_.size(); ++i) {
        if (segments_[i].kind == Kind::Script) {
            filling.script += segments_[i].text;
            continue;
        }
        value_of[i] = filling.values.size();
        filling.values.push_back(filling.script.size());
        filling.statements.push_back(segments_[i].kind == Kind::Statements);
        filling.script += kValueUnit;
    }
    return ReadVba(filling.script, {filling.values.begin(), filling.values.end()});
}

std::vector<std::wstring> VbaWriter::MarkersInConstants() const {
    VbaFilling filling;
    std::vector<size_t> value_of;
    const VbaReading reading = Read(filling, value_of);
    std::vector<std::wstring> markers;
    for (size_t i = 0; i < segments_.size(); ++i) {
        if (value_of[i] != std::wstring::npos && reading.slots.at(value_of[i]).constant) {
            markers.push_back(segments_[i].marker);
        }
    }
    return markers;
}

std::wstring VbaWriter::Text() const {
    VbaFilling filling;
    std::vector<size_t> value_of;
    const VbaReading reading = Read(filling, value_of);
    std::vector<VbaSlot> slots(segments_.size());
    for (size_t i = 0; i < segments_.size(); ++i) {
        if (segments_[i].kind != Kind::Script) slots[i] = reading.slots.at(value_of[i]);
    }
    const auto refuse = [&](size_t i, const TextId& reason) {
        ThrowComError(E_INVALIDARG, base::Format(Translate(reason), segments_[i].marker, slots[i].line - head_lines_));
    };

    LongTexts long_texts(NamePrefix(reading.words));
    std::vector<Segment> segments = segments_;
    for (Segment& segment : segments) {
        if (segment.kind == Kind::Statements) segment.text = WithNames(segment.text, long_expressions_, long_texts);
    }
    const auto is_value = [&](size_t i) {
        return segments[i].kind == Kind::Value ||
               (segments[i].kind == Kind::Statements && slots[i].place != VbaPlace::Code);
    };
    const auto usual_form = [&](size_t i) {
        const std::wstring& text = segments[i].text;
        if (slots[i].place == VbaPlace::Literal) return QuoteVbaInLiteral(text);
        if (text.empty()) return std::wstring(2, kQuote);
        return IsNumberOrBoolean(text) ? text : QuoteVbaExpression(text);
    };
    // A call is as wide as the name that the writer gives it, and in a literal it closes and reopens it.
    const auto call_width = [&](size_t i) {
        return long_texts.Prefix().size() + 10 + (slots[i].place == VbaPlace::Literal ? 8 : 0);
    };

    // Values and statements leave a procedure that they would make too large, the largest first, for as long as a call
    // is smaller. Those in comments are not compiled, and a constant can't call.
    std::vector<bool> outside(segments.size());
    std::vector<size_t> sizes = reading.procedure_sizes;
    std::vector<std::vector<std::pair<size_t, size_t>>> movable(sizes.size());  // Size and segment.
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        if (segment.kind == Kind::Script || slots[i].place == VbaPlace::Comment) continue;
        const bool statements = segment.kind == Kind::Statements && slots[i].place == VbaPlace::Code;
        outside[i] = statements && segment.text.size() > kStatementsInPlace;
        if (slots[i].procedure < 0 || outside[i]) continue;
        const size_t size = statements ? segment.text.size() : usual_form(i).size();
        sizes[slots[i].procedure] += size;
        if (size > call_width(i) && !slots[i].constant) movable[slots[i].procedure].emplace_back(size, i);
    }
    for (size_t procedure = 0; procedure < sizes.size(); ++procedure) {
        std::ranges::sort(movable[procedure], std::greater<>());
        for (const auto& [size, i] : movable[procedure]) {
            if (sizes[procedure] <= kProcedureBudget) break;
            outside[i] = true;
            sizes[procedure] -= size - call_width(i);
        }
    }

    std::vector<std::wstring> fixed(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        if (is_value(i)) continue;
        fixed[i] = outside[i] ? long_texts.Calls(segments[i].text, segments[i].object) : segments[i].text;
    }

    Layout layout;
    // Whether the rest of the statement fits behind the spelling, with each value that follows it at its shortest.
    const auto fits = [&](std::wstring_view spelling, size_t next) {
        Layout probe = layout.Probe();
        bool ended = probe.Add(spelling);
        for (; !ended && next < segments.size(); ++next) {
            if (!is_value(next)) {
                ended = probe.Add(fixed[next], true);
            } else if (slots[next].place == VbaPlace::Comment) {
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
    const auto spell = [&](size_t i) {
        const Segment& value = segments[i];
        const VbaSlot& slot = slots[i];
        if (slot.place == VbaPlace::Comment) {
            const std::wstring narrow = QuoteInComment(value.text, true);
            const std::wstring own_line = std::wstring(kContinueComment) + narrow;
            const std::wstring spelling =
                first_that_fits({QuoteInComment(value.text), narrow, own_line}, own_line, i + 1);
            return slot.after_rem ? L" " + spelling : spelling;
        }
        if (slot.constant) {
            const std::optional<std::wstring> constant = ConstantSpelling(value.text, slot.place);
            if (!constant || !fits(*constant, i + 1)) refuse(i, kConstantCantHold);
            return *constant;
        }
        if (!outside[i]) {
            std::wstring usual = usual_form(i);
            if (fits(usual, i + 1)) return usual;
        }
        const std::wstring call = long_texts.Name(value.text) + L"()";
        if (slot.place == VbaPlace::Literal) {
            const std::wstring close = L"\" & ", reopen = L" & \"";
            const std::wstring inline_call = close + call + reopen;
            return first_that_fits({inline_call, close + std::wstring(kContinueStatement) + call + reopen}, inline_call,
                                   i + 1);
        }
        return first_that_fits({call, L" " + std::wstring(kContinueStatement) + call}, call, i + 1);
    };

    std::wstring& text = filling.text;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::wstring spelling = is_value(i) ? spell(i) : fixed[i];
        if (segments[i].kind != Kind::Script)
            filling.spellings.emplace_back(text.size(), text.size() + spelling.size());
        layout.Add(spelling);
        text += spelling;
    }
    if (!long_texts.Definitions().empty()) {
        filling.own_start = text.size();
        text += std::wstring(kLineEnd) + long_texts.Definitions();
    }
    if (const auto value = FindValueOutOfPlace(filling)) {
        const auto segment = std::ranges::find(value_of, *value) - value_of.begin();
        refuse(static_cast<size_t>(segment), kValueChangesCode);
    }
    return std::move(text);
}
