#include "engine/vba_reader.h"

#include <windows.h>

#include <algorithm>

#include "platform/base/text.h"

namespace {

bool IsBlank(wchar_t unit) {
    return unit == L' ' || unit == L'\t';
}

bool IsLineEnd(wchar_t unit) {
    return unit == L'\r' || unit == L'\n';
}

bool IsDigit(wchar_t unit) {
    return unit >= L'0' && unit <= L'9';
}

bool IsLetter(wchar_t unit) {
    return unit < 0x80 ? (unit | 0x20) >= L'a' && (unit | 0x20) <= L'z' : IsCharAlphaW(unit) != FALSE;
}

bool IsProcedureKind(std::wstring_view word) {
    return word == L"sub" || word == L"function" || word == L"property";
}

bool IsModifier(std::wstring_view word) {
    return word == L"public" || word == L"private" || word == L"friend" || word == L"static" || word == L"global";
}

class Reader {
public:
    Reader(std::wstring_view text, const std::set<size_t>& values) : text_(text), values_(values) {}

    VbaReading Read() && {
        while (at_ < text_.size()) Step();
        return std::move(reading_);
    }

private:
    using Kind = VbaToken::Kind;

    bool IsValue(size_t at) const { return values_.contains(at); }
    // The unit as the language sees it; a value is none of its kind.
    wchar_t Unit(size_t at) const { return at < text_.size() && !IsValue(at) ? text_[at] : L'\x01'; }
    bool AtEnd(size_t at) const { return at >= text_.size(); }

    size_t EndOfLine(size_t at) const {
        while (!AtEnd(at) && !IsLineEnd(Unit(at))) ++at;
        return at;
    }

    void Step() {
        const wchar_t unit = Unit(at_);
        if (IsLineEnd(unit)) return LineEnd();
        if (comment_) return Comment(at_);
        if (IsBlank(unit)) {
            ++at_;
            return;
        }
        if (IsValue(at_)) {
            AddSlot(VbaPlace::Code);
            Push(Kind::Value, at_, at_ + 1);
            ++at_;
            return;
        }
        if (unit == L'\'') return Comment(at_);
        if (unit == L'"') return Literal();
        if (IsLetter(unit)) return Word();
        if (IsDigit(unit)) return Number();
        if (unit == L'_' && IsContinuation()) {
            continued_ = true;
            Push(Kind::Continuation, at_, at_ + 1);
            ++at_;
            return;
        }
        Symbol();
    }

    // Blanks before, and nothing but blanks behind up to the line's end.
    bool IsContinuation() const {
        if (at_ == 0 || !IsBlank(Unit(at_ - 1))) return false;
        for (size_t at = at_ + 1; !AtEnd(at) && !IsLineEnd(Unit(at)); ++at) {
            if (!IsBlank(Unit(at))) return false;
        }
        return true;
    }

    void LineEnd() {
        const size_t length = Unit(at_) == L'\r' && Unit(at_ + 1) == L'\n' ? 2 : 1;
        Push(Kind::LineEnd, at_, at_ + length);
        at_ += length;
        ++line_;
        line_start_ = !continued_;
        if (!continued_) {
            comment_ = false;
            directive_ = false;
            EndStatement();
        }
        continued_ = false;
    }

    // To the line's end; a blank and an underscore there continue it. A value glued to Rem is taken to stand behind a
    // blank.
    void Comment(size_t start, size_t rem_end = std::wstring_view::npos) {
        const size_t end = EndOfLine(start);
        for (size_t at = start; at < end; ++at) {
            if (IsValue(at)) AddSlot(VbaPlace::Comment, at == rem_end);
        }
        Push(Kind::Comment, start, end);
        at_ = end;
        size_t last = end;
        while (last > start && IsBlank(Unit(last - 1))) --last;
        comment_ = true;
        continued_ = last - start >= 2 && Unit(last - 1) == L'_' && IsBlank(Unit(last - 2));
    }

    void Literal() {
        const size_t start = at_;
        for (++at_; !AtEnd(at_) && !IsLineEnd(Unit(at_)); ++at_) {
            if (IsValue(at_)) {
                AddSlot(VbaPlace::Literal);
            } else if (Unit(at_) == L'"' && Unit(++at_) != L'"') {
                break;  // Behind the closing quotation mark.
            }
        }
        Push(Kind::Literal, start, at_);
    }

