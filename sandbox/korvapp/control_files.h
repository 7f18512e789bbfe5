// The files through which the application and its control talk, and their JSON.
#pragma once

#include "sandbox/json.h"
#include "sandbox/korvapp/control.h"

namespace sandbox {

inline constexpr wchar_t kControlVariable[] = L"KORVAPP_CONTROL";

inline constexpr wchar_t kBehaviourFile[] = L"behaviour.json";
inline constexpr wchar_t kMacroFile[] = L"%d.kvb";

// The journal's files hold one entry a line.
inline constexpr wchar_t kStartsFile[] = L"starts.jsonl";
inline constexpr wchar_t kCallsFile[] = L"calls.jsonl";
inline constexpr wchar_t kMacroEndsFile[] = L"macro-ends.jsonl";
inline constexpr wchar_t kSavesFile[] = L"saves.jsonl";
inline constexpr wchar_t kPrintsFile[] = L"prints.jsonl";
inline constexpr wchar_t kWorkFile[] = L"work.jsonl";

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SheetContent, name, size_code, width, height)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DocumentContent, configurations, sheets, flat_patterns, components,
                                                virtual_components, named_views, future_version, damaged)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ApplicationFault, at, call, mishap, result, error, warning, title)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ApplicationBehaviour, save_ms, new_documents, major_revision, minor_revision,
                                   labels_follow_names, faults)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(StartEntry, command_line, process_id, creation_time, preferences)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(MacroEndEntry, failure, preferences, open_documents, statements)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SaveEntry, source, path, label, preferences, flags, sheets, flat_patterns, entities,
                                   theme, standard_views, named_views)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WorkEntry, start_seconds, call_seconds, exit_seconds, sink_seconds,
                                                let_go_inside_events, calls_received, calls_made, operations_received)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PrintEntry, path, label, printer, copies, sheets, paper, orientation, fit_to_paper,
                                   percent, margins, header, footer)

// With its id this tells a process from a later one that got the same id. 0 when it cannot be read.
ULONGLONG CreationTime(HANDLE process);

}  // namespace sandbox
