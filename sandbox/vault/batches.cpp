// The utilities that collect changes and make them together.
#include <algorithm>

#include "common/api/record_array.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "sandbox/vault/objects.h"

namespace sandbox {
namespace {

std::vector<long> IdsOf(const Vault& vault, SAFEARRAY* items) {
    std::vector<long> ids;
    for (const ArxItemRef& item : RecordArray<ArxItemRef>::Borrow(&com::Require(items))) {
        ids.push_back(vault.FileOf(item.document_id, item.folder_id).id);
    }
    return ids;
}

class BatchAdd final : public VaultObject<IArxBatchAdd> {
public:
    using VaultObject::VaultObject;

    STDMETHODIMP AddFile(BSTR path, BSTR folder, LONG, LONG, LONG) noexcept override {
        return Serve("IArxBatchAdd::AddFile", vault_.RelativePath(com::View(path)), [&] {
            const std::wstring local = base::CanonicalPath(com::View(path));
            const bool in_place = base::EqualsNoCase(base::ParentFolder(local), vault_.LocalPath(com::View(folder)));
            if (!in_place || !base::IsInFolder(local, vault_.Root())) com::Throw(E_INVALIDARG);
            if (!base::PathExists(local)) com::Throw(kArxFileNotFound);
            paths_.emplace_back(com::View(path));
        });
    }

    STDMETHODIMP Commit(LONG, SAFEARRAY** results, LONG, LONG, LONG* count) noexcept override {
        return Serve("IArxBatchAdd::Commit", std::to_wstring(paths_.size()), [&] {
            SAFEARRAY*& place = com::Require(results);
            if (com::Require(count) != std::ssize(paths_)) com::Throw(E_INVALIDARG);
            auto array = RecordArray<BatchAddResult>::Create(paths_.size());
            std::ranges::transform(std::exchange(paths_, {}), array.begin(), [&](auto& path) { return Add(path); });
            place = array.Detach();
        });
    }

private:
    BatchAddResult Add(const std::wstring& path) {
        BatchAddResult record{.path = com::NewBstr(path)};
        record.result = com::Attempt([&] {
            const File& file = vault_.Add(path);
            record.document_id = file.id;
            record.folder_id = file.folder_id;
        });
        return record;
    }

    std::vector<std::wstring> paths_;
};

class BatchCheckIn final : public VaultObject<IArxBatchCheckIn> {
public:
    using VaultObject::VaultObject;

    STDMETHODIMP SetComment(BSTR comment) noexcept override {
        return Serve("IArxBatchCheckIn::SetComment", com::View(comment), [&] { comment_ = com::View(comment); });
    }

    STDMETHODIMP AddItems(IArxVault* vault, SAFEARRAY* items) noexcept override {
        return Serve("IArxBatchCheckIn::AddItems", {}, [&] {
            com::Require(vault);
            for (const long id : IdsOf(vault_, items)) ids_.insert(id);
            prepared_ = false;
        });
    }

    STDMETHODIMP Prepare(LONG, LONG flags, LONG, VARIANT_BOOL* has_work) noexcept override {
        return Serve("IArxBatchCheckIn::Prepare", std::to_wstring(flags), [&] {
            for (const long id : ids_) vault_.DemandCheckedOut(id);
            com::Require(has_work) = com::ToVariantBool(!ids_.empty());
            prepared_ = true;
        });
    }

    STDMETHODIMP Run(LONG, IArxUnlockOpCallback* callback) noexcept override {
        return Serve("IArxBatchCheckIn::Run", std::to_wstring(ids_.size()), [&] {
            if (!std::exchange(prepared_, false)) com::Throw(E_UNEXPECTED);
            if (callback) com::Check(callback->OnProgressBegin(static_cast<long>(ids_.size())));
            long step = 0;
            HRESULT result = S_OK;
            for (const long id : std::exchange(ids_, {})) {
                if (callback) com::Check(callback->OnProgress(step++));
                // One file that cannot be checked in does not hold up the others.
                const HRESULT checked_in = com::Attempt([&] { vault_.CheckIn(id, comment_); });
                if (SUCCEEDED(result)) result = checked_in;
            }
            if (callback) com::Check(callback->OnProgressEnd());
            return result;
        });
    }

private:
    std::wstring comment_;
    std::set<long> ids_;
    bool prepared_ = false;
};

class BatchCardUpdate final : public VaultObject<IArxBatchCardUpdate> {
public:
    using VaultObject::VaultObject;

    STDMETHODIMP SetValue(LONG document_id, LONG variable_id, VARIANT value, BSTR configuration,
                          LONG) noexcept override {
        return Serve("IArxBatchCardUpdate::SetValue", std::to_wstring(variable_id), [&] {
            vault_.DemandCheckedOut(document_id);
            vault_.VariableName(variable_id);
            changes_[document_id].push_back({variable_id, std::wstring(com::View(configuration)), com::Variant(value)});
        });
    }

    STDMETHODIMP Commit(SAFEARRAY** updated, LONG) noexcept override {
        return Serve("IArxBatchCardUpdate::Commit", {}, [&] {
            SAFEARRAY*& place = com::Require(updated);
            auto array = RecordArray<ArxItemRef>::Create(changes_.size());
            ArxItemRef* item = array.begin();
            for (const auto& [id, changes] : std::exchange(changes_, {})) {
                for (const Change& change : changes) {
                    vault_.SetValue(id, change.variable_id, change.configuration, change.value);
                }
                *item++ = {id, vault_.FileOf(id).folder_id};
            }
            place = array.Detach();
        });
    }

private:
    struct Change {
        long variable_id;
        std::wstring configuration;
        com::Variant value;
    };

    std::map<long, std::vector<Change>> changes_;
};

class ReferenceBuilder final : public VaultObject<IArxReferenceBuilder> {
public:
    using VaultObject::VaultObject;

    STDMETHODIMP AddReferences(LONG document_id, SAFEARRAY* referenced) noexcept override {
        return Serve("IArxReferenceBuilder::AddReferences", {}, [&] {
            vault_.DemandCheckedOut(document_id);
            for (const long id : IdsOf(vault_, referenced)) links_.emplace_back(document_id, id);
            prepared_ = false;
        });
    }

    STDMETHODIMP Prepare(LONG, VARIANT_BOOL* ok) noexcept override {
        return Serve("IArxReferenceBuilder::Prepare", {}, [&] {
            com::Require(ok) = com::ToVariantBool(!links_.empty());
            prepared_ = true;
        });
    }

    STDMETHODIMP Commit(VARIANT_BOOL* ok) noexcept override {
        return Serve("IArxReferenceBuilder::Commit", {}, [&] {
            if (!std::exchange(prepared_, false)) com::Throw(E_UNEXPECTED);
            com::Require(ok) = VARIANT_FALSE;
            for (const auto& [from, to] : std::exchange(links_, {})) vault_.AddReference(from, to);
            *ok = VARIANT_TRUE;
        });
    }

private:
    std::vector<std::pair<long, long>> links_;
    bool prepared_ = false;
};

}  // namespace

com::Ptr<IUnknown> NewBatchAdd(Vault& vault) {
    return com::Make<BatchAdd>(vault);
}

com::Ptr<IUnknown> NewBatchCheckIn(Vault& vault) {
    return com::Make<BatchCheckIn>(vault);
}

com::Ptr<IUnknown> NewBatchCardUpdate(Vault& vault) {
    return com::Make<BatchCardUpdate>(vault);
}

com::Ptr<IUnknown> NewReferenceBuilder(Vault& vault) {
    return com::Make<ReferenceBuilder>(vault);
}

}  // namespace sandbox
