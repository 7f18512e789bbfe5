// The start of a run, its source files, and what it records of its outputs.
#include "engine/task_file_list.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "common/api/record_array.h"
#include "engine/output_choices.h"
#include "engine/output_pattern.h"
#include "engine/vault_access.h"
#include "platform/base/file_identity.h"
#include "platform/base/path.h"

namespace {

constexpr wchar_t kRepeatedPrintText[] = L"Document '%s' and %s '%s' went out %d times.";
constexpr wchar_t kSheetKind[] = L"sheet";
constexpr wchar_t kConfigurationKind[] = L"configuration";

void AppendSource(SourceRecords& sources, TaskFileRecord record) {
    record.native = TaskFileList::IsNativeCadFile(record);
    sources.push_back(std::make_shared<TaskFileRecord>(std::move(record)));
}

// The other choice is the latest version of each reference.
bool WantsReferencesAsBuilt(IArxTaskInstance& instance) {
    if (const auto source_refs = GetTaskInt(&instance, vars::kSourceRefs)) return *source_refs & kReferencesAsBuilt;
    return GetTaskInt(&instance, vars::kReferenceVersionType) == 0;
}

void FetchLocalCopies(IArxVault& vault, const SourceRecords& sources, bool as_built) {
    const auto listing = OpenUtility<IArxReferenceListing>(vault, ArxUtil_ReferenceListing);
    for (const auto& source : sources) {
        const com::Variant version(std::max(source->version, 0L));
        com::Check(listing->AddFile(&vault, source->document_id, source->folder_id, version));
    }
    com::Check(listing->Prepare(kArxNoWindow, as_built));
    com::Check(listing->Run(kArxNoWindow, 0));
}

// The vault gives all copies or none. When it refuses, each source is asked for alone, so that one that may not be
// read fails by itself, with its name, and the others are still done.
void GetLocalCopies(IArxVault& vault, IArxTaskInstance& instance, const SourceRecords& sources) {
    const bool as_built = WantsReferencesAsBuilt(instance);
    if (SUCCEEDED(com::Attempt([&] { FetchLocalCopies(vault, sources, as_built); }))) return;
    for (const auto& source : sources) {
        source->not_fetched = com::Attempt([&] { FetchLocalCopies(vault, {source}, as_built); });
    }
}

// The file as the vault knows it, by its id, however the selection spells its path. One without an id by the file that
// its path opens (short names, letter case or a second mapping of a folder), or where nothing of it can be opened, by
// its spelling. Opening every file would cost a look through its folder for each file of a large selection.
std::wstring PlaceOf(const TaskFileRecord& source) {
    if (source.document_id != 0) return L'#' + std::to_wstring(source.document_id);
    const auto identity = base::IdentityOf(source.path);
    if (!identity) return base::ToUpper(base::CanonicalPath(source.path));
    return std::to_wstring(identity->volume) + L':' + std::to_wstring(identity->index) + L'\\' + identity->rest;
}

// "@" is the file as a whole, as the vault names it.
std::wstring ChosenPart(const TaskFileRecord& source) {
    return source.configuration == kArxAllConfigurations ? std::wstring() : source.configuration;
}

// A file that the selection names twice, or also through its folder, is one source. One that it names with two
// configurations is two. A file chosen with a sheet or configuration is that one, also where a folder reaches it whole:
// the user asked for that one, and the whole file would put it out twice and more than was asked for. Only a drawing
// also chosen whole stays whole, as that holds each of its sheets once.
void DropRepeatedSources(SourceRecords& sources, const std::set<const TaskFileRecord*>& in_folders) {
    std::map<const TaskFileRecord*, std::wstring> places;
    std::set<std::wstring> chosen_in_part;
    std::set<std::wstring> chosen_whole;
    for (const auto& source : sources) {
        const std::wstring& place = places[source.get()] = PlaceOf(*source);
        if (in_folders.contains(source.get())) continue;
        (ChosenPart(*source).empty() ? chosen_whole : chosen_in_part).insert(place);
    }
    std::set<std::pair<std::wstring, std::wstring>> seen;
    std::erase_if(sources, [&](const std::shared_ptr<TaskFileRecord>& source) {
        const std::wstring part = ChosenPart(*source);
        const std::wstring& place = places.at(source.get());
        if (part.empty() && in_folders.contains(source.get()) && chosen_in_part.contains(place)) return true;
        if (!part.empty() && IsDrawingFile(source->path) && chosen_whole.contains(place)) return true;
        return !seen.emplace(place, base::ToUpper(part)).second;
    });
}

// By the vault's own spelling of its path, however the selection spells it. Null for one that the vault does not hold.
com::Ptr<IArxFolder> LookUpFolder(IArxVault& vault, const VaultRoot& root, const std::wstring& path) {
    com::Ptr<IArxFolder> folder;
    const auto spelling = root.SpellingOf(path);
    if (spelling && com::Check(vault.FindFolderByPath(com::Bstr(spelling->Text()), folder.Put())) != S_OK) {
        folder = nullptr;
    }
    return folder;
}

// A file that the command names in another spelling of its path, such as its short names, is named as the vault names
// it: the application reads its type by the extension, and the outputs are named after it. One that the vault spells so
// already, its root in short names or not, stays as it is given.
std::wstring AsTheVaultSpells(const VaultRoot& root, const std::wstring& path) {
    // As the vault gives them, a large selection's paths are told by their text: a spelling opens each folder, and
    // under Wine an open looks through the whole folder.
    if (root.IsPlainlySpelt(path)) return path;
    const auto spelling = root.SpellingOf(path);
    const bool is_vaults =
        !spelling || base::EqualsNoCase(root.InLongNames(VaultRoot::AsTheVaultGave(path)), spelling->Text());
    return is_vaults ? path : spelling->Text();
}

void AddPrints(std::vector<TaskFileList::PrintCount>& prints, const TaskFileList::PrintCount& print) {
    // A print whose label could not be had is none that the others can be told from.
    const auto same = print.label.empty() ? prints.end() : std::ranges::find_if(prints, [&](const auto& known) {
        return base::EqualsNoCase(known.label, print.label);
    });
    if (same == prints.end()) {
        prints.push_back(print);
    } else {
        same->count += print.count;
    }
}

}  // namespace

