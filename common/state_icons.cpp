#include "common/state_icons.h"

#include <atomic>

#include "common/settings_light.h"

namespace {

std::wstring GetStateIconDllPath() {
    return ClientLibraryPath(kStateIconLibrary);
}

// An export of the library. Once it is found the library stays loaded; until then every call looks again.
template <class Function>
class Export {
public:
    constexpr explicit Export(const char* name) : name_(name) {}

    auto operator()(auto... arguments) {
        if (!function_) Bind();
        return function_ ? function_.load()(arguments...) : nullptr;
    }

private:
    void Bind() {
        base::Library library(LoadLibraryW(GetStateIconDllPath().c_str()));
        if (!library) return;
        if (Function* const function = base::FindExport<Function>(library.Get(), name_)) {
            function_ = function;
            static_cast<void>(library.Detach());
        }
    }

    const char* name_;
    std::atomic<Function*> function_ = nullptr;
};

constinit Export<decltype(LoadStateImageForDpi)> load_named_image("LoadStateImageForDpi");
constinit Export<decltype(LoadStateIconForDpi)> load_named_icon("LoadStateIconForDpi");
constinit Export<decltype(LoadStateIconImpl)> load_resource("LoadStateIconImpl");
constinit Export<decltype(LoadStatePngImpl)> load_png_image("LoadStatePngImpl");
constinit Export<decltype(LoadStatePngIconImpl)> load_png_icon("LoadStatePngIconImpl");

}  // namespace

ui::Bitmap GetStateImage(const wchar_t* name, int size_class) {
    return ui::Bitmap(load_named_image(name, size_class));
}

ui::Icon GetStateIcon(const wchar_t* name, int size_class) {
    return ui::Icon(load_named_icon(name, size_class));
}

HANDLE GetStateIconById(int id, int as_icon, int size, int first_option, int second_option) {
    if (!IsPngStateId(id)) return load_resource(id, as_icon, size, first_option, second_option);
    if (as_icon == TRUE) return load_png_icon(id, size, 0, 0);
    return load_png_image(id, size, 0, 0);
}

ui::Icon GetStateIconById(int id) {
    return ui::Icon(static_cast<HICON>(GetStateIconById(id, TRUE, kDefaultStateIconSize, 0, 0)));
}
