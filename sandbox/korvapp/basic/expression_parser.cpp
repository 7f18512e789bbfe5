#include "sandbox/korvapp/basic/expression_parser.h"

namespace sandbox::basic {
namespace {

// Bounds the depth of an expression's tree, which is freed by recursion. The longest statement that the language allows
// has room for fewer when it spells a text with ChrW.
constexpr int kMaxOperands = 6000;

bool MayBeObject(const Expression& expression) {
    return expression->type == VT_DISPATCH || expression->type == VT_VARIANT;
}

class Parser {
public:
    enum class Context { Expression, Statement };

    Parser(Tokens& tokens, Scope& scope) : tokens_(tokens), scope_(scope) {}

    Expression Binary(Precedence lowest = Precedence::Imp) {
        Expression left = Unary();
        for (const Operator* op; (op = FindOperator(tokens_.Peek().key)) && op->precedence >= lowest;) {
            tokens_.Take();
            const Expression right = Binary(Above(op->precedence));
            if (IsArray(left->type) || IsArray(right->type) ||
                (op->key == L"is" && !(MayBeObject(left) && MayBeObject(right)))) {
                tokens_.Fail(L"Type mismatch");
            }
            left = Operation(*op, left, right);
        }
        return left;
    }

    Expression Reference(Context context) {
        Expression result = tokens_.Is(L".") ? MemberOf(WithObject(), context) : Named(context);
        for (;; CountOperand()) {
            if (AtMember()) {
                result = MemberOf(result, context);
            } else if (tokens_.Is(L"(")) {
                result = Index(result, Parenthesized());
            } else {
                return result;
            }
        }
    }

    Expression Undeclared(const Token& name) {
        if (scope_.option_explicit || !scope_.Current()) tokens_.Fail(L"Variable not defined: " + name.text);
        return scope_.DeclareVariable(name.text, {});
    }

private:
    static Precedence Above(Precedence precedence) { return static_cast<Precedence>(static_cast<int>(precedence) + 1); }

    void CountOperand() {
        if (++operands_ > kMaxOperands || !scope_.machine.HasStack()) tokens_.Fail(L"Expression too complex");
    }

    Expression Unary() {
        CountOperand();
        if (tokens_.Accept(L"not")) return Complement(Binary(Precedence::Not));
        if (tokens_.Accept(L"-")) return Negation(Binary(Precedence::Sign));
        if (tokens_.Accept(L"+")) return ValueOf(Binary(Precedence::Sign));
        if (tokens_.Peek().kind == Token::Kind::Literal) return Fixed(tokens_.Take().value);
        if (tokens_.Accept(L"(")) {
            const Expression inner = Binary();
            tokens_.Expect(L")");
            return ValueOf(inner);
        }
        const Expression reference = Reference(Context::Expression);
        if (reference->type == VT_VOID) tokens_.Fail(L"Expected a function or variable, found a Sub");
        return reference;
    }

    bool AtMember() const { return tokens_.Is(L".") && !tokens_.Peek().spaced; }

    Expression WithObject() const {
        if (scope_.with_objects.empty()) tokens_.Fail(L"Invalid or unqualified reference");
        return scope_.with_objects.back();
    }

    Expression MemberOf(const Expression& object, Context context) {
        if (!MayBeObject(object)) tokens_.Fail(L"Invalid qualifier");
        tokens_.Expect(L".");
        if (tokens_.Peek().kind != Token::Kind::Word) tokens_.FailExpecting(L"a member's name");
        const std::wstring& name = tokens_.Take().text;
        return Member(object, name, ArgumentsIn(context).value_or(Arguments()));
    }

    Expression Index(const Expression& target, const Arguments& arguments) const {
        if (IsArray(target->type) && arguments.empty()) return target;
        if (!IsArray(target->type) && !MayBeObject(target)) tokens_.Fail(L"Expected an array");
        return Indexed(target, arguments);
    }

    // A name, joined with the next one where the two are known together: Err.Number, or a member of an Enum.
    std::wstring QualifiedKey() {
        const std::wstring& key = tokens_.Take().key;
        if (!AtMember()) return key;
        const std::wstring joined = key + L"." + tokens_.Peek(1).key;
        if (!scope_.Find(joined) && !FindBuiltin(joined)) return key;
        tokens_.Seek(tokens_.Position() + 2);
        return joined;
    }

