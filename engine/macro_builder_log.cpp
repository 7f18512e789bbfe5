// The task's error log, to which the macros append as well.
#include "common/task_vars.h"
#include "engine/macro_builder.h"
#include "engine/output_pattern.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"

namespace {

constexpr wchar_t kLogExtension[] = L".log";

constexpr wchar_t kSeparators[] = L"\\/";

bool NamesShare(const std::wstring& folder) {
    return folder.size() >= 2 && folder.find_first_not_of(kSeparators) >= 2;
}

bool NamesDriveOrShare(const std::wstring& folder) {
    return NamesShare(folder) || folder.find(L':') == 1;
}

// The drive or the share as Windows resolves the folder's spelling, and below it the steps that it makes, as it makes
// them under the vault root: the log's path must name the folders that were made.
std::wstring AsMadeFolder(const std::wstring& folder) {
    constexpr std::wstring_view kVerbatim = L"\\\\?\\";
    constexpr std::wstring_view kVerbatimShare = L"\\\\?\\UNC\\";
    // With a separator at its end, no step of it is taken for a device: Windows makes no folder of that name.
    std::wstring resolved = base::CanonicalPath(folder + L'\\');
    if (resolved.starts_with(kVerbatimShare)) {
        resolved = L"\\\\" + resolved.substr(kVerbatimShare.size());
    } else if (resolved.starts_with(kVerbatim)) {
        resolved.erase(0, kVerbatim.size());
    }
    const bool is_share = resolved.starts_with(L"\\\\");
    std::vector<std::wstring> steps = base::Split(resolved, L"\\");
    const size_t root_steps = std::min(steps.size(), size_t{is_share ? 2u : 1u});
    std::vector<std::wstring> rest(steps.begin() + root_steps, steps.end());
    const std::wstring root = (is_share ? L"\\\\" : L"") +
                              base::Join(std::vector<std::wstring>(steps.begin(), steps.begin() + root_steps), L"\\");
    return base::JoinPath(root, AsFolderPath(base::Join(rest, L"\\")));
}

}  // namespace

// A folder that names a drive or a share, with or without a leading separator, keeps it. Any other lies under the vault
// root, however its steps and characters are written: it may come from a task's name. Either way no placeholder is
// left in it: the macros would fill that in for each file, and write their lines where the add-in never looks.
std::wstring MacroBuilder::LogFolderOf(const std::wstring& setting) {
    if (NamesShare(setting)) return AsMadeFolder(setting);
    const std::wstring folder = base::TrimLeft(setting, kSeparators);
    return NamesDriveOrShare(folder) ? AsMadeFolder(folder) : AsFolderPath(folder);
}

std::wstring MacroBuilder::ReadLogPath() const {
    com::Variant setting;
    if (!GetTaskVar(instance_.Get(), vars::kErrorLogPath, setting) || instance_id_.empty()) return {};
    std::wstring folder = LogFolderOf(VariantToText(setting));
    if (!NamesDriveOrShare(folder)) folder = base::JoinPath(root_, folder);
    return base::CanonicalPath(base::JoinPath(folder, instance_id_ + kLogExtension));
}

bool MacroBuilder::LogExistsInVaultRoot() const {
    return base::PathExists(base::JoinPath(root_, instance_id_ + kLogExtension));
}

// Each line of the log ends with CR LF, whichever line end the text brings, and so does the text.
bool MacroBuilder::AppendLog(const std::wstring& text) const {
    const std::wstring path = GetLogPath();
    if (path.empty()) return false;

    std::wstring lines = text;
    base::ReplaceAll(lines, L"\r\n", L"\n");
    base::ReplaceAll(lines, L"\r", L"\n");
    if (!lines.ends_with(L'\n')) lines += L'\n';
    base::ReplaceAll(lines, L"\n", L"\r\n");
    base::CreateFolders(base::ParentFolder(path));
    return base::AppendBytes(path, base::Narrow(lines, CP_ACP));
}

bool MacroBuilder::LogError(HRESULT code, const std::wstring& text) const {
    com::Bstr name;
    com::Bstr description;
    const bool has_texts = SUCCEEDED(vault_->GetErrorTexts(code, name.Put(), description.Put()));
    return AppendLog(base::Format(L"An error occured: %s\n\t%s\n\t%s", base::TrimRight(text, L"\r\n"),
                                  has_texts ? name.Text() : base::Format(L"0x%08lX", code),
                                  base::TrimRight(description.Text(), L"\r\n")));
}
