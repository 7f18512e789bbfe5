/*
 * Finds out whether a Convert run has the extra file that its format calls for. CheckFormat looks
 * the format up in a table of checks, and an empty result, also for a format without a row, means
 * that the run can go on. The map file check does more than look: it brings a vault file's local
 * copy up to date.
 */
#include "addin/format_check.h"

#include "common/placeholders.h"
#include "common/task_vars.h"
#include "common/texts.h"
#include "common/vault_paths.h"
#include "engine/file_types.h"
#include "engine/vault_access.h"
#include "platform/base/file.h"
#include "platform/base/text.h"
#include "platform/com/get.h"

namespace {

using Obstacle = std::optional<FormatObstacle>;

constexpr wchar_t kMapFileRefused[] = L"No Permission to access map file";
constexpr wchar_t kSettingMissingText[] = L"The task has no setting '%s': give it one in the task's set-up.";

FormatObstacle MissingSetting(const wchar_t* name) {
    return {E_UNEXPECTED, base::Format(kSettingMissingText, name)};
}

FormatObstacle Refusal(const std::wstring& text, const std::wstring& path) {
    return {kArxNoPermission, text, text + L" '" + path + L"' "};
}

bool IsPart(const TaskFileRecord& source) {
    return HasExtension(source.path, kPartExtension);
}

Obstacle CheckTheme(const TaskRun& run, TaskFileList& files, const TaskFileRecord& source) {
    if (!IsPart(source) && !HasExtension(source.path, kAssemblyExtension)) return std::nullopt;

    std::wstring path;
    const wchar_t* const variable = IsPart(source) ? vars::kPart3DPDFThemePath : vars::kAsm3DPDFThemePath;
    if (LoadTaskVar(run.instance, variable, path) == S_FALSE) return MissingSetting(variable);
    if (path.empty() || files.CheckVaultPath(path)) return std::nullopt;
    return Refusal(L"No Permission to access 3dPDF Theme Path", path);
}

// Returns the vault's failure, and S_FALSE when it holds no file at the path.
HRESULT FetchLatestVersion(const TaskRun& run, const TaskFileList& files, const SpeltPath& path) {
    const FileLookup lookup = files.LookUp(path);
    // Tested ahead of FAILED, so that a file that is not there comes back as S_FALSE and not as a
    // failure of the vault.
    if (lookup.result == S_FALSE || lookup.result == kArxFileNotFound) return S_FALSE;
    if (FAILED(lookup.result)) return lookup.result;

    const auto local_copy = com::As<IArxFileEx>(lookup.file);
    return com::Attempt([&] {
        const com::Variant latest(0);
        VARIANT_BOOL is_current = VARIANT_FALSE;
        com::Get(*local_copy, &IArxFileEx::GetLocalCopyState, latest, &is_current);
        if (is_current) return;
        lookup.FolderId();
        com::Check(lookup.file->FetchLocalCopy(run.command.window, 0, latest, 0, com::Bstr(L"")));
    });
}

Obstacle CheckMapFile(const TaskRun& run, TaskFileList& files, const TaskFileRecord& source) {
    if (!IsPart(source)) return std::nullopt;

    std::wstring path;
    // A map file is optional, unlike the theme setting: a missing variable gives S_FALSE, which
    // passes this test, and an empty path then ends the check without an obstacle.
    if (const HRESULT read = LoadTaskVar(run.instance, vars::kMapFilePath, path); FAILED(read)) {
        return FormatObstacle{E_UNEXPECTED, SettingNotReadText(vars::kMapFilePath, read)};
    }
    if (path.empty()) return std::nullopt;

    // A file of the vault is one however the path spells it, and one given below the vault's folder that leads out of
    // it would not be found there.
    const bool names_vault = NamesPlaceInVault(path);
    // names_vault has to be taken before this, as the path no longer shows the placeholder
    // afterwards.
    base::ReplaceAll(path, placeholders::kVaultPath, com::Get(run.vault, &IArxVault::GetRootPath));
    const auto spelt = files.VaultSpelling(path);
    // Reads as (spelt || names_vault) ? (spelt && MayRead) : PathExists. A path in the vault must
    // be readable there, and one outside need only exist. A path given below the vault's folder
    // for which VaultSpelling finds nothing is refused, even if a file exists on the disk at that
    // place.
    if (!(spelt || names_vault ? spelt && files.MayRead(*spelt) : base::PathExists(path))) {
        return Refusal(kMapFileRefused, path);
    }

    const HRESULT fetched = spelt ? FetchLatestVersion(run, files, *spelt) : S_OK;
    // Refused as a local path that names no file is, with the path in the log.
    if (fetched == S_FALSE) return Refusal(kMapFileRefused, path);
    if (FAILED(fetched)) return FormatObstacle{fetched, L"Can't get map file "};
    return std::nullopt;
}

constexpr struct {
    const TextId& format;
    Obstacle (&check)(const TaskRun&, TaskFileList&, const TaskFileRecord&);
} kChecks[] = {
    {texts::k3dPdfFormat, CheckTheme},
    {texts::kDxfFormat, CheckMapFile},
    {texts::kDwgFormat, CheckMapFile},
};

}  // namespace

Obstacle CheckFormat(const TaskRun& run, TaskFileList& files, const TaskFileRecord& source) {
    std::wstring format;
    if (LoadTaskVar(run.instance, vars::kFileFormat, format) == S_FALSE) return MissingSetting(vars::kFileFormat);

    Obstacle obstacle;
    for (const auto& row : kChecks) {
        if (!base::EqualsNoCase(format, Translate(row.format))) continue;
        // An exception from a check becomes an obstacle with its code and two empty texts. The
        // format itself is read outside this guard, so a failure there reaches the caller as an
        // exception.
        const HRESULT result = com::Attempt([&] { obstacle = row.check(run, files, source); });
        if (FAILED(result)) return FormatObstacle{result};
    }
    return obstacle;
}
