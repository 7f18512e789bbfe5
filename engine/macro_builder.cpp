#include "engine/macro_builder.h"

#include <algorithm>
#include <map>

#include "common/placeholders.h"
#include "common/setting_rules.h"
#include "common/task_vars.h"
#include "engine/date_format.h"
#include "engine/file_types.h"
#include "engine/output_pattern.h"
#include "engine/vault_access.h"
#include "engine/vba_text.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace {

constexpr wchar_t kMacroHead[] =
    L"' Please look at at ui_MacroFileAuthorized if you modify this macro.\n' Start Task Customization\n";
constexpr wchar_t kMacroTail[] = L"\n' End Task Customization";

// The script's dictionary of card values, which the statements of <VarReplacerScript> fill.
constexpr wchar_t kCardValues[] = L"varDictionary";

std::wstring BooleanText(bool value) {
    return value ? L"True" : L"False";
}

std::wstring DateText(DATE date) {
    com::Bstr text;
    return SUCCEEDED(VarBstrFromDate(date, LOCALE_USER_DEFAULT, 0, text.Put())) ? text.Text() : L"Invalid DateTime";
}

// "#12" is the variable with the id 12.
com::Variant CardVariableKey(const std::wstring& name) {
    return name.starts_with(L'#') ? com::Variant(base::LeadingInt(name.substr(1))) : com::Variant(name);
}

bool UsesRevisionOrState(const std::wstring& pattern) {
    return base::Contains(pattern, placeholders::kRevision) || base::Contains(pattern, placeholders::kWorkflowState);
}

bool IsOutputPathVariable(const std::wstring& name) {
    return base::EqualsNoCase(name, vars::kOutputPath) || base::EqualsNoCase(name, vars::kOutputPath2);
}

// A printer's name is the printer's, whatever it looks like.
bool IsPrinterNameVariable(const std::wstring& name) {
    return base::EqualsNoCase(name, vars::kPrinterName) || base::StartsWithNoCase(name, vars::kPaperSizePrinterPrefix);
}

int ApplicationYear(std::wstring build_text) {
    base::ReplaceAll(build_text, L"kv", L"");
    return base::LeadingInt(build_text);
}

// Only a native file is sure to have a list. To go on without that would give its outputs wrong names.
std::vector<std::wstring> ConfigurationNames(IArxFile& file, long version, bool native) {
    com::Ptr<IArxStringList> list;
    com::Ptr<IArxPosition> position;
    HRESULT result = file.GetConfigurationNames(com::Variant(version), list.Put());
    if (list) result = list->GetFirstPosition(position.Put());
    if (native) com::Check(result);

    std::vector<std::wstring> names;
    while (position && HasMore(*position)) {
        names.push_back(com::Get(*list, &IArxStringList::GetNextString, position.Get()));
    }
    return names;
}

}  // namespace

void MacroBuilder::Prepare(IArxVault& vault, IArxTaskInstance& instance, const std::wstring& script) {
    // The log's place comes first: the run still needs it when a later step fails.
    *this = MacroBuilder();
    vault_ = &vault;
    instance_ = &instance;
    root_ = base::WithoutTrailingBackslash(com::Get(vault, &IArxVault::GetRootPath));
    instance_id_ = com::Get(instance, &IArxTaskInstance::GetInstanceId);
    log_path_ = ReadLogPath();
    today_ = TodayText(com::Get(vault, &IArxVault::GetVaultName));
    for (const wchar_t* path_variable : {vars::kOutputPath, vars::kOutputPath2}) {
        output_patterns_.push_back(GetTaskText(&instance, path_variable).value_or(L""));
    }
    wants_revision_and_state_ = std::ranges::any_of(output_patterns_, UsesRevisionOrState);

    script_ = {{script}};
    ReplaceVariables(L'{', L'}', [&](const std::wstring& name) {
        return com::Get(instance, &IArxTaskInstance::GetCardValue, CardVariableKey(name));
    });
    ReplaceVariables(L'[', L']', [&](const std::wstring& name) {
        // The macro is given what the set-up pages and the launch would show: for a value that they refuse, their
        // fallback.
        if (const SettingRule* const rule = FindSettingRule(name)) {
            return GetTaskValue(&instance, name.c_str(), rule->type).value_or(com::Variant());
        }
        com::Variant value;
        GetTaskVar(&instance, name.c_str(), value);
        // The macro's lines go into the log that the run checks in.
        if (base::EqualsNoCase(name, vars::kErrorLogPath)) value = com::Variant(LogFolderOf(VariantToText(value)));
        return value;
    });

    // What the task brings must fit where it stands before any application is started; what the files bring, before
    // the first file's macro runs.
    VbaWriter macro(kMacroHead);
    Write(macro, 0, false);
    static_cast<void>(macro.Text());
    // A task's value may hold placeholders of the file as well.
    file_values_in_constants_ = !macro.MarkersInConstants().empty();
}

