/*
 * Answers whether an operation exists by looking it up in a set of "Interface::Method" names. The
 * set is read from the type library inside the text server's file, once, at the first question.
 */
#include "sandbox/host/operations.h"

#include <set>

#include "platform/base/path.h"
#include "platform/base/scope_exit.h"
#include "platform/com/get.h"
#include "sandbox/host/installation.h"
#include "sandbox/vault/text_server/text_server.h"

namespace sandbox {
namespace {

// With MEMBERID_NIL, the default, this is the name of the type itself.
std::wstring NameOf(ITypeInfo& type, MEMBERID member = MEMBERID_NIL) {
    com::Bstr name;
    com::Check(type.GetDocumentation(member, name.Put(), nullptr, nullptr, nullptr));
    return name.Text();
}

void AddMethods(ITypeInfo& type, const std::wstring& owner, std::set<std::wstring>& operations) {
    FUNCDESC* method = nullptr;
    // GetFuncDesc fails past the last method, which ends the loop. The accessors of a property
    // share a name and so make one entry.
    for (UINT index = 0; SUCCEEDED(type.GetFuncDesc(index, &method)); ++index) {
        // A description must go back to the type that gave it, even if NameOf throws.
        const base::ScopeExit release([&] { type.ReleaseFuncDesc(method); });
        operations.insert(owner + L"::" + NameOf(type, method->memid));
    }
}

std::set<std::wstring> LoadOperations() {
    com::Ptr<ITypeLib> library;
    // REGKIND_NONE reads the library without registering it.
    com::Check(LoadTypeLibEx(base::JoinPath(ClientFolder(), kTextServerFile).c_str(), REGKIND_NONE, library.Put()));

    std::set<std::wstring> operations;
    for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
        const auto type = com::Get(*library, &ITypeLib::GetTypeInfo, index);
        const std::wstring name = NameOf(*type);
        // Its methods are entered once for each kind of task, and not under IArxTask itself.
        if (name == L"IArxTask") {
            for (const wchar_t* kind : {L"IArxTaskSetup", L"IArxTaskInstance"}) AddMethods(*type, kind, operations);
        } else {
            AddMethods(*type, name, operations);
        }
    }
    return operations;
}

}  // namespace

bool IsVaultOperation(const std::wstring& operation) {
    // If loading throws, the set stays uninitialized and the next call tries again. The lookup is
    // exact, including case.
    static const std::set<std::wstring> operations = LoadOperations();
    return operations.contains(operation);
}

}  // namespace sandbox