    Expression Named(Context context) {
        if (tokens_.Is(L"vba") && tokens_.Is(L".", 1)) tokens_.Seek(tokens_.Position() + 2);
        const Token& name = tokens_.Peek();
        if (!tokens_.AtName() && !FindBuiltin(name.key) && !FindConstant(name.key)) {
            tokens_.FailExpecting(context == Context::Statement ? L"a supported statement" : L"an expression");
        }
        const std::wstring key = QualifiedKey();
        const Expression known = scope_.Find(key);
        if (const Procedure* procedure = scope_.FindProcedure(key)) {
            const std::optional<Arguments> arguments = ArgumentsIn(context);
            return known && !arguments ? known : Call(*procedure, arguments.value_or(Arguments()));
        }
        if (known) return known;
        if (std::optional<Variant> constant = FindConstant(key)) return Fixed(std::move(*constant));
        const std::optional<Arguments> arguments = ArgumentsIn(context);
        if (const Builtin* builtin = FindBuiltin(key)) {
            const Arguments given = arguments.value_or(Arguments());
            CheckCount(name.text, given, builtin->required, builtin->allowed);
            return BuiltinCall(*builtin, key.ends_with(L'$'), given);
        }
        if (!arguments) return Undeclared(name);
        if (key != L"strptr") tokens_.Fail(L"Sub or Function not defined: " + name.text);
        CheckCount(name.text, *arguments, 1, 1);
        return StringPointer(arguments->front());
    }

    void CheckCount(const std::wstring& name, const Arguments& arguments, size_t required, size_t allowed) const {
        if (arguments.size() > allowed) tokens_.Fail(L"Wrong number of arguments: " + name);
        for (size_t i = 0; i < required; ++i) {
            if (i >= arguments.size() || !arguments[i]) tokens_.Fail(L"Argument not optional: " + name);
        }
    }

    Expression Call(const Procedure& procedure, const Arguments& arguments) const {
        CheckCount(procedure.name, arguments, procedure.RequiredArguments(), procedure.parameters.size());
        for (size_t i = 0; i < arguments.size(); ++i) {
            const Parameter& parameter = procedure.parameters[i];
            const Expression& argument = arguments[i];
            if (!argument || parameter.type == VT_VARIANT || parameter.type == argument->type) continue;
            if (!parameter.by_value && argument->IsVariable()) {
                tokens_.Fail(L"ByRef argument type mismatch: " + parameter.name);
            }
            if (IsArray(parameter.type) || IsArray(argument->type) ||
                (parameter.type == VT_DISPATCH && !MayBeObject(argument))) {
                tokens_.Fail(L"Type mismatch: " + parameter.name);
            }
        }
        return ProcedureCall(procedure, arguments);
    }

    // The arguments that follow a name, if it is given any list at all.
    std::optional<Arguments> ArgumentsIn(Context context) {
        if (tokens_.Is(L"(") && (context == Context::Expression || ParenthesesContinueHead())) return Parenthesized();
        if (context == Context::Expression || tokens_.Is(L"=") || AtMember()) return std::nullopt;
        return tokens_.AtStatementEnd() ? Arguments() : List();
    }

    // Tells "Items(1).Add x" and "Items(1) = x" from "Show (1), x", whose parentheses belong to an argument.
    bool ParenthesesContinueHead() const {
        size_t ahead = 1;
        for (int depth = 1; depth > 0 && !tokens_.Is(kEndOfLine, ahead); ++ahead) {
            depth += tokens_.Is(L"(", ahead) - tokens_.Is(L")", ahead);
        }
        return tokens_.Is(L"=", ahead) || tokens_.Is(L".", ahead) || tokens_.Is(L"(", ahead);
    }

    Arguments Parenthesized() {
        tokens_.Expect(L"(");
        const Arguments arguments = tokens_.Is(L")") ? Arguments() : List();
        tokens_.Expect(L")");
        return arguments;
    }

    Arguments List() {
        Arguments arguments;
        do {
            if (tokens_.Is(L":=", 1)) tokens_.Fail(L"Named arguments are not supported");
            arguments.push_back(tokens_.Is(L",") ? nullptr : Binary());
        } while (tokens_.Accept(L","));
        return arguments;
    }

    Tokens& tokens_;
    Scope& scope_;
    int operands_ = 0;
};

}  // namespace

Expression ParseExpression(Tokens& tokens, Scope& scope) {
    return Parser(tokens, scope).Binary();
}

Variant ParseConstant(Tokens& tokens, Scope& scope, VARTYPE type) {
    if (type == VT_DISPATCH && tokens.Accept(L"nothing")) return Blank(type);
    const Expression expression = ParseExpression(tokens, scope);
    if (expression->kind != Node::Kind::Constant) tokens.Fail(L"Constant expression required");
    try {
        Frame frame{scope.machine};
        return Convert(expression->read(frame), type);
    } catch (...) {
        tokens.Fail(CaughtError().description);
    }
}

Expression ParseReference(Tokens& tokens, Scope& scope) {
    return Parser(tokens, scope).Reference(Parser::Context::Expression);
}

Expression ParseStatementHead(Tokens& tokens, Scope& scope) {
    return Parser(tokens, scope).Reference(Parser::Context::Statement);
}

Expression ParseVariable(Tokens& tokens, Scope& scope) {
    const Token& name = tokens.TakeName();
    const Expression known = scope.Find(name.key);
    if (known ? !known->IsVariable() : scope.FindProcedure(name.key) != nullptr) {
        tokens.Fail(L"Variable required: " + name.text);
    }
    return known ? known : Parser(tokens, scope).Undeclared(name);
}

}  // namespace sandbox::basic