// An opening character that is never closed stays as it is, and so does one that is closed in a later line: a marker
// stands on one line.
void MacroBuilder::ReplaceVariables(wchar_t opening, wchar_t closing,
                                    const std::function<com::Variant(const std::wstring&)>& read) {
    std::map<std::wstring, std::wstring> values;
    Pieces pieces;
    for (const Piece& piece : script_) {
        if (piece.IsValue()) {
            pieces.push_back(piece);
            continue;
        }
        std::wstring_view rest = piece.text;
        for (size_t from = 0;;) {
            const size_t start = rest.find(opening, from);
            const size_t end = rest.find(closing, start);
            if (end == rest.npos) break;
            const std::wstring_view marker = rest.substr(start, end + 1 - start);
            if (marker.find_first_of(L"\r\n") != marker.npos) {
                from = start + 1;
                continue;
            }

            const std::wstring name = base::TrimLeft(marker.substr(0, marker.size() - 1), {&opening, 1});
            if (!values.contains(name)) values[name] = VariantToText(read(name));
            const Piece::Kind kind = IsOutputPathVariable(name)    ? Piece::Kind::OutputPath
                                     : IsPrinterNameVariable(name) ? Piece::Kind::Data
                                                                   : Piece::Kind::Setting;
            pieces.push_back({std::wstring(rest.substr(0, start))});
            pieces.push_back({values[name], kind, std::wstring(marker)});
            rest.remove_prefix(end + 1);
            from = 0;
        }
        pieces.push_back({std::wstring(rest)});
    }
    script_ = std::move(pieces);
}

void MacroBuilder::SetFile(const SpeltPath& path, const std::wstring& configuration, long /*document_id*/,
                           long folder_id, long version) {
    file_ = {path, configuration, folder_id, version};
    if (!wants_revision_and_state_) return;

    const DataCard card = ReadDataCard(*RequireFile(*vault_, path), version, folder_id);
    file_.revision = card.revision;
    file_.workflow_state = card.workflow_state;
}

void MacroBuilder::SetPrintedSoFar(const std::vector<std::wstring>& labels) {
    file_.printed_so_far.clear();
    for (const std::wstring& label : labels) file_.printed_so_far += label + L'\n';
}

std::wstring MacroBuilder::Build(const std::wstring& build_text) const {
    VbaWriter macro(kMacroHead);
    Write(macro, ApplicationYear(build_text), true);
    return macro.Text();
}

void MacroBuilder::Write(VbaWriter& macro, int application_year, bool with_card_values) const {
    constexpr std::wstring_view kStatements = placeholders::kVarReplacerScript;
    for (const Piece& piece : ReplacePlaceholders(application_year)) {
        if (piece.IsValue()) {
            macro.AppendValue(piece.text, piece.marker);
            continue;
        }
        std::wstring_view rest = piece.text;
        for (size_t hit; (hit = rest.find(kStatements)) != rest.npos; rest.remove_prefix(hit + kStatements.size())) {
            macro.AppendScript(rest.substr(0, hit));
            macro.AppendStatements(with_card_values ? BuildVarReplacerScript(macro) : L"", kCardValues, kStatements);
        }
        macro.AppendScript(rest);
    }
    macro.AppendScript(kMacroTail);
}

