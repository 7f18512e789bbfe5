#include "platform/ui/module_state.h"

#include "platform/base/file.h"
#include "platform/base/handle.h"

namespace ui {
namespace {

HANDLE CreateContext() noexcept {
    ACTCTXW source{.cbSize = sizeof source,
                   .dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID,
                   .lpResourceName = ISOLATIONAWARE_MANIFEST_RESOURCE_ID,
                   .hModule = base::ThisModule()};
    return CreateActCtxW(&source);
}

}  // namespace

ModuleState::ModuleState() noexcept {
    static const base::Unique<HANDLE, ReleaseActCtx> context(CreateContext());
    active_ = context && ActivateActCtx(context.Get(), &cookie_);
}

ModuleState::~ModuleState() {
    if (active_) DeactivateActCtx(0, cookie_);
}

}  // namespace ui
