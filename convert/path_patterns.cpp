/*
 * Fills the placeholder menus of path editors, shows what a pattern gives for a sample part, and
 * records which card variables the paths use. The variable names travel as one list, whose order
 * decides how VarMenuHelper groups them into sub-menus. The example and the record both search the
 * editors' plain text for placeholders, so they depend on the same markers that the menus insert.
 */
#include "convert/path_patterns.h"

#include <algorithm>

#include "common/placeholders.h"
#include "engine/date_format.h"
#include "engine/output_pattern.h"
#include "engine/vault_access.h"
#include "pages/placeholder_menu.h"
#include "platform/base/text.h"

namespace {

// Taken from the first and the last name of a run for its label; a shorter name is used whole.
constexpr size_t kLabelLetters = 3;

constexpr TextId kVariablesMenu{3, L"Variables", L"TS", L"VariableMgr"};

// Kept apart from the table because the editors of a file's path offer it alone.
constexpr PlaceholderItem kVaultRoot{placeholders::kVaultPath, texts::kVaultRootFolderPath};

constexpr PlaceholderItem kBuiltInPatterns[] = {
    {placeholders::kFileName, texts::kSourceFileName},
    {placeholders::kExtension, texts::kSourceFileExtension},
    {placeholders::kConfiguration, texts::kConfigurationName},
    {placeholders::kPath, texts::kSourceFolderPath},
    kVaultRoot,
    {placeholders::kRevision, {130, L"Source File Revision"}},
    {placeholders::kVersion, {131, L"Source File Version"}},
    {placeholders::kWorkflowState, {132, L"Source File Workflow State"}},
    {placeholders::kToday, {133, L"Todays Date"}},
};

std::wstring LetterOf(const std::wstring& name) {
    // An empty name is allowed and gives an empty letter.
    return base::ToUpper(name.substr(0, 1));
}

}  // namespace

// Only neighbours are compared and nothing is sorted here, so names of one letter that lie apart
// form separate runs. For Author, Checked, Cost the runs are A with one name and C with two; only
// C gets a label, "Che - Cos".
VarMenuHelper::VarMenuHelper(const std::vector<std::wstring>& names) : names_(names) {
    std::vector<SubMenu> runs;
    for (const std::wstring& name : names) {
        if (runs.empty() || runs.back().letter != LetterOf(name)) runs.push_back({LetterOf(name), 0, name});
        ++runs.back().count;
        runs.back().last = name;
    }
    // A later run of the same letter takes the sub-menu over from an earlier one.
    for (const SubMenu& run : runs) {
        if (run.count > 1)
            labels_[run.letter] = run.first.substr(0, kLabelLetters) + L" - " + run.last.substr(0, kLabelLetters);
    }
}

// With the label "Che - Cos" for C, Cost gets the menu path "Che - Cos\Cost", while Author, whose
// letter has no label, keeps its bare name.
VarMenuHelper::Entry VarMenuHelper::GetNext(size_t& position) const {
    const std::wstring& name = names_.at(position++);
    const auto label = labels_.find(LetterOf(name));
    return {name, label == labels_.end() ? name : label->second + L'\\' + name};
}

// The names keep the order in which they are listed, on which the sub-menus depend.
std::vector<std::wstring> CardVariableNames(IArxVault& vault) {
    std::vector<std::wstring> names;
    for (CardVariable& variable :
         ListCardVariables(*OpenUtility<IArxVariableManager>(vault, ArxUtil_VariableManager))) {
        names.push_back(std::move(variable.name));
    }
    return names;
}

void AddBuiltInPathPatterns(TokenEdit& editor) {
    for (const PlaceholderItem& item : kBuiltInPatterns) {
        const std::wstring label = Translate(item.label);
        editor.AddPattern(item.placeholder, false, label.c_str(), nullptr, label.c_str());
    }
}

void AddVariablePatterns(TokenEdit& editor, const std::vector<std::wstring>& names) {
    const VarMenuHelper menu(names);
    // All variables go below one translated entry, as in "Variables\Che - Cos\Cost".
    const std::wstring root = Translate(kVariablesMenu) + L'\\';
    // GetNext moves the position on, so the loop has no step of its own.
    for (size_t position = 0; position < names.size();) {
        const auto [name, menu_path] = menu.GetNext(position);
        editor.AddPattern(VariableMarker(name).c_str(), true, name.c_str(), name.c_str(), (root + menu_path).c_str());
    }
}

std::wstring BuildPathExample(const TokenEdit& editor, IArxVault& vault, const std::wstring& extension) {
    // An example is still of use without them.
    com::Bstr root, vault_name;
    vault.GetRootPath(root.Put());
    vault.GetVaultName(vault_name.Put());

    // The sample part is taken to lie in the vault's root, so both folder placeholders give the
    // same text. Card variables have no sample here, and their markers stay in the example as they
    // are.
    const std::pair<const wchar_t*, std::wstring> samples[] = {
        {placeholders::kPath, root.Text()},
        {placeholders::kVaultPath, root.Text()},
        {placeholders::kFileName, L"Part"},
        {placeholders::kExtension, L"kvpprt"},
        {placeholders::kConfiguration, L"Default"},
        {placeholders::kRevision, L"A1"},
        {placeholders::kVersion, L"1"},
        {placeholders::kWorkflowState, L"Approved"},
        {placeholders::kToday, TodayText(vault_name.Text())},
    };
    std::wstring text = editor.GetText();
    for (const auto& [placeholder, sample] : samples) base::ReplaceAll(text, placeholder, sample);
    // An empty path leaves only the label and its colon, since an extension by itself would look
    // like a file name.
    return Translate(texts::kExample) + L": " + (text.empty() ? text : text + extension);
}

// Names are appended in the order in which they are found. If the first save finds Cost and the
// next finds only Author, the second result is "Cost,Author".
std::wstring UsedVariables::Update(const std::vector<std::wstring>& names, const std::wstring& path,
                                   const std::wstring& second_path) {
    for (const std::wstring& name : names) {
        const bool is_used =
            base::Contains(path, VariableMarker(name)) || base::Contains(second_path, VariableMarker(name));
        if (is_used && std::ranges::find(used_, name) == used_.end()) used_.push_back(name);
    }
    return base::Join(used_, L",");
}

void AddVaultPathPattern(TokenEdit& editor) {
    editor.AddPattern(kVaultRoot.placeholder, false, Translate(kVaultRoot.label).c_str(), nullptr, nullptr);
}

void OfferVaultPathPattern(const ui::Window& button, const TokenEdit& editor) {
    // The menu takes a span of items, so the single item is passed as a span of one.
    InsertPlaceholderFromMenu({&kVaultRoot, 1}, button, ui::Edit(editor.Handle()));
}
