#include "sandbox/korvapp/basic/simple_statements.h"

#include "sandbox/korvapp/basic/declarations.h"
#include "sandbox/korvapp/basic/expression_parser.h"

namespace sandbox::basic {
namespace {

constexpr size_t kPrintZoneWidth = 14;

Action InTurn(std::vector<Action> actions) {
    return [actions = std::move(actions)](Frame& frame) {
        for (const Action& action : actions) action(frame);
    };
}

Action Assign(Tokens& tokens, Scope& scope, const Expression& target, Assignment how) {
    if (!target->write || target->kind == Node::Kind::FixedArray) tokens.Fail(L"This cannot be assigned to");
    tokens.Expect(L"=");
    const Expression source = ParseExpression(tokens, scope);
    for (const VARTYPE type : {target->type, source->type}) {
        if (how == Assignment::Set && type != VT_DISPATCH && type != VT_VARIANT) tokens.Fail(L"Object required");
    }
    if ((IsArray(target->type) || IsArray(source->type)) && target->type != source->type &&
        target->type != VT_VARIANT && source->type != VT_VARIANT) {
        tokens.Fail(L"Type mismatch");
    }
    return [=](Frame& frame) {
        Variant value = source->read(frame);
        if (how == Assignment::Set && value.vt != VT_DISPATCH) Raise(kObjectRequired);
        target->write(frame, std::move(value), how);
    };
}

template <Assignment How>
Action AssignmentStatement(Tokens& tokens, Scope& scope) {
    return Assign(tokens, scope, ParseReference(tokens, scope), How);
}

Action Perform(const Tokens& tokens, const Expression& call) {
    if (call->kind != Node::Kind::Call) tokens.FailExpecting(L"an assignment or a call");
    return [=](Frame& frame) { call->read(frame); };
}

Action Call(Tokens& tokens, Scope& scope) {
    return Perform(tokens, ParseReference(tokens, scope));
}

template <Lifetime How>
Action Dim(Tokens& tokens, Scope& scope) {
    DeclareVariables(tokens, scope, How);
    return nullptr;
}

Action Const(Tokens& tokens, Scope& scope) {
    DeclareConstants(tokens, scope);
    return nullptr;
}

Expression ArrayVariable(Tokens& tokens, Scope& scope) {
    const Expression variable = ParseVariable(tokens, scope);
    if (!IsArray(variable->type) && variable->type != VT_VARIANT) tokens.Fail(L"Expected an array");
    return variable;
}

Action ResizeOne(Tokens& tokens, Scope& scope, bool preserve) {
    const Expression array = ArrayVariable(tokens, scope);
    if (array->kind == Node::Kind::FixedArray) tokens.Fail(L"Array already dimensioned");
    std::vector<std::pair<Expression, Expression>> ranges;
    tokens.Expect(L"(");
    do {
        auto& [lower, upper] = ranges.emplace_back(Fixed(0), ParseExpression(tokens, scope));
        if (tokens.Accept(L"to")) lower = std::exchange(upper, ParseExpression(tokens, scope));
    } while (tokens.Accept(L","));
    tokens.Expect(L")");
    const std::optional<VARTYPE> type = ParseAsType(tokens, scope);
    if (type && IsArray(array->type) && type != ElementType(array->type)) {
        tokens.Fail(L"Can't change the type of an array's elements");
    }
    return [=](Frame& frame) {
        Bounds bounds;
        for (const auto& [lower, upper] : ranges) {
            const long first = AsLong(lower->read(frame));
            bounds.push_back(Dimension(first, AsLong(upper->read(frame))));
        }
        Redimension(array->locate(frame), type.value_or(VT_EMPTY), bounds, preserve);
    };
}

Action ReDim(Tokens& tokens, Scope& scope) {
    const bool preserve = tokens.Accept(L"preserve");
    std::vector<Action> actions;
    do {
        actions.push_back(ResizeOne(tokens, scope, preserve));
    } while (tokens.Accept(L","));
    return InTurn(std::move(actions));
}

Action EraseArray(Tokens& tokens, Scope& scope) {
    return [array = ArrayVariable(tokens, scope)](Frame& frame) { Erase(array->locate(frame)); };
}

Expression FileNumber(Tokens& tokens, Scope& scope) {
    tokens.Accept(L"#");
    return ParseExpression(tokens, scope);
}

// The "#1," of Print and Line Input.
Expression MarkedFileNumber(Tokens& tokens, Scope& scope) {
    tokens.Expect(L"#");
    const Expression number = ParseExpression(tokens, scope);
    tokens.Expect(L",");
    return number;
}

Files::Mode FileMode(Tokens& tokens) {
    tokens.Expect(L"for");
    if (tokens.Accept(L"append")) return Files::Mode::Append;
    if (tokens.Accept(L"output")) return Files::Mode::Output;
    if (tokens.Accept(L"input")) return Files::Mode::Input;
    tokens.FailExpecting(L"Append, Output or Input");
}

Action Open(Tokens& tokens, Scope& scope) {
    const Expression path = ParseExpression(tokens, scope);
    const Files::Mode mode = FileMode(tokens);
    tokens.Expect(L"as");
    const Expression number = FileNumber(tokens, scope);
    return
        [=](Frame& frame) { frame.machine.files.Open(AsLong(number->read(frame)), AsText(path->read(frame)), mode); };
}

Action Close(Tokens& tokens, Scope& scope) {
    if (tokens.AtStatementEnd()) return [](Frame& frame) { frame.machine.files.CloseAll(); };
    std::vector<Action> actions;
    do {
        const Expression number = FileNumber(tokens, scope);
        actions.push_back([=](Frame& frame) { frame.machine.files.Close(AsLong(number->read(frame))); });
    } while (tokens.Accept(L","));
    return InTurn(std::move(actions));
}

// A number has room for its sign before it, and a blank behind it.
std::wstring Printed(Variant value) {
    value = Plain(std::move(value));
    if (value.vt == VT_NULL) return L"Null";
    const std::wstring text = AsText(value);
    if (value.vt == VT_BSTR || value.vt == VT_BOOL || value.vt == VT_EMPTY) return text;
    return (text.starts_with(L'-') || value.vt == VT_DATE ? L"" : L" ") + text + L" ";
}

std::function<std::wstring(Frame&)> PrintList(Tokens& tokens, Scope& scope) {
    Arguments items;  // Null for a comma, which moves to the next zone.
    bool ends_line = true;
    while (!tokens.AtStatementEnd()) {
        ends_line = !tokens.Is(L";") && !tokens.Is(L",");
        if (!tokens.Accept(L";")) items.push_back(tokens.Accept(L",") ? nullptr : ParseExpression(tokens, scope));
    }
    return [=](Frame& frame) {
        std::wstring text;
        for (const Expression& item : items) {
            text +=
                item ? Printed(item->read(frame)) : std::wstring(kPrintZoneWidth - text.size() % kPrintZoneWidth, L' ');
        }
        return ends_line ? text + L"\r\n" : text;
    };
}

Action Print(Tokens& tokens, Scope& scope) {
    const Expression number = MarkedFileNumber(tokens, scope);
    const auto text = PrintList(tokens, scope);
    return [=](Frame& frame) { frame.machine.files.Write(AsLong(number->read(frame)), text(frame)); };
}

Action DebugPrint(Tokens& tokens, Scope& scope) {
    tokens.Expect(L".");
    tokens.Expect(L"print");
    return [text = PrintList(tokens, scope)](Frame& frame) { OutputDebugStringW(text(frame).c_str()); };
}

Action LineInput(Tokens& tokens, Scope& scope) {
    tokens.Expect(L"input");
    const Expression number = MarkedFileNumber(tokens, scope);
    const Expression target = ParseVariable(tokens, scope);
    if (target->type != VT_BSTR && target->type != VT_VARIANT) tokens.Fail(L"Type mismatch");
    return [=](Frame& frame) {
        target->write(frame, frame.machine.files.ReadLine(AsLong(number->read(frame))), Assignment::Let);
    };
}

constexpr std::pair<std::wstring_view, Action (*)(Tokens&, Scope&)> kStatements[] = {
    {L"dim", Dim<Lifetime::OfScope>},
    {L"static", Dim<Lifetime::OfRun>},
    {L"const", Const},
    {L"set", AssignmentStatement<Assignment::Set>},
    {L"let", AssignmentStatement<Assignment::Let>},
    {L"call", Call},
    {L"redim", ReDim},
    {L"erase", EraseArray},
    {L"open", Open},
    {L"close", Close},
    {L"print", Print},
    {L"debug", DebugPrint}};

}  // namespace

Action CompileSimpleStatement(Tokens& tokens, Scope& scope) {
    for (const auto& [keyword, compile] : kStatements) {
        if (tokens.Accept(keyword)) return compile(tokens, scope);
    }
    if (tokens.Is(L"input", 1) && tokens.Accept(L"line")) return LineInput(tokens, scope);
    const Expression head = ParseStatementHead(tokens, scope);
    return tokens.Is(L"=") ? Assign(tokens, scope, head, Assignment::Let) : Perform(tokens, head);
}

}  // namespace sandbox::basic
