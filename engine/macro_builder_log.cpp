// The task's error log, to which the macros append as well.
#include <algorithm>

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

// A drive or a share, and the folders below it as a folder below the vault root names them: the log's path must name
// the folders that Windows made. A step after the folder keeps its own last step a folder's, never a device.
std::wstring AsMadeFolder(const std::wstring& folder) {
    constexpr std::wstring_view kVerbatimShare = L"\\\\?\\UNC\\";
    constexpr std::wstring_view kVerbatim = L"\\\\?\\";
    std::wstring path = base::ParentFolder(base::CanonicalPath(base::JoinPath(folder, L"_")));
    if (base::StartsWithNoCase(path, kVerbatimShare)) {
        path = L"\\\\" + path.substr(kVerbatimShare.size());
    } else if (path.starts_with(kVerbatim)) {
        path.erase(0, kVerbatim.size());
    }
    const bool is_share = path.starts_with(L"\\\\");
    std::vector<std::wstring> steps = base::Split(path, L"\\");
    const size_t root_steps = std::min(steps.size(), size_t{is_share ? 2u : 1u});
    const std::wstring root = (is_share ? L"\\\\" : L"") +
                              base::Join(std::vector<std::wstring>(steps.begin(), steps.begin() + root_steps), L"\\");
    steps.erase(steps.begin(), steps.begin() + root_steps);
    const std::wstring below = AsFolderPath(base::Join(steps, L"\\"));
    return below.empty() ? root : root + L"\\" + below;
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
