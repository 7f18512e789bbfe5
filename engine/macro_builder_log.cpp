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

bool NamesDriveOrShare(const std::wstring& folder) {
    return folder.starts_with(L"\\\\") || folder.find(L':') == 1;
}

}  // namespace

// A folder that names a drive or a share, with or without a leading backslash, is taken as it is, less what no path
// can hold. Any other lies under the vault root, however its steps and characters are written: it may come from a
// task's name. So no placeholder is left in it either: the macros would fill that in for each file, and write their
// lines where the add-in never looks.
std::wstring MacroBuilder::LogFolderOf(const std::wstring& setting) {
    if (setting.starts_with(L"\\\\")) return L"\\\\" + WithoutForbiddenCharacters(setting.substr(2));
    const std::wstring folder = base::TrimLeft(setting, L"\\");
    if (!NamesDriveOrShare(folder)) return AsFolderPath(folder);
    return folder.substr(0, 2) + WithoutForbiddenCharacters(folder.substr(2));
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

bool MacroBuilder::AppendLog(const std::wstring& text) const {
    const std::wstring path = GetLogPath();
    if (path.empty()) return false;

    std::wstring lines = text;
    base::ReplaceAll(lines, L"\n", L"\r\n");
    base::CreateFolders(base::ParentFolder(path));
    return base::AppendBytes(path, base::Narrow(lines, CP_ACP));
}

bool MacroBuilder::LogError(HRESULT code, const std::wstring& text) const {
    com::Bstr name;
    com::Bstr description;
    const bool has_texts = SUCCEEDED(vault_->GetErrorTexts(code, name.Put(), description.Put()));
    return AppendLog(base::Format(L"An error occured: %s\r\n\t%s\r\n\t%s", text,
                                  has_texts ? name.Text() : base::Format(L"0x%08lX", code), description.Text()));
}
