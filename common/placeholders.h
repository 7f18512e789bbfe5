// The placeholders of macros and output paths.
#pragma once

namespace placeholders {

inline constexpr wchar_t kFilePath[] = L"<Filepath>";
inline constexpr wchar_t kFileName[] = L"<Filename>";
inline constexpr wchar_t kExtension[] = L"<Extension>";
inline constexpr wchar_t kConfiguration[] = L"<Configuration>";
inline constexpr wchar_t kPath[] = L"<Path>";
inline constexpr wchar_t kVaultPath[] = L"<VaultPath>";
inline constexpr wchar_t kTaskInstanceGuid[] = L"<TaskInstanceGuid>";
inline constexpr wchar_t kSelectedConfiguration[] = L"<SelCfgOrSheet>";
inline constexpr wchar_t kRevision[] = L"<Revision>";
inline constexpr wchar_t kVersion[] = L"<Version>";
inline constexpr wchar_t kWorkflowState[] = L"<WorkflowState>";
inline constexpr wchar_t kToday[] = L"<Today>";
inline constexpr wchar_t kSupported2017[] = L"<Supported_2017KV>";
inline constexpr wchar_t kSupported2018[] = L"<Supported_2018KV>";
inline constexpr wchar_t kVarReplacerScript[] = L"<VarReplacerScript>";
// Of a macro tried again: each sheet or configuration of the file that went out before, each followed by a line feed.
inline constexpr wchar_t kPrintedSoFar[] = L"<PrintedSoFar>";

}  // namespace placeholders
