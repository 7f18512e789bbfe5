#include "cad/macro_file.h"

#include "common/settings_light.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/error.h"

MacroFile::MacroFile(std::wstring_view text) {
    const std::string bytes = base::Narrow(text, CP_ACP);
    wchar_t path[MAX_PATH];
    com::CheckWin32(GetTempFileNameW(base::TempFolder().c_str(), L"TFR", 0, path) != 0);
    path_ = path;
    if (!base::WriteBytes(path_, bytes)) {
        const HRESULT failure = com::LastError();
        base::RemoveFile(path_);
        com::Throw(failure);
    }
}

MacroFile::~MacroFile() {
    base::RemoveFile(path_);
}

void MacroFile::GiveMacroExtension() {
    std::wstring macro_path = base::JoinPath(base::ParentFolder(path_), base::Stem(path_) + L".kvb");
    com::CheckWin32(base::RemoveFile(macro_path) && MoveFileW(path_.c_str(), macro_path.c_str()));
    path_ = std::move(macro_path);
}

void MacroFile::CopyForInspection() const {
    Registry key;
    std::wstring copy_path;
    if (SettingsLight().OpenAddInKey(key) && key.QueryString(L"ScriptCopyPath", copy_path)) {
        CopyFileW(path_.c_str(), copy_path.c_str(), FALSE);
    }
}
