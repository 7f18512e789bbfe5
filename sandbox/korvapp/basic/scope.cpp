#include "sandbox/korvapp/basic/scope.h"

#include "platform/base/text.h"

namespace sandbox::basic {

Scope::Scope(const Tokens& tokens, Machine& owner) : machine(owner), tokens_(tokens) {
    Provide(L"err.number", ErrorProperty(VT_I4, &RuntimeError::number, AsLong));
    Provide(L"err.description", ErrorProperty(VT_BSTR, &RuntimeError::description, AsText));
    Provide(L"err.source", ErrorProperty(VT_BSTR, &RuntimeError::source, AsText));
    Provide(L"err", Find(L"err.number"));
}

std::wstring Scope::NewKey(const std::wstring& name) const {
    const std::wstring key = base::ToLower(name);
    if (current_ ? locals_.contains(key) : module_.contains(key) || procedures_.contains(key)) {
        tokens_.Fail(L"Duplicate declaration: " + name);
    }
    return key;
}

void Scope::Declare(const std::wstring& name, Expression meaning) {
    (current_ ? locals_ : module_).emplace(NewKey(name), std::move(meaning));
}

Expression Scope::DeclareVariable(const std::wstring& name, const Variable& variable) {
    const Expression meaning = current_ ? AddLocal(variable) : SharedVariable(variable);
    Declare(name, meaning);
    return meaning;
}

Procedure& Scope::DeclareProcedure(Procedure procedure) {
    const std::wstring key = NewKey(procedure.name);
    return procedures_[key] = std::move(procedure);
}

Expression Scope::AddLocal(const Variable& variable) {
    current_->locals.push_back(variable);
    return LocalVariable(variable, current_->parameters.size() + current_->locals.size() - 1);
}

void Scope::Enter(Procedure& procedure) {
    current_ = &procedure;
    locals_.clear();
    size_t slot = 0;
    for (const Parameter& parameter : procedure.parameters) {
        Declare(parameter.name, LocalVariable({parameter.type}, slot++));
    }
    if (procedure.IsFunction()) DeclareVariable(procedure.name, {procedure.result});
}

Expression Scope::Find(const std::wstring& key) const {
    for (const Names* names : {&locals_, &module_, &provided_}) {
        if (const auto found = names->find(key); found != names->end()) return found->second;
        if (procedures_.contains(key)) break;
    }
    return nullptr;
}

const Procedure* Scope::FindProcedure(const std::wstring& key) const {
    const auto found = procedures_.find(key);
    if (found == procedures_.end()) return nullptr;
    const Procedure* const procedure = &found->second;
    return !locals_.contains(key) || (procedure == current_ && procedure->IsFunction()) ? procedure : nullptr;
}

}  // namespace sandbox::basic
