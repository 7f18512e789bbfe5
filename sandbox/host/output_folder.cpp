/*
 * Prepares the output folder for a run and writes the results into it. The signature in
 * report.json decides whether existing files may be deleted, so the constructor looks for it
 * before it removes anything, and WriteReport puts it into every report.
 */
#include "sandbox/host/output_folder.h"

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "sandbox/host/scenario.h"

namespace sandbox {
namespace {

constexpr wchar_t kVault[] = L"vault";
constexpr wchar_t kMacros[] = L"macros";
constexpr wchar_t kReport[] = L"report.json";

// The report's signature tells a run's files from anyone else's.
constexpr char kSignatureKey[] = "writtenBy";
constexpr char kSignature[] = "KVTaskAddIn sandbox";

}  // namespace

OutputFolder::OutputFolder(std::wstring folder) : folder_(std::move(folder)) {
    const bool is_ours = HoldsEarlierRun();
    // All three names are checked before the first removal, so a refusal leaves the folder as it
    // was.
    for (const wchar_t* name : {kVault, kMacros, kReport}) {
        if (!is_ours && base::PathExists(PathOf(name))) {
            throw BadInput("the output folder holds a \"" + base::Narrow(name, CP_UTF8) + "\" that no run put there");
        }
    }
    // Stops at the first step that fails. The macros folder is made anew, while the vault's is
    // only removed here.
    if (!base::CreateFolders(folder_) || !base::RemoveFolder(PathOf(kVault)) || !base::RemoveFolder(PathOf(kMacros)) ||
        !base::CreateFolders(PathOf(kMacros))) {
        throw BadInput("the output folder cannot be written");
    }
    // Signed at once, so that even a run that is killed can be cleared away.
    WriteReport({{"stopped", "The host did not finish."}});
}

std::wstring OutputFolder::VaultRoot() const {
    return PathOf(kVault);
}

void OutputFolder::WriteMacros(const std::vector<std::string>& macros) const {
    int number = 0;
    for (const std::string& macro : macros) {
        // Numbered from 1 in the order given: 1.kvb, 2.kvb and so on.
        com::CheckWin32(base::WriteBytes(base::Format(L"%s\\%d.kvb", PathOf(kMacros), ++number), macro));
    }
}

// Takes a copy, so that the signature can be added. Without it the next run would refuse this
// folder.
void OutputFolder::WriteReport(nlohmann::json report) const {
    report[kSignatureKey] = kSignature;
    com::CheckWin32(base::WriteBytes(PathOf(kReport), report.dump(2) + "\n"));
}

std::wstring OutputFolder::PathOf(const wchar_t* name) const {
    return base::JoinPath(folder_, name);
}

bool OutputFolder::HoldsEarlierRun() const {
    // A missing file reads as empty text. With exceptions turned off, text that is not JSON gives
    // a discarded value, which contains no key, so both count as not ours.
    const auto report = nlohmann::json::parse(base::ReadBytes(PathOf(kReport)).value_or(""), nullptr, false);
    return report.contains(kSignatureKey) && report[kSignatureKey] == kSignature;
}

}  // namespace sandbox