HRESULT TaskFileList::Init(IArxVaultEx* vault, TaskType task_type, bool replace_outputs) {
    return com::Attempt([&] {
        *this = TaskFileList();
        vault_ = vault;
        task_type_ = task_type;
        replace_outputs_ = replace_outputs;
        root_ = VaultRoot(com::Get(*vault_, &IArxVault::GetRootPath));
        intake_ = OutputIntake(vault_, root_);
        steps_.Begin(com::Get(*vault_, &IArxVault::GetVaultName), root_.Path());
    });
}

HRESULT TaskFileList::GetTaskType(IArxTaskInstance& instance, TaskType& type) {
    return com::Attempt([&] { return LoadTaskType(instance, type); });
}

void TaskFileList::BuildFileList(IArxVault& vault, IArxTaskInstance& instance, SAFEARRAY* items, SourceRecords& sources,
                                 bool get_files) {
    // A launch comes without Init, so the list's type may be that of another task.
    TaskType task_type = get_files ? task_type_ : TaskType::Unknown;
    if (task_type == TaskType::Unknown) LoadTaskType(instance, task_type);

    std::optional<VaultRoot> launch_root;
    const auto root = [&]() -> const VaultRoot& {
        // A launch comes without Init, so the list's root may be that of another vault.
        if (!get_files && !launch_root) launch_root.emplace(com::Get(vault, &IArxVault::GetRootPath));
        return get_files ? root_ : *launch_root;
    };
    std::set<const TaskFileRecord*> in_folders;
    for (const CommandDataItem& item : RecordArray<CommandDataItem>::Borrow(items)) {
        const std::wstring given(com::View(item.path));
        const std::wstring path = item.kind == ArxItem_File ? AsTheVaultSpells(root(), given) : given;
        if (item.kind == ArxItem_File && !base::Extension(path).empty()) {
            AppendSource(sources, {.path = path,
                                   .document_id = item.document_id,
                                   .folder_id = item.folder_id,
                                   .version = item.version,
                                   .configuration = std::wstring(com::View(item.configuration))});
        } else if (item.kind == ArxItem_Folder) {
            const com::Ptr<IArxFolder> folder = LookUpFolder(vault, root(), path);
            const size_t first = sources.size();
            if (folder) {
                AddFolderFiles(*folder, task_type, sources);
            } else if (get_files) {
                missing_folders_.push_back(path);
            }
            for (size_t i = first; i < sources.size(); ++i) in_folders.insert(sources[i].get());
        }
    }
    DropRepeatedSources(sources, in_folders);
    if (!get_files) return;

    for (const auto& source : sources) intake_.AddSourcePath(VaultRoot::AsTheVaultGave(source->path));
    if (task_type_ == TaskType::Convert) {
        std::vector<std::wstring> patterns;
        for (const wchar_t* pattern : {vars::kOutputPath, vars::kOutputPath2}) {
            patterns.push_back(GetTaskText(&instance, pattern).value_or(L""));
        }
        const std::vector<std::wstring> filled =
            UsedVariableNames(GetTaskText(&instance, vars::kUsedVariables).value_or(L""), patterns);
        for (const std::wstring& pattern : patterns) intake_.AddOutputShape(OutputPathShape(pattern, filled));
    }
    GetLocalCopies(vault, instance, sources);
    ResolveSourceVersions(sources);
}

void TaskFileList::AddFolderFiles(IArxFolder& folder, TaskType task_type, SourceRecords& sources) {
    const long folder_id = com::Get(folder, &IArxFolder::GetId);
    for (const auto position = com::Get(folder, &IArxFolder::GetFirstFilePosition); HasMore(*position);) {
        const auto file = com::Get(folder, &IArxFolder::GetNextFile, position.Get());
        const std::wstring path = com::Get(*file, &IArxFile::GetLocalPath, folder_id);
        if (task_type == TaskType::Convert && !IsKnownFileType(path, task_type)) continue;
        AppendSource(sources, {.path = path,
                               .document_id = com::Get(*file, &IArxFile::GetId),
                               .folder_id = folder_id,
                               .version = com::Get(*file, &IArxFile::GetCurrentVersion)});
    }
    for (const auto position = com::Get(folder, &IArxFolder::GetFirstSubFolderPosition); HasMore(*position);) {
        AddFolderFiles(*com::Get(folder, &IArxFolder::GetNextSubFolder, position.Get()), task_type, sources);
    }
}

