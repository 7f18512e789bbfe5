#include "cad/installation.h"

#include <vector>

#include "common/api/korvapp.h"
#include "common/settings_light.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/guid.h"

namespace {

constexpr int kNoSuiteValue = -1;

std::wstring ReadMachineText(const std::wstring& key_path, const wchar_t* name, REGSAM view = 0) {
    Registry key;
    std::wstring text;
    if (key.Open(HKEY_LOCAL_MACHINE, key_path.c_str(), KEY_READ | view)) key.QueryString(name, text);
    return text;
}

std::optional<Revision> ReadFileVersion(const std::wstring& path) {
    std::vector<BYTE> resource(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    if (resource.empty() ||
        !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(resource.size()), resource.data()) ||
        !VerQueryValueW(resource.data(), L"\\", reinterpret_cast<void**>(&fixed), &size) || size < sizeof *fixed) {
        return std::nullopt;
    }
    return Revision{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS)};
}

bool IsRegressionModeForced() {
    Registry key;
    DWORD forced = 0;
    return SettingsLight().OpenAddInKey(key) && key.QueryDWORD(L"ForceRegressionMode", forced) && forced != 0;
}

}  // namespace

Revision Revision::Parse(std::wstring_view text) {
    const size_t point = text.find(L'.');
    return {base::LeadingInt(text), point == text.npos ? 0 : base::LeadingInt(text.substr(point + 1))};
}

ServerCommand ServerCommand::Parse(std::wstring_view text) {
    const std::wstring line = base::Trim(text);
    if (line.starts_with(L'"')) {
        const size_t end = line.find(L'"', 1);
        return {line.substr(1, end - 1), end == line.npos ? L"" : line.substr(end + 1)};
    }
    for (size_t end = 0; (end = line.find(L' ', end + 1)) != line.npos;) {
        if (base::EndsWithNoCase(line.substr(0, end), L".exe")) return {line.substr(0, end), line.substr(end)};
    }
    return {line, L""};
}

bool NeedsRegressionMode(int suite, std::optional<Revision> file_version) {
    return suite < 1 && file_version.value_or(Revision{}) < kFirstBatchRevision;
}

HRESULT Installation::FindClass(CLSID& class_id) {
    if (year_ != kAnyYear) {
        const std::wstring prog_id = base::Format(L"%s.%d", kKorvappProgId, year_ - kKorvappBaseYear);
        if (SUCCEEDED(CLSIDFromProgID(prog_id.c_str(), &class_id))) return S_OK;
    }
    const HRESULT result = CLSIDFromProgID(kKorvappProgId, &class_id);
    if (SUCCEEDED(result)) year_ = kAnyYear;
    return result;
}

Installation::CommandLine Installation::BuildCommandLine(REFCLSID class_id, bool force_regression) {
    const ServerCommand command = FindCommand(class_id);
    if (command.executable.empty()) return {};

    int suite = ReadSuiteInstalled(KEY_WOW64_64KEY);
    if (suite == kNoSuiteValue) suite = ReadSuiteInstalled(KEY_WOW64_32KEY);
    const bool regression_mode =
        IsRegressionModeForced() || force_regression || NeedsRegressionMode(suite, ReadFileVersion(command.executable));

    // Without the quotation marks, Windows would take C:\Program.exe for a program in C:\Program Files.
    return {L'"' + command.executable + L'"' + command.arguments + (regression_mode ? L" /R" : L" /B"),
            regression_mode};
}

ServerCommand Installation::FindCommand(REFCLSID class_id) {
    if (year_ != kAnyYear) {
        for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
            const std::wstring folder = ReadInstallFolder(view);
            if (!folder.empty()) return {base::JoinPath(folder, kKorvappProgram), L""};
        }
    }

    const std::wstring class_key = LR"(SOFTWARE\Classes\CLSID\)" + com::GuidText(class_id);
    const std::wstring prog_id = ReadMachineText(class_key + LR"(\ProgID)", nullptr);
    if (const size_t point = prog_id.rfind(L'.'); point != prog_id.npos) {
        if (const int major = base::LeadingInt(prog_id.substr(point + 1))) year_ = major + kKorvappBaseYear;
    }
    return ServerCommand::Parse(ReadMachineText(class_key + LR"(\LocalServer32)", nullptr));
}

std::wstring Installation::ReadInstallFolder(REGSAM view) const {
    const std::wstring folder = ReadMachineText(SetupKey(), kKorvappFolderValue, view);
    return folder.empty() ? ReadMachineText(SetupKey(), L"Korvane Location", view) : folder;
}

int Installation::ReadSuiteInstalled(REGSAM view) const {
    const auto value = base::ReadRegistryValue(HKEY_LOCAL_MACHINE, SetupKey(), kKorvappSuiteValue, view);
    const auto number = value ? value->AsNumber() : std::nullopt;
    return number ? static_cast<int>(*number) : kNoSuiteValue;
}

std::wstring Installation::SetupKey() const {
    return base::Format(kKorvappSetupKey, year_);
}
