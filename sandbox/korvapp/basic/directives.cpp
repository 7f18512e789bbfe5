#include "sandbox/korvapp/basic/directives.h"

#include <algorithm>

#include "sandbox/korvapp/basic/expression_parser.h"

namespace sandbox::basic {
namespace {

class Directives {
public:
    explicit Directives(Machine& machine) : scope_(tokens_, machine) {
        for (const wchar_t* key : {L"vba6", L"vba7", L"win32", L"win64"}) scope_.Provide(key, Fixed(true));
    }

    bool Active() const { return std::ranges::all_of(open_, &Block::active); }

    void Read(const Line& line) {
        tokens_.Append(line);
        tokens_.Expect(L"#");
        if (tokens_.Accept(L"const")) {
            Constant();
        } else if (tokens_.Accept(L"if")) {
            open_.push_back({line.number});
            Branch(Condition());
        } else if (open_.empty()) {
            tokens_.FailExpecting(L"#If or #Const");
        } else if (tokens_.Accept(L"end")) {
            tokens_.Expect(L"if");
            open_.pop_back();
        } else if (!open_.back().had_else && tokens_.Accept(L"elseif")) {
            Branch(Condition());
        } else if (!open_.back().had_else && tokens_.Accept(L"else")) {
            Branch(true);
            open_.back().had_else = true;
        } else {
            tokens_.FailExpecting(L"#End If");
        }
        tokens_.Expect(kEndOfLine);
    }

    void Finish() const {
        if (!open_.empty()) throw SyntaxError{open_.back().line, L"#If without #End If"};
    }

private:
    struct Block {
        int line;
        bool active = false;
        bool taken = false;
        bool had_else = false;
    };

    // A name that no #Const has defined is Empty.
    Variant Value(VARTYPE type) {
        for (size_t ahead = 0; !tokens_.Is(kEndOfLine, ahead); ++ahead) {
            const Token& token = tokens_.Peek(ahead);
            if (token.kind != Token::Kind::Word || scope_.Find(token.key) || FindConstant(token.key)) continue;
            scope_.Provide(token.key, Fixed(Variant()));
        }
        return ParseConstant(tokens_, scope_, type);
    }

    void Constant() {
        const std::wstring key = tokens_.TakeName().key;
        tokens_.Expect(L"=");
        const Variant value = Value(VT_VARIANT);
        if (Active()) scope_.Provide(key, Fixed(value));
    }

    bool Condition() {
        const bool holds = IsTrue(Value(VT_BOOL));
        tokens_.Expect(L"then");
        return holds;
    }

    void Branch(bool holds) {
        Block& block = open_.back();
        block.active = holds && !block.taken;
        block.taken |= holds;
    }

    Tokens tokens_;
    Scope scope_;
    std::vector<Block> open_;
};

}  // namespace

Tokens ReadActiveLines(std::wstring_view source, Machine& machine) {
    Tokens tokens;
    Directives directives(machine);
    for (const Line& line : SplitLines(source)) {
        const size_t start = line.text.find_first_not_of(L" \t");
        if (start == line.text.npos) continue;
        if (line.text[start] == L'#') {
            directives.Read(line);
        } else if (directives.Active()) {
            tokens.Append(line);
        }
    }
    directives.Finish();
    return tokens;
}

}  // namespace sandbox::basic