    void Word() {
        const size_t start = at_;
        while (IsLetter(Unit(at_)) || IsDigit(Unit(at_)) || Unit(at_) == L'_') ++at_;
        if (Unit(at_) == L'$') ++at_;
        const std::wstring word = base::ToLower(text_.substr(start, at_ - start));
        const wchar_t next = Unit(at_);
        if (statement_start_ && word == L"rem" && (AtEnd(at_) || IsValue(at_) || IsBlank(next) || IsLineEnd(next))) {
            return Comment(start, at_);
        }
        if (line_start_ && next == L':' && Unit(at_ + 1) != L'=') {
            Push(Kind::Label, start, ++at_);
            statement_start_ = true;
            return;
        }
        reading_.words.insert(word);
        Lead(word);
        Push(Kind::Word, start, at_);
    }

    void Number() {
        const size_t start = at_;
        while (IsLetter(Unit(at_)) || IsDigit(Unit(at_)) || Unit(at_) == L'.') ++at_;
        Push(Kind::Number, start, at_);
    }

    void Symbol() {
        const size_t start = at_++;
        if (line_start_ && text_[start] == L'#') directive_ = true;
        const bool named_argument = text_[start] == L':' && Unit(at_) == L'=';
        if (named_argument) ++at_;
        Push(Kind::Symbol, start, at_);
        if (text_[start] == L':' && !named_argument) EndStatement();
    }

    // The first words of a statement tell what may stand in it.
    void Lead(const std::wstring& word) {
        if (!leading_open_) return;
        leading_.push_back(word);
        const bool after_modifiers = std::all_of(leading_.begin(), leading_.end() - 1, IsModifier);
        if (leading_.size() == 2 && leading_[0] == L"end" && IsProcedureKind(word)) {
            ends_procedure_ = true;
        } else if (after_modifiers && (word == L"const" || word == L"declare")) {
            constant_ = true;
        } else if (after_modifiers && IsProcedureKind(word)) {
            constant_ = true;
            procedure_ = static_cast<int>(reading_.procedure_sizes.size());
            reading_.procedure_sizes.push_back(0);
        }
    }

    void EndStatement() {
        if (ends_procedure_) procedure_ = -1;
        ends_procedure_ = false;
        constant_ = false;
        leading_.clear();
        leading_open_ = true;
        statement_start_ = true;
    }

    void AddSlot(VbaPlace place, bool after_rem = false) {
        reading_.slots.push_back({place, constant_ || directive_, after_rem, line_, procedure_});
    }

    void Push(Kind kind, size_t start, size_t end) {
        reading_.tokens.push_back({kind, start, end, line_});
        const bool compiled = kind != Kind::Comment && kind != Kind::LineEnd && kind != Kind::Continuation;
        if (compiled && procedure_ >= 0) {
            size_t size = end - start;
            for (size_t at = start; at < end; ++at) size -= IsValue(at);
            reading_.procedure_sizes[procedure_] += size;
        }
        if (kind == Kind::LineEnd || kind == Kind::Continuation) return;
        line_start_ = false;
        if (kind == Kind::Label) return;
        if (kind != Kind::Word) leading_open_ = false;
        if (kind != Kind::Comment) statement_start_ = false;
    }

    std::wstring_view text_;
    const std::set<size_t>& values_;
    VbaReading reading_;
    size_t at_ = 0;
    int line_ = 1;
    bool line_start_ = true;
    bool statement_start_ = true;
    bool comment_ = false;    // The line is a comment from here on.
    bool continued_ = false;  // The line's end continues its statement.
    bool directive_ = false;
    bool constant_ = false;
    bool ends_procedure_ = false;
    bool leading_open_ = true;  // Nothing but words since the statement began.
    std::vector<std::wstring> leading_;
    int procedure_ = -1;
};

}  // namespace

VbaReading ReadVba(std::wstring_view text, const std::set<size_t>& values) {
    return Reader(text, values).Read();
}