// Each piece is read once: what a placeholder brings is data.
MacroBuilder::Pieces MacroBuilder::ReplacePlaceholders(int application_year) const {
    const PlaceholderValue values[] = {
        {placeholders::kFilePath, file_.path},
        {placeholders::kPath, base::ParentFolder(file_.path)},
        {placeholders::kVaultPath, root_},
        {placeholders::kTaskInstanceGuid, instance_id_},
        {placeholders::kSelectedConfiguration, file_.configuration},
        {placeholders::kRevision, file_.revision},
        {placeholders::kVersion, std::to_wstring(file_.version)},
        {placeholders::kWorkflowState, file_.workflow_state},
        {placeholders::kToday, today_},
        {placeholders::kSupported2017, BooleanText(application_year >= 2017)},
        {placeholders::kSupported2018, BooleanText(application_year >= 2018)},
        {placeholders::kPrintedSoFar, file_.printed_so_far},
    };
    Pieces pieces;
    for (const Piece& piece : script_) {
        switch (piece.kind) {
            case Piece::Kind::Data:
                pieces.push_back(piece);
                break;
            case Piece::Kind::OutputPath:
                pieces.push_back({FillOutputPattern(piece.text, values), Piece::Kind::Data, piece.marker});
                break;
            case Piece::Kind::Setting: {
                std::wstring text;
                for (const auto& [before, placeholder] : CutAtPlaceholders(piece.text, values)) {
                    text.append(before).append(placeholder ? values[*placeholder].value : L"");
                }
                pieces.push_back({std::move(text), Piece::Kind::Data, piece.marker});
                break;
            }
            case Piece::Kind::Script:
                for (const auto& [before, placeholder] : CutAtPlaceholders(piece.text, values)) {
                    pieces.push_back({std::wstring(before)});
                    if (placeholder) {
                        const PlaceholderValue& filled = values[*placeholder];
                        pieces.push_back({filled.value, Piece::Kind::Data, std::wstring(filled.placeholder)});
                    }
                }
                break;
        }
    }
    return pieces;
}

// Statements that fill the script's dictionary with the file's card values, by configuration and variable. A long
// text comes from a function of the macro, so each statement stays short.
std::wstring MacroBuilder::BuildVarReplacerScript(VbaWriter& macro) const {
    const std::wstring used_variables = GetTaskText(instance_.Get(), vars::kUsedVariables).value_or(L"");
    if (used_variables.empty()) return {};

    const std::vector<std::wstring> names = UsedVariableNames(used_variables, output_patterns_);
    std::wstring script;
    for (const auto& [configuration, values] : ReadCardValues(names).configurations) {
        const std::wstring key = macro.Expression(configuration);
        script += base::Format(L"%s.Add %s, CreateObject(\"Scripting.Dictionary\") \n\r", kCardValues, key);
        for (size_t i = 0; i < names.size(); ++i) {
            script += base::Format(L"%s(%s).Add %s, %s \n\r", kCardValues, key, macro.Expression(names[i]),
                                   macro.Expression(values[i]));
        }
    }
    return script;
}

// Once for each file and version, however often the script asks and under however many configurations the file was
// selected. A configuration of a model that has no value of its own has the one for all configurations, as the
// outputs' cards do.
const MacroBuilder::CardValues& MacroBuilder::ReadCardValues(const std::vector<std::wstring>& names) const {
    if (card_values_ && card_values_->path == file_.path.Text() && card_values_->version == file_.version) {
        return *card_values_;
    }
    const auto file = RequireFile(*vault_, file_.path);
    const auto card = com::As<IArxCardValues>(com::Get(*file, &IArxFile::OpenCard, 0));
    const bool native = IsNativeFileType(file_.path);
    CardValues values{file_.path, file_.version};
    for (const std::wstring& configuration : ConfigurationNames(*file, file_.version, native)) {
        std::vector<std::wstring> texts;
        for (const std::wstring& name : names) {
            const auto read = [&](const std::wstring& in) {
                return std::optional(
                    com::Get(*card, &IArxCardValues::GetValue, com::Bstr(name), com::Bstr(in), file_.folder_id));
            };
            const auto value = native ? ValueInConfiguration(read, configuration) : read(configuration);
            texts.push_back(value ? VariantToText(*value) : std::wstring());
        }
        values.configurations.emplace_back(configuration, std::move(texts));
    }
    return card_values_.emplace(std::move(values));
}

std::wstring MacroBuilder::VariantToText(const VARIANT& value) {
    switch (value.vt) {
        case VT_I2:
        case VT_I4:
        case VT_UI1:
            return std::to_wstring(com::ToInt(value));
        case VT_R4:
        case VT_R8:
            return base::Format(L"%f", com::ToDouble(value));
        case VT_DATE:
            return DateText(value.date);
        case VT_BSTR:
            return com::ToText(value);
        case VT_BOOL:
            return BooleanText(value.boolVal != VARIANT_FALSE);
        default:
            return {};
    }
}
