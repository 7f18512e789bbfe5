/*
 * Fills the cards of converted files from the task's card settings, and links the outputs to their
 * sources. The settings become a list of entries, which is applied to each output in turn, with
 * the values gathered in one batch that is committed at the end. Each source's card is read once,
 * and its version, revision and state are written back into the shared source record, from which
 * the entries then take them. The references are a separate step with a batch of its own.
 */
#include "engine/output_cards.h"

#include <algorithm>
#include <map>

#include "common/api/record_array.h"
#include "common/task_vars.h"
#include "engine/date_format.h"
#include "engine/file_card_data.h"
#include "engine/vault_access.h"
#include "platform/base/path.h"

namespace {

constexpr long kSetValueFlags = 1;

std::optional<com::Variant> ValueIn(IArxCardVariable& variable, const std::wstring& configuration) {
    com::Variant value;
    // S_FALSE means that the variable has no value here, which is kept apart from a value that is
    // empty: the caller sets nothing for the first. A failure is thrown.
    if (com::Check(variable.GetValue(com::Bstr(configuration), value.Put())) == S_FALSE) return std::nullopt;
    return value;
}

// One card setting, ready to apply. Its value text is kept both as it stands, for free text, and
// as the id of the variable by that name, for a source variable; the type decides which of the two
// is used.
struct FileCardEntry {
    long destination_id = 0;
    long source_id = 0;
    FileCardSourceType source_type{};
    std::wstring text;
};

std::map<std::wstring, long> LoadVariableIds(IArxVaultEx& vault) {
    std::map<std::wstring, long> ids;
    for (const auto& [id, name] : ListCardVariables(*com::As<IArxVariableManager>(&vault))) ids[name] = id;
    return ids;
}

std::vector<FileCardEntry> ParseFileCardData(IArxVaultEx& vault, IArxTaskInstance& instance) {
    const std::wstring text = GetTaskText(&instance, vars::kFileCardData).value_or(L"");
    if (text.empty()) return {};

    // A name that the vault does not know gets the id 0.
    std::map<std::wstring, long> ids = LoadVariableIds(vault);
    std::vector<FileCardEntry> entries;
    for (const FileCardLine& line : ReadFileCardData(text)) {
        // The value is looked up as a variable's name whatever the type. For free text such as a
        // plain sentence this usually finds nothing, which does no harm, as the id is read for
        // source variables alone.
        entries.push_back({ids[line.destination], ids[line.value], line.source_type, line.value});
    }
    return entries;
}

std::optional<com::Variant> SourceCardValue(const ConvertedFile& file, const DataCard& source_card, long variable_id) {
    const auto found = source_card.variables.find(variable_id);
    if (found == source_card.variables.end()) return std::nullopt;
    IArxCardVariable& variable = *found->second;
    if (!file.source->native) return ValueIn(variable, L"");
    // The output's label takes part in the choice, so two outputs of one native source may get
    // different values from the same card.
    return ValueInConfiguration([&](const std::wstring& in) { return ValueIn(variable, in); }, file.output.label);
}

// No value means that the entry is skipped for this output. The revision, version and state come
// from the source record, so UpdateOutputCards must refresh that from the card before it calls
// this.
std::optional<com::Variant> CardValueByType(const ConvertedFile& file, const DataCard& source_card,
                                            const FileCardEntry& entry) {
    const TaskFileRecord& source = *file.source;
    switch (entry.source_type) {
        case FileCardSourceType::SourcePath:
            return source.path;
        case FileCardSourceType::SourceFolder:
            return base::ParentFolder(source.path);
        case FileCardSourceType::Configuration:
            return file.output.label;
        case FileCardSourceType::Revision:
            return source.revision;
        case FileCardSourceType::Version:
            return source.EffectiveVersion();
        case FileCardSourceType::WorkflowState:
            return source.workflow_state;
        case FileCardSourceType::ConversionTime:
            // The time at which the card is filled in, taken anew for each output, so it may
            // differ slightly within one run.
            return com::Variant::Date(LocalNow());
        case FileCardSourceType::FreeText:
            return entry.text;
        case FileCardSourceType::SourceVariable:
            return SourceCardValue(file, source_card, entry.source_id);
    }
    return std::nullopt;
}

}  // namespace

void UpdateOutputCards(IArxVaultEx& vault, IArxTaskInstance& instance, const std::vector<ConvertedFile>& files) {
    const std::vector<FileCardEntry> entries = ParseFileCardData(vault, instance);
    // Without card settings no card is read, and the source records keep the version, revision and
    // state they had.
    if (entries.empty()) return;

    const auto batch = OpenUtility<IArxBatchCardUpdate>(vault, ArxUtil_BatchCardUpdate);
    const bool reads_variables = std::ranges::any_of(
        entries, [](const FileCardEntry& entry) { return entry.source_type == FileCardSourceType::SourceVariable; });
    // The outputs of one source share its card.
    std::map<const TaskFileRecord*, DataCard> cards;
    for (const ConvertedFile& file : files) {
        TaskFileRecord& source = *file.source;
        // Keyed by the record's address: three outputs that point to one record cause one read,
        // and the later two find the card here.
        auto [read, is_new] = cards.try_emplace(&source);
        if (is_new) {
            read->second = ReadDataCard(*RequireFile(vault, VaultRoot::AsTheVaultGave(source.path)), source.version,
                                        source.folder_id, reads_variables);
        }
        const DataCard& card = read->second;
        source.resolved_version = card.version;
        source.revision = card.revision;
        source.workflow_state = card.workflow_state;

        for (const FileCardEntry& entry : entries) {
            const auto value = CardValueByType(file, card, entry);
            // The output's variable is left alone rather than blanked.
            if (!value) continue;
            com::Check(batch->SetValue(file.output.document_id, entry.destination_id, *value, nullptr, kSetValueFlags));
        }
    }
    RecordArray<ArxItemRef> updated;
    // A failure thrown for any file above means that this is not reached, even for the files
    // already gone through.
    com::Check(batch->Commit(updated.Receive(), 0));
}

bool AddReferencesToSource(IArxVault& vault, IArxTaskInstance& instance, const std::vector<ConvertedFile>& files) {
    if (!GetTaskBool(&instance, vars::kRefToSource).value_or(false)) return true;

    com::Ptr<IArxReferenceBuilder> builder;
    for (const ConvertedFile& file : files) {
        // An output may be the same document as its source, which would then refer to itself.
        if (file.output.document_id == file.source->document_id) continue;
        if (!builder) builder = OpenUtility<IArxReferenceBuilder>(vault, ArxUtil_BatchReferences);
        const auto referenced = RecordArray<ArxItemRef>::Create(1);
        referenced[0] = {file.source->document_id, file.source->folder_id};
        com::Check(builder->AddReferences(file.output.document_id, referenced.Get()));
    }
    // The builder is opened at the first output that needs a reference, so without one there was
    // nothing to link, which counts as success.
    if (!builder) return true;

    VARIANT_BOOL ok = com::Get(*builder, &IArxReferenceBuilder::Prepare, kArxNoWindow);
    // If Prepare says no, Commit is skipped and that answer is returned; otherwise Commit's own
    // answer replaces it.
    if (ok) com::Check(builder->Commit(&ok));
    return ok;
}
