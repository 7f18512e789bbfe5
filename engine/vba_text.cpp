#include "engine/vba_text.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <map>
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

bool IsBlank(wchar_t unit) {
    return unit == L' ' || unit == L'\t';
}

bool IsWordUnit(wchar_t unit, bool starts) {
    const bool letter = unit < 0x80 ? (unit | 0x20) >= L'a' && (unit | 0x20) <= L'z' : IsCharAlphaW(unit);
    return letter || (!starts && (unit == L'_' || (unit >= L'0' && unit <= L'9')));
}

bool IsProcedureKind(std::wstring_view word) {
    return word == L"sub" || word == L"function" || word == L"property";
}

bool IsProcedureModifier(std::wstring_view word) {
    return word == L"public" || word == L"private" || word == L"friend" || word == L"static";
}

}  // namespace

std::wstring QuoteVbaInLiteral(std::wstring_view text, UINT code_page) {
    return JoinInsideLiteral(ToTerms(text, code_page), kContinueStatement);
}

std::wstring QuoteVbaExpression(std::wstring_view text, UINT code_page) {
    return JoinTerms(ToTerms(text, code_page), kContinueStatement);
}

void VbaWriter::Reader::Read(std::wstring_view text, bool counts) {
    const auto count = [&] {
        if (counts && procedure_ >= 0) ++sizes_[procedure_];
    };
    for (const wchar_t unit : text) {
        // CR LF and LF CR end one line.
        const bool pair = IsLineEnd(unit) && IsLineEnd(previous_unit_) && unit != previous_unit_;
        previous_unit_ = pair ? 0 : unit;
        if (IsLineEnd(unit)) {
            if (!pair) EndLine();
            continue;
        }
        if (!IsBlank(unit)) {
            before_last_ = previous_;
            last_ = unit;
        }
        previous_ = unit;

        if (place_ == Place::Comment) continue;
        if (place_ == Place::Literal) {
            count();
            if (unit == kQuote) place_ = Place::Code;
            continue;
        }
        if (IsWordUnit(unit, word_.empty())) {
            count();
            word_ += unit;
            continue;
        }
        EndWord();
        if (place_ != Place::Code || IsBlank(unit)) continue;  // A word may have begun a comment.
        if (unit == L'\'') {
            place_ = Place::Comment;
            continue;
        }
        count();
        if (unit == L':') {
            StartStatement();
        } else if (unit != L'_') {  // A continuation is nothing of the statement's.
            leading_words_ = false;
            if (unit == kQuote) place_ = Place::Literal;
        }
    }
}

void VbaWriter::Reader::ReadValue() {
    EndWord();
    if (place_ == Place::Code) leading_words_ = false;
}

void VbaWriter::Reader::EndWord() {
    if (word_.empty()) return;
    const std::wstring word = base::ToLower(word_);
    word_.clear();
    words_.insert(word);
    if (!leading_words_) return;

    leading_.push_back(word);
    if (leading_.size() == 1 && word == L"rem") {
        place_ = Place::Comment;
    } else if (IsProcedureKind(word) && leading_.size() == 2 && leading_.front() == L"end") {
        procedure_ = -1;
    } else if (IsProcedureKind(word) && std::all_of(leading_.begin(), leading_.end() - 1, IsProcedureModifier)) {
        procedure_ = static_cast<int>(sizes_.size());
        sizes_.push_back(0);
    }
}

// A line that ends in a blank and an underscore goes on in the next, be it code or comment. A literal never does.
void VbaWriter::Reader::EndLine() {
    EndWord();
    const bool continued = last_ == L'_' && IsBlank(before_last_);
    last_ = before_last_ = previous_ = 0;
    if (place_ == Place::Literal) place_ = Place::Code;
    if (continued) return;
    place_ = Place::Code;
    StartStatement();
}

void VbaWriter::Reader::StartStatement() {
    leading_words_ = true;
    leading_.clear();
}

void VbaWriter::AppendScript(std::wstring_view script) {
    segments_.push_back({std::wstring(script)});
    reader_.Read(script);
}

void VbaWriter::AppendValue(std::wstring_view value) {
    reader_.ReadValue();
    segments_.push_back({std::wstring(value), Kind::Value, reader_.CurrentPlace(), reader_.CurrentProcedure()});
}

