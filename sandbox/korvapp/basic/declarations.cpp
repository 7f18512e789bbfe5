#include "sandbox/korvapp/basic/declarations.h"

#include "sandbox/korvapp/basic/dll_call.h"
#include "sandbox/korvapp/basic/expression_parser.h"
#include "sandbox/korvapp/basic/statements.h"

namespace sandbox::basic {
namespace {

// The language compiles a procedure into at most 64 KB, which its tokens' characters come close to.
constexpr size_t kLargestProcedure = 65535;

Bounds ParseFixedBounds(Tokens& tokens, Scope& scope) {
    Bounds bounds;
    do {
        long lower = 0, upper = ParseConstant(tokens, scope, VT_I4).lVal;
        if (tokens.Accept(L"to")) lower = std::exchange(upper, ParseConstant(tokens, scope, VT_I4).lVal);
        if (upper < lower) tokens.Fail(L"Range has no values");
        bounds.push_back(Dimension(lower, upper));
    } while (tokens.Accept(L","));
    return bounds;
}

class ModuleParser {
public:
    ModuleParser(Tokens& tokens, Scope& scope) : tokens_(tokens), scope_(scope) {}

    // The bodies come last, as they may call procedures that stand further down.
    void Compile() {
        for (tokens_.SkipEmptyStatements(); !tokens_.AtEnd(); tokens_.SkipEmptyStatements()) {
            Declaration();
            tokens_.EndStatement();
        }
        for (const auto& [procedure, position] : bodies_) {
            tokens_.Seek(position);
            scope_.Enter(*procedure);
            CompileBody(tokens_, scope_);
        }
    }

private:
    void Declaration() {
        const bool has_access = tokens_.Accept(L"public") || tokens_.Accept(L"private") || tokens_.Accept(L"global");
        if (tokens_.Is(L"sub") || tokens_.Is(L"function")) return Definition();
        if (!bodies_.empty()) tokens_.Fail(L"Only comments may appear after End Sub or End Function");
        if (tokens_.Accept(L"const")) return DeclareConstants(tokens_, scope_);
        if (tokens_.Accept(L"enum")) return Enumeration();
        if (tokens_.Accept(L"declare")) return DllProcedure();
        if (has_access || tokens_.Accept(L"dim")) return DeclareVariables(tokens_, scope_, Lifetime::OfScope);
        if (tokens_.Accept(L"option")) return Option();
        tokens_.FailExpecting(L"a supported declaration");
    }

    void Option() {
        if (!options_.insert(tokens_.Peek().key).second) tokens_.Fail(L"Duplicate Option statement");
        if (tokens_.Accept(L"explicit")) {
            scope_.option_explicit = true;
            return;
        }
        if (!tokens_.Accept(L"compare")) tokens_.FailExpecting(L"Explicit or Compare");
        if (tokens_.Accept(L"binary")) return;
        tokens_.Expect(L"text");
        scope_.machine.comparison = Comparison::Text;
    }

    void Enumeration() {
        const Token& name = tokens_.TakeName();
        if (!scope_.enumerations.insert(name.key).second) tokens_.Fail(L"Duplicate declaration: " + name.text);
        tokens_.EndStatement();
        tokens_.SkipEmptyStatements();
        long long next = 0;
        do {
            const Token& member = tokens_.TakeName();
            if (tokens_.Accept(L"=")) next = ParseConstant(tokens_, scope_, VT_I4).lVal;
            if (next > LONG_MAX) tokens_.Fail(L"Overflow");
            const Expression value = Fixed(static_cast<long>(next++));
            scope_.Declare(member.text, value);
            scope_.Declare(name.text + L"." + member.text, value);
            tokens_.EndStatement();
            tokens_.SkipEmptyStatements();
        } while (!tokens_.Accept(L"end"));
        tokens_.Expect(L"enum");
    }

    void DllProcedure() {
        if (!tokens_.Accept(L"ptrsafe")) tokens_.Fail(L"A Declare must be marked PtrSafe on a 64-bit system");
        Procedure procedure = Heading();
        tokens_.Expect(L"lib");
        procedure.library = Text();
        procedure.entry_point = tokens_.Accept(L"alias") ? Text() : procedure.name;
        Signature(procedure);
        if (!IsCallableInDll(procedure))
            tokens_.Fail(L"The parameters or the result of this Declare are not supported");
        scope_.DeclareProcedure(std::move(procedure));
    }

    std::wstring Text() {
        const Variant& value = tokens_.Peek().value;
        if (value.vt != VT_BSTR || AsText(value).empty()) tokens_.FailExpecting(L"a name in quotation marks");
        return AsText(tokens_.Take().value);
    }

