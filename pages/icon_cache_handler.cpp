// How the icon cache asks a file type's icon handler.
#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>

#include "pages/icon_cache.h"
#include "platform/base/file.h"
#include "platform/base/text.h"

namespace {

constexpr UINT kExtractedSizes = MAKELONG(32, 16);

// A COM server's library, loaded without COM. It must outlive the objects that it creates.
class ComDll {
public:
    // Null when the library does not load or does not serve the class.
    com::Ptr<IClassFactory> LoadFactory(const std::wstring& path, REFCLSID class_id) {
        if (path.empty()) return nullptr;
        // Finds what the library needs in its own folder, and leaves the host's current directory alone.
        const DWORD search = PathIsRelativeW(path.c_str()) ? 0 : LOAD_WITH_ALTERED_SEARCH_PATH;
        library_.Reset(LoadLibraryExW(path.c_str(), nullptr, search));
        if (!library_) return nullptr;

        com::Ptr<IClassFactory> factory;
        if (const auto get = base::FindExport<decltype(DllGetClassObject)>(library_.Get(), "DllGetClassObject")) {
            get(class_id, IID_IClassFactory, factory.PutVoid());
        }
        return factory;
    }

private:
    base::Library library_;
};

// An icon handler, through its wide interface or else its narrow one. Failures are thrown.
class IconHandler {
public:
    struct Location {
        std::wstring file;
        int index = 0;
        UINT flags = 0;
    };

    IconHandler(REFCLSID class_id, const std::wstring& server_path) {
        const auto through_com = [&](REFIID iid, void** handler) {
            return CoCreateInstance(class_id, nullptr, CLSCTX_INPROC_SERVER, iid, handler);
        };
        if (CreateWith(through_com)) return;
        const auto factory = library_.LoadFactory(server_path, class_id);
        CreateWith([&](REFIID iid, void** handler) { return factory->CreateInstance(nullptr, iid, handler); });
    }

    Location Locate(const std::wstring& path) const {
        const auto file = wide_ ? com::As<IPersistFile>(wide_) : com::As<IPersistFile>(narrow_);
        com::Check(file->Load(path.c_str(), STGM_READ));

        Location location;
        const auto ask = [&]<class Character>(const auto& handler, Character) {
            Character name[MAX_PATH + 1] = {};
            com::Check(handler->GetIconLocation(GIL_FORSHELL, name, MAX_PATH, &location.index, &location.flags));
            return std::basic_string<Character>(name);
        };
        location.file = wide_ ? ask(wide_, wchar_t()) : base::Widen(ask(narrow_, char()), CP_ACP);
        return location;
    }

    void Extract(const Location& location, ui::Icon& large_icon, ui::Icon& small_icon) const {
        const auto ask = [&](const auto& handler, const auto& name) {
            return handler->Extract(name.c_str(), location.index, large_icon.Put(), small_icon.Put(), kExtractedSizes);
        };
        com::Check(wide_ ? ask(wide_, location.file) : ask(narrow_, base::Narrow(location.file, CP_ACP)));
    }

private:
    bool CreateWith(const auto& create) {
        return SUCCEEDED(create(IID_IExtractIconW, wide_.PutVoid())) ||
               SUCCEEDED(create(IID_IExtractIconA, narrow_.PutVoid()));
    }

    ComDll library_;
    com::Ptr<IExtractIconW> wide_;
    com::Ptr<IExtractIconA> narrow_;
};

}  // namespace

IconCache::IconPair IconCache::IconFromHandler(const std::wstring& class_id, const std::wstring& path, UINT& flags) {
    IconPair icons;
    const HRESULT result = com::Attempt([&] {
        // Unlike CLSIDFromString, this takes nothing but the form in braces.
        CLSID handler_class{};
        com::Check(IIDFromString(class_id.c_str(), &handler_class));
        const IconHandler handler(handler_class, ReadClassesValue(L"CLSID\\" + class_id + L"\\InProcServer32"));

        const IconHandler::Location location = handler.Locate(path);
        flags = location.flags;
        if (location.file.empty() || !base::PathExists(path)) return;
        if (flags & GIL_NOTFILENAME) {
            handler.Extract(location, icons.large_icon, icons.small_icon);
        } else {
            icons = ExtractFromFile(location.file, location.index);
        }
    });
    return SUCCEEDED(result) ? std::move(icons) : IconPair();
}