void VbaWriter::AppendStatements(std::wstring_view statements, std::wstring_view object) {
    reader_.ReadValue();
    const Place place = reader_.CurrentPlace();
    segments_.push_back(
        {std::wstring(statements), Kind::Statements, place, reader_.CurrentProcedure(), std::wstring(object)});
    // Their size counts with the values: they may have to leave the procedure.
    if (place == Place::Code) reader_.Read(statements, false);
}

std::wstring VbaWriter::Expression(std::wstring_view text) {
    if (text.empty()) return L"\"\"";
    std::wstring quoted = QuoteVbaExpression(text);
    if (quoted.size() <= kExpressionWidth && quoted.find_first_of(L"\r\n") == quoted.npos) return quoted;
    long_expressions_.emplace_back(text);
    return kReferenceStart + std::to_wstring(long_expressions_.size() - 1) + kReferenceEnd;
}

std::wstring VbaWriter::Text() const {
    LongTexts long_texts(NamePrefix(reader_.Words()));
    std::vector<Segment> segments = segments_;
    for (Segment& segment : segments) {
        if (segment.kind == Kind::Statements) segment.text = WithNames(segment.text, long_expressions_, long_texts);
    }
    const auto is_value = [](const Segment& segment) {
        return segment.kind == Kind::Value || (segment.kind == Kind::Statements && segment.place != Place::Code);
    };
    const auto usual_form = [](const Segment& value) {
        if (value.place == Place::Literal) return QuoteVbaInLiteral(value.text);
        return IsNumberOrBoolean(value.text) ? value.text : QuoteVbaExpression(value.text);
    };

    // Values and statements leave a procedure that they would make too large, the largest first. Those in comments
    // are not compiled.
    std::vector<bool> outside(segments.size());
    std::vector<size_t> sizes = reader_.Sizes();
    std::vector<std::vector<std::pair<size_t, size_t>>> movable(sizes.size());  // Size and segment.
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        if (segment.kind == Kind::Script || segment.place == Place::Comment) continue;
        const bool statements = segment.kind == Kind::Statements && segment.place == Place::Code;
        outside[i] = statements && segment.text.size() > kStatementsInPlace;
        if (segment.procedure < 0 || outside[i]) continue;
        const size_t size = statements ? segment.text.size() : usual_form(segment).size();
        sizes[segment.procedure] += size;
        if (size > kCallWidth) movable[segment.procedure].emplace_back(size, i);
    }
    for (size_t procedure = 0; procedure < sizes.size(); ++procedure) {
        std::ranges::sort(movable[procedure], std::greater<>());
        for (const auto& [size, i] : movable[procedure]) {
            if (sizes[procedure] <= kProcedureBudget) break;
            outside[i] = true;
            sizes[procedure] -= size - kCallWidth;
        }
    }

    std::vector<std::wstring> fixed(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        if (is_value(segments[i])) continue;
        fixed[i] = outside[i] ? long_texts.Calls(segments[i].text, segments[i].object) : segments[i].text;
    }

    Layout layout;
    // Whether the rest of the statement fits behind the spelling, with each value that follows it at its shortest.
    const auto fits = [&](std::wstring_view spelling, size_t next) {
        Layout probe = layout.Probe();
        bool ended = probe.Add(spelling);
        for (; !ended && next < segments.size(); ++next) {
            if (!is_value(segments[next])) {
                ended = probe.Add(fixed[next], true);
            } else if (segments[next].place == Place::Comment) {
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
        if (value.place == Place::Comment) {
            const std::wstring narrow = QuoteInComment(value.text, true);
            const std::wstring own_line = std::wstring(kContinueComment) + narrow;
            return first_that_fits({QuoteInComment(value.text), narrow, own_line}, own_line, i + 1);
        }
        if (!outside[i]) {
            std::wstring usual = usual_form(value);
            if (fits(usual, i + 1)) return usual;
        }
        const std::wstring call = long_texts.Name(value.text) + L"()";
        if (value.place == Place::Literal) {
            const std::wstring close = L"\" & ", reopen = L" & \"";
            const std::wstring inline_call = close + call + reopen;
            return first_that_fits({inline_call, close + std::wstring(kContinueStatement) + call + reopen}, inline_call,
                                   i + 1);
        }
        return first_that_fits({call, L" " + std::wstring(kContinueStatement) + call}, call, i + 1);
    };

    std::wstring text;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::wstring spelling = is_value(segments[i]) ? spell(i) : fixed[i];
        layout.Add(spelling);
        text += spelling;
    }
    if (long_texts.Definitions().empty()) return text;
    return text + std::wstring(kLineEnd) + long_texts.Definitions();
}
