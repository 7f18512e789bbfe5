#include "sandbox/korvapp/basic/interpreter.h"

#include "platform/base/scope_exit.h"
#include "platform/base/text.h"
#include "sandbox/korvapp/basic/declarations.h"
#include "sandbox/korvapp/basic/directives.h"
#include "sandbox/korvapp/basic/tokens.h"

namespace sandbox::basic {
namespace {

// The line to blame as the language reads it, with its continuations.
std::optional<Failure> Blamed(Failure failure, const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        if (line.number == failure.line) failure.text = base::Trim(line.text);
    }
    return failure;
}

}  // namespace

std::wstring Describe(const Failure& failure) {
    if (failure.kind == Failure::Kind::NoSuchProcedure) return failure.reason + L'.';
    std::wstring error = failure.kind == Failure::Kind::Syntax
                             ? std::wstring(L"Compile error")
                             : base::Format(L"Run-time error %d", static_cast<int>(failure.number));
    if (failure.line > 0) error += base::Format(L" on line %d, '%s'", failure.line, failure.text);
    const bool is_closed = failure.reason.ends_with(L'.') || failure.reason.ends_with(L'?');
    return error + L": " + failure.reason + (is_closed ? L"" : L".");
}

std::optional<Failure> Run(std::wstring_view source, std::wstring_view procedure, const Globals& globals,
                           long long* statements) {
    std::vector<Line> lines;  // Read first, so that the line to blame is at hand whatever the run leaves.
    Machine machine;
    const base::ScopeExit count([&] {
        if (statements) *statements = machine.statements;
    });
    try {
        lines = SplitLines(source);
        Tokens tokens = ReadActiveLines(source, machine);
        Scope scope(tokens, machine);
        for (const auto& [name, object] : globals) scope.Provide(base::ToLower(name), Fixed(Variant(object.Get())));
        CompileModule(tokens, scope);

        const Procedure* entry = scope.FindProcedure(base::ToLower(procedure));
        if (!entry || entry->RequiredArguments() > 0) {
            return Failure{Failure::Kind::NoSuchProcedure, 0, 0,
                           L"No procedure without arguments is named " + std::wstring(procedure)};
        }
        Frame outermost{machine};
        ProcedureCall(*entry, {})->read(outermost);
    } catch (const EndOfRun&) {
    } catch (const SyntaxError& error) {
        return Blamed({Failure::Kind::Syntax, error.line, 0, error.reason}, lines);
    } catch (...) {
        const RuntimeError error = CaughtError();
        return Blamed({Failure::Kind::Runtime, error.line, error.number, error.description}, lines);
    }
    return std::nullopt;
}

}  // namespace sandbox::basic
