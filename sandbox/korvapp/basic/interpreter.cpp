#include "sandbox/korvapp/basic/interpreter.h"

#include "platform/base/scope_exit.h"
#include "platform/base/text.h"
#include "sandbox/korvapp/basic/declarations.h"
#include "sandbox/korvapp/basic/directives.h"

namespace sandbox::basic {

std::optional<Failure> Run(std::wstring_view source, std::wstring_view procedure, const Globals& globals,
                           long long* statements) {
    Machine machine;
    const base::ScopeExit count([&] {
        if (statements) *statements = machine.statements;
    });
    try {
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
        return Failure{Failure::Kind::Syntax, error.line, 0, error.reason};
    } catch (...) {
        const RuntimeError error = CaughtError();
        return Failure{Failure::Kind::Runtime, error.line, error.number, error.description};
    }
    return std::nullopt;
}

}  // namespace sandbox::basic
