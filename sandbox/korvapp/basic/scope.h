#pragma once

#include <set>

#include "sandbox/korvapp/basic/expressions.h"
#include "sandbox/korvapp/basic/tokens.h"

namespace sandbox::basic {

// The names that are known where the parser stands. It owns the module's procedures and variables.
class Scope {
public:
    Scope(const Tokens& tokens, Machine& owner);

    // A name of the host, which the macro's own names hide.
    void Provide(const std::wstring& key, Expression meaning) { provided_[key] = std::move(meaning); }

    // These declare in the current procedure, or else in the module, and refuse a second declaration.
    void Declare(const std::wstring& name, Expression meaning);
    Expression DeclareVariable(const std::wstring& name, const Variable& variable);
    Procedure& DeclareProcedure(Procedure procedure);

    // A local without a name, for the state of a loop or a block.
    Expression AddLocal(const Variable& variable = {});

    void Enter(Procedure& procedure);
    Procedure* Current() const { return current_; }

    // At most one of the two finds a name, except for the current function, whose name is also its result.
    Expression Find(const std::wstring& key) const;
    const Procedure* FindProcedure(const std::wstring& key) const;

    Machine& machine;
    bool option_explicit = false;
    std::set<std::wstring> enumerations;
    std::vector<Expression> with_objects;

private:
    using Names = std::map<std::wstring, Expression>;

    std::wstring NewKey(const std::wstring& name) const;

    const Tokens& tokens_;
    Names provided_, module_, locals_;
    std::map<std::wstring, Procedure> procedures_;
    Procedure* current_ = nullptr;
};

}  // namespace sandbox::basic
