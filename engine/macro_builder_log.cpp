// The task's error log, to which the macros append as well.
#include "common/task_vars.h"
#include "engine/macro_builder.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"

namespace {

constexpr wchar_t kLogExtension[] = L".log";

// A folder lies under the vault root, with or without a leading backslash, unless it names a drive or a share.
std::wstring LogFolder(const std::wstring& root, const std::wstring& setting) {
    if (setting.starts_with(L"\\\\")) return setting;
    const std::wstring folder = base::TrimLeft(setting, L"\\");
    return folder.find(L':') == 1 ? folder : base::JoinPath(root, folder);
}

}  // namespace

std::wstring MacroBuilder::GetLogPath() const {
    com::Variant setting;
    if (!GetTaskVar(instance_.Get(), vars::kErrorLogPath, setting) || instance_id_.empty()) return {};
    return base::CanonicalPath(base::JoinPath(LogFolder(root_, VariantToText(setting)), instance_id_ + kLogExtension));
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