    void Definition() {
        const Token& kind = tokens_.Peek();
        Procedure procedure = Heading();
        Signature(procedure);
        bodies_.emplace_back(&scope_.DeclareProcedure(std::move(procedure)), tokens_.Position());
        size_t size = 0;
        for (const Token* token = &tokens_.Take(); token->key != L"end" || !tokens_.Accept(kind.key);
             token = &tokens_.Take()) {
            if (tokens_.AtEnd()) throw SyntaxError{kind.line, kind.text + L" without End " + kind.text};
            size += token->text.size();
        }
        if (size > kLargestProcedure) throw SyntaxError{kind.line, L"Procedure too large"};
    }

    Procedure Heading() {
        Procedure procedure;
        if (!tokens_.Accept(L"sub")) {
            tokens_.Expect(L"function");
            procedure.result = VT_VARIANT;
        }
        procedure.name = tokens_.TakeName().text;
        return procedure;
    }

    void Signature(Procedure& procedure) {
        if (tokens_.Accept(L"(") && !tokens_.Accept(L")")) {
            do {
                const bool must_be_optional = procedure.RequiredArguments() < procedure.parameters.size();
                if (must_be_optional && !tokens_.Is(L"optional")) tokens_.FailExpecting(L"Optional");
                procedure.parameters.push_back(NextParameter());
            } while (tokens_.Accept(L","));
            tokens_.Expect(L")");
        }
        if (!procedure.IsFunction() || !tokens_.Is(L"as")) return;
        procedure.result = *ParseAsType(tokens_, scope_);
        procedure.result |= ArrayMark();
    }

    VARTYPE ArrayMark() {
        if (!tokens_.Accept(L"(")) return 0;
        tokens_.Expect(L")");
        return VT_ARRAY;
    }

    Parameter NextParameter() {
        const bool optional = tokens_.Accept(L"optional");
        const bool by_value = !tokens_.Accept(L"byref") && tokens_.Accept(L"byval");
        Parameter parameter{tokens_.TakeName().text, ArrayMark(), by_value};
        if (IsArray(parameter.type) && (by_value || optional)) tokens_.Fail(L"An array must be ByRef and not Optional");
        parameter.type |= ParseAsType(tokens_, scope_).value_or(VT_VARIANT);
        if (optional) {
            parameter.default_value = tokens_.Accept(L"=")           ? ParseConstant(tokens_, scope_, parameter.type)
                                      : parameter.type == VT_VARIANT ? Missing()
                                                                     : Blank(parameter.type);
        }
        return parameter;
    }

    Tokens& tokens_;
    Scope& scope_;
    std::set<std::wstring> options_;
    std::vector<std::pair<Procedure*, size_t>> bodies_;
};

}  // namespace

void CompileModule(Tokens& tokens, Scope& scope) {
    ModuleParser(tokens, scope).Compile();
}

std::optional<VARTYPE> ParseAsType(Tokens& tokens, const Scope& scope) {
    if (!tokens.Accept(L"as")) return std::nullopt;
    const std::wstring& key = tokens.Peek().key;
    const std::optional<VARTYPE> type = scope.enumerations.contains(key) ? VARTYPE{VT_I4} : FindType(key);
    if (!type) tokens.FailExpecting(L"a supported type");
    tokens.Take();
    return type;
}

void DeclareVariables(Tokens& tokens, Scope& scope, Lifetime lifetime) {
    do {
        const std::wstring& name = tokens.TakeName().text;
        Variable variable{VT_EMPTY};
        if (tokens.Accept(L"(")) {
            variable = {VT_ARRAY, tokens.Is(L")") ? Bounds() : ParseFixedBounds(tokens, scope)};
            tokens.Expect(L")");
        }
        variable.type |= ParseAsType(tokens, scope).value_or(VT_VARIANT);
        if (lifetime == Lifetime::OfRun) {
            scope.Declare(name, SharedVariable(variable));
        } else {
            scope.DeclareVariable(name, variable);
        }
    } while (tokens.Accept(L","));
}

void DeclareConstants(Tokens& tokens, Scope& scope) {
    do {
        const std::wstring& name = tokens.TakeName().text;
        const std::optional<VARTYPE> type = ParseAsType(tokens, scope);
        if (type == VT_DISPATCH) tokens.Fail(L"Invalid data type for a constant");
        tokens.Expect(L"=");
        Variant value = ParseConstant(tokens, scope, type.value_or(VT_VARIANT));
        scope.Declare(name, type ? Fixed(std::move(value), *type) : Fixed(std::move(value)));
    } while (tokens.Accept(L","));
}

}  // namespace sandbox::basic
