#include "common/vault_paths.h"

#include "common/placeholders.h"
#include "common/texts.h"
#include "platform/base/file_identity.h"
#include "platform/base/path.h"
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
    if (root.empty()) return;
    const auto spelt_root = base::LeadingSpellingOf(text, root);
    if (!spelt_root) return;
    // The separator stays after the placeholder also where the root ends with one, as that of a drive does: the macros
    // are given the root without it, and Windows reads a doubled one as one.
    const std::wstring rest = text.substr(*spelt_root);
    // A path whose steps lead out of the vault is not the vault's, whatever its start.
    if (base::IsInFolder(root + rest, root)) control.SetText(placeholders::kVaultPath + rest);
}

bool NamesPlaceInVault(std::wstring_view text) {
    constexpr std::wstring_view placeholder = placeholders::kVaultPath;
    for (size_t at = text.find(placeholder); at != text.npos; at = text.find(placeholder, at + 1)) {
        const size_t next = at + placeholder.size();
        if (next < text.size() && base::IsSeparator(text[next])) return true;
    }
    return false;
}

std::wstring BuildVaultPathExample(const TokenEdit& control, IArxVault* vault) {
    const std::wstring root = RootOrEmpty(&com::Require(vault));
    std::wstring text = control.GetText();
    if (!root.empty()) base::ReplaceAll(text, placeholders::kVaultPath, root);
    return Translate(texts::kExample) + L": " + text;
}
