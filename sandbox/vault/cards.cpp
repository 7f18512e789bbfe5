// Variables and data cards. A variable is on a file's card when some configuration has a value for it.
#include <algorithm>

#include "common/api/record_array.h"
#include "sandbox/vault/objects.h"

namespace sandbox {
namespace {

class Variable final : public VaultObject<IArxVariable> {
public:
    Variable(Vault& vault, long id) : VaultObject(vault), id_(id), name_(vault.VariableName(id)) {}

    STDMETHODIMP GetId(LONG* id) noexcept override {
        return Serve("IArxVariable::GetId", name_, [&] { com::Require(id) = id_; });
    }

    STDMETHODIMP GetName(BSTR* name) noexcept override {
        return Serve("IArxVariable::GetName", name_, [&] { Give(name_, name); });
    }

private:
    long id_;
    std::wstring name_;
};

class CardVariable final : public VaultObject<IArxCardVariable> {
public:
    CardVariable(Vault& vault, long file_id, long version, long id)
        : VaultObject(vault), file_id_(file_id), version_(version), id_(id), name_(vault.VariableName(id)) {}

    STDMETHODIMP GetId(LONG* id) noexcept override {
        return Serve("IArxCardVariable::GetId", name_, [&] { com::Require(id) = id_; });
    }

    STDMETHODIMP GetValue(BSTR configuration, VARIANT* value) noexcept override {
        return Serve("IArxCardVariable::GetValue", com::View(configuration), [&] {
            return GiveValue(vault_.FileOf(file_id_).At(version_).Value(name_, com::View(configuration)), value);
        });
    }

private:
    long file_id_;
    long version_;
    long id_;
    std::wstring name_;
};

class CardObject final : public VaultObject<IArxCardReader, IArxCardValues> {
public:
    CardObject(Vault& vault, const File& file) : VaultObject(vault), file_id_(file.id), path_(file.path) {}

    STDMETHODIMP ReadCard(VARIANT version, LONG folder_id, SAFEARRAY** variables, SAFEARRAY** configurations,
                          CardDetails* details) noexcept override {
        return Serve("IArxCardReader::ReadCard", path_, [&] {
            if (!variables || !configurations || !details) com::Throw(E_POINTER);
            const File& file = vault_.FileOf(file_id_, folder_id);
            const long number = NumberOf(version) > 0 ? version.lVal : file.version;
            const FileState& state = file.At(number);

            *variables = VariablesOf(state, number).Detach();
            *configurations = ConfigurationsOf(state).Detach();
            *details = {
                .version = number, .revision = com::NewBstr(state.revision), .state = com::NewBstr(state.state)};
        });
    }

    STDMETHODIMP GetValue(BSTR variable, BSTR configuration, LONG folder_id, VARIANT* value) noexcept override {
        return Serve("IArxCardValues::GetValue", com::View(variable), [&] {
            const File& file = vault_.FileOf(file_id_, folder_id);
            return GiveValue(file.Value(com::View(variable), com::View(configuration)), value);
        });
    }

private:
    RecordArray<VARIANT> VariablesOf(const FileState& state, long version) {
        std::vector<long> ids;
        for (long id = 1; id <= std::ssize(vault_.Variables()); ++id) {
            const auto has_it = [&](const auto& page) { return page.second.contains(vault_.VariableName(id)); };
            if (std::ranges::any_of(state.card, has_it)) ids.push_back(id);
        }
        auto array = RecordArray<VARIANT>::CreateVector(VT_VARIANT, ids.size());
        std::ranges::transform(ids, array.begin(), [&](long id) {
            return com::Variant(com::Make<CardVariable>(vault_, file_id_, version, id)->Identity()).Detach();
        });
        return array;
    }

    static RecordArray<BSTR> ConfigurationsOf(const FileState& state) {
        auto array = RecordArray<BSTR>::CreateVector(VT_BSTR, state.configurations.size());
        std::ranges::transform(state.configurations, array.begin(), com::NewBstr);
        return array;
    }

    long file_id_;
    std::wstring path_;
};

}  // namespace

com::Ptr<IArxVariable> NewVariable(Vault& vault, long id) {
    return com::Make<Variable>(vault, id);
}

com::Ptr<IUnknown> NewCard(Vault& vault, const File& file) {
    return com::Make<CardObject>(vault, file)->Identity();
}

}  // namespace sandbox