void TaskFileList::ResolveSourceVersions(const SourceRecords& sources) const {
    std::vector<TaskFileRecord> copies;
    for (const auto& source : sources) copies.push_back(*source);
    com::Check(ResolveVersions(copies));
    for (size_t i = 0; i < sources.size(); ++i) sources[i]->resolved_version = copies[i].resolved_version;
}

HRESULT TaskFileList::ResolveVersions(std::vector<TaskFileRecord>& records) const {
    return com::Attempt([&] {
        const auto listing = OpenUtility<IArxFileListing>(*vault_, ArxUtil_FileListing);
        for (const TaskFileRecord& record : records) com::Check(listing->AddFile(com::Variant(record.path), 0.0, 0, 0));
        RecordArray<ListingColumnRecord> columns;
        RecordArray<FileListingRecord> files;
        com::Check(listing->CreateList(com::Bstr(L""), columns.Receive()));
        com::Check(listing->GetResults(files.Receive()));

        std::map<long, long> versions;
        for (const FileListingRecord& file : files) versions.try_emplace(file.document_id, file.version);
        for (TaskFileRecord& record : records) {
            const auto listed = versions.find(record.document_id);
            if (listed != versions.end()) record.resolved_version = listed->second;
        }
    });
}

void TaskFileList::PrepareOutputPath(const std::wstring& path, const std::wstring& label,
                                     const std::wstring& document) {
    intake_.PrepareOutputPath(table_, Replace(), path, label, document);
}

void TaskFileList::EndOfSaves() {
    intake_.EndOfSaves(Replace());
}

void TaskFileList::PreparePredictedOutput(const std::wstring& beside, const std::wstring& name,
                                          const std::wstring& label, const std::wstring& document) {
    intake_.PreparePredictedOutput(table_, Replace(), beside, name, label, document);
}

void TaskFileList::AddRelatedEntry(const std::wstring& printed_path, const std::wstring& label,
                                   const std::wstring& printer) {
    table_.AddRecord({.label = label,
                      .extra = printed_path,
                      .printer = printer,
                      .related_entry = true,
                      .source = intake_.CurrentSource()});
}

std::vector<TaskFileList::PrintCount> TaskFileList::PrintsOf(const TaskFileRecord& source,
                                                             const std::vector<TaskFileRecord>& records) {
    std::vector<PrintCount> prints;
    for (const TaskFileRecord& record : records) {
        if (record.related_entry && record.source.lock().get() == &source) AddPrints(prints, {record.label, 1});
    }
    return prints;
}

TaskFileList::PrintsBySource TaskFileList::PrintsOfSources(const std::vector<TaskFileRecord>& records) {
    PrintsBySource prints;
    for (const TaskFileRecord& record : records) {
        const auto source = record.source.lock();
        if (record.related_entry && source) AddPrints(prints[source.get()], {record.label, 1});
    }
    return prints;
}

std::vector<std::wstring> TaskFileList::RepeatedPrints(const SourceRecords& sources) const {
    // A file can be two sources, as when it is chosen whole and with the configuration that is its active one: what
    // went out more than once is counted over all of them.
    const PrintsBySource by_source = PrintsOfSources(Records());
    std::map<std::wstring, std::vector<PrintCount>> by_file;
    std::vector<std::pair<std::wstring, std::wstring>> files;  // Each file once, as the first of its sources names it.
    for (const auto& source : sources) {
        const std::wstring file = base::ToUpper(base::CanonicalPath(source->path));
        const auto [counted, is_new] = by_file.try_emplace(file);
        if (is_new) files.emplace_back(file, source->path);
        const auto printed = by_source.find(source.get());
        if (printed == by_source.end()) continue;
        for (const PrintCount& print : printed->second) AddPrints(counted->second, print);
    }
    std::vector<std::wstring> lines;
    for (const auto& [file, path] : files) {
        for (const auto& [label, count] : by_file.at(file)) {
            if (count < 2) continue;
            lines.push_back(base::Format(kRepeatedPrintText, path,
                                         IsDrawingFile(path) ? kSheetKind : kConfigurationKind, label, count));
        }
    }
    return lines;
}

int TaskFileList::CountExistingOutputs(bool include_log, bool include_outside_root) const {
    return table_.CountExistingOutputs(include_log, include_outside_root);
}

bool TaskFileList::LogFileExists() const {
    return table_.LogFileExists();
}

HRESULT TaskFileList::CollectOutputIds(std::vector<TaskResultRecord>& results, bool include_log) const {
    return table_.CollectOutputIds(vault_.Get(), results, include_log);
}
