#include "platform/com/dispatch.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/base/file.h"

namespace com {
namespace {

Ptr<ITypeLib> LoadLibraryOfTypes(const TypeLibrary& library) {
    Ptr<ITypeLib> types;
    if (FAILED(LoadRegTypeLib(library.id, library.major, library.minor, LOCALE_NEUTRAL, types.Put()))) {
        Check(LoadTypeLibEx(base::ModulePath(base::ThisModule()).c_str(), REGKIND_NONE, types.Put()));
    }
    return types;
}

}  // namespace

ITypeInfo& LoadTypeInfo(const TypeLibrary& library, REFGUID type) {
    // The references are never given back: when static objects are destroyed, OLE may be gone already.
    using Entry = std::pair<GUID, ITypeInfo*>;
    static std::vector<Entry> loaded;
    static std::mutex mutex;

    const std::scoped_lock lock(mutex);
    if (const auto entry = std::ranges::find(loaded, type, &Entry::first); entry != loaded.end()) return *entry->second;

    Ptr<ITypeInfo> info;
    Check(LoadLibraryOfTypes(library)->GetTypeInfoOfGuid(type, info.Put()));
    return *loaded.emplace_back(type, info.Detach()).second;
}

}  // namespace com
