#include "common/vault_paths.h"

#include "common/placeholders.h"
#include "common/texts.h"
#include "platform/base/text.h"
#include "platform/com/get.h"

namespace {

std::wstring RootOrEmpty(IArxVault* vault) {
    std::wstring root;
    com::Attempt([&] { root = com::Get(com::Require(vault), &IArxVault::GetRootPath); });
    return root;
}

}  // namespace

void NormalizeVaultPath(TokenEdit& control, IArxVault* vault) {
    const std::wstring text = control.GetText();
    const std::wstring root = RootOrEmpty(vault);
    if (!root.empty() && base::StartsWithNoCase(text, root)) {
        control.SetText(placeholders::kVaultPath + text.substr(root.size()));
    }
}

std::wstring BuildVaultPathExample(const TokenEdit& control, IArxVault* vault) {
    const std::wstring root = RootOrEmpty(&com::Require(vault));
    std::wstring text = control.GetText();
    if (!root.empty()) base::ReplaceAll(text, placeholders::kVaultPath, root);
    return Translate(texts::kExample) + L": " + text;
}
