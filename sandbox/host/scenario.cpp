/*
 * Reads a scenario from JSON text into the plain lists that a play is built from, and rejects what
 * cannot be staged. ParseScenario hands the parsed tree to one ScenarioReader, whose Read goes
 * through the sections in a fixed order. While the vault is read, the reader notes each folder in
 * `folders_` and each file's version in `versions_`; references and the selection are checked
 * against these two, so the vault must come before the selection. Bad values are rejected at their
 * node, while keys that are not known are only listed.
 */
#include "sandbox/host/scenario.h"

#include <algorithm>

#include "platform/base/path.h"
#include "sandbox/host/operations.h"
#include "sandbox/host/scenario_node.h"

namespace sandbox {
namespace {

struct TaskKind {
    long type;
    int template_id;
};

// The type goes into the variable `__type`; the other number picks the script template that is
// loaded when the scenario has no script of its own. "print" gives 2 and 210.
constexpr Named<TaskKind> kTaskKinds[] = {{"convert", {1, 209}}, {"print", {2, 210}}, {"script", {3, 211}}};

constexpr Named<Right> kRights[] = {
    {"see", Right::kSee}, {"read", Right::kRead}, {"add", Right::kAdd}, {"change", Right::kChange}};

constexpr const wchar_t* kApplicationSteps[] = {L"start", L"macro", L"save", L"print", L"close"};
constexpr Named<Mishap> kMishaps[] = {{"fail", Mishap::Fail},           {"crash", Mishap::Crash},
                                      {"hang", Mishap::Hang},           {"dialog", Mishap::Dialog},
                                      {"scheduler", Mishap::Scheduler}, {"grow", Mishap::Grow}};
constexpr Named<ArxTaskState> kRequests[] = {{"cancel", TaskCancelled}, {"suspend", TaskSuspendRequested}};
constexpr Named<Listener> kListeners[] = {
    {"answering", Listener::kAnswering}, {"silent", Listener::kSilent}, {"busy", Listener::kBusy}};
constexpr Named<ListingPlace> kListingPlaces[] = {
    {"last", ListingPlace::Last}, {"first", ListingPlace::First}, {"middle", ListingPlace::Middle}};
constexpr Named<HRESULT> kVaultMishaps[] = {{"fail", E_FAIL}, {"deny", kArxNoPermission}};
// Not among the mishaps above, since it ends the process and has no result to give back.
constexpr wchar_t kEndsHost[] = L"die";

bool HasExtension(std::wstring_view path, std::wstring_view extension) {
    return base::EqualsNoCase(base::Extension(path), extension);
}

// The root is the empty path.
std::wstring ReadPath(const ScenarioNode& node) {
    // `Parts/Bolt.kvpprt` becomes `Parts\Bolt.kvpprt`. A leading separator, `C:` and `..` are
    // turned away, the last because its step ends with a point.
    const std::wstring text = node.Text();
    const std::vector<std::wstring> steps = base::Split(text, L"\\/");
    const auto is_barred = [](wchar_t letter) { return letter < L' ' || wcschr(L"<>:\"|?*", letter); };
    // Windows drops the points and blanks at the end of a name, which also makes steps of "." and "..".
    const auto is_unsound = [](const std::wstring& step) { return step.ends_with(L'.') || step.ends_with(L' '); };
    if (text.find_first_of(L"\\/") == 0 || std::ranges::any_of(text, is_barred) ||
        std::ranges::any_of(steps, is_unsound)) {
        node.Reject(node.Quoted() + " is not a path below the vault root");
    }
    // One separator throughout, so that both spellings of a path meet the same entry in `folders_`
    // and `versions_`.
    return base::Join(steps, L"\\");
}

Values ReadValues(const ScenarioNode& node) {
    Values values;
    for (const auto& [name, value] : node.Members()) values[name] = value.Variant();
    return values;
}

SheetContent ReadSheet(const ScenarioNode& node) {
    const ScenarioNode size = node.Extra("size");
    try {
        return SheetOfSize(node.Main("name").Text(), size.TextOr(L"A4"), node.Extra("upright").Flag());
    } catch (const com::Exception&) {
        size.Reject(size.Quoted() + " is none of: A to E, A0 to A4, Custom");
    }
}

DocumentContent ReadDocument(const ScenarioNode& node) {
    DocumentContent document{.flat_patterns = node["flatPatterns"].Texts(),
                             .virtual_components = node["virtualComponents"].Texts(),
                             .named_views = node["namedViews"].Texts(),
                             .future_version = node["futureVersion"].Flag(),
                             .damaged = node["damaged"].Flag()};
    if (auto names = node["configurations"].Texts(); !names.empty()) document.configurations = std::move(names);
    const std::vector<ScenarioNode> sheets = node["sheets"].Items();
    if (!sheets.empty()) document.sheets.clear();
    for (const ScenarioNode& sheet : sheets) document.sheets.push_back(ReadSheet(sheet));
    return document;
}

std::vector<std::wstring> ListedConfigurations(const std::wstring& path, const DocumentContent& document) {
    // The entry for all configurations comes first. A .kvpdrw file then lists its sheets, a
    // .kvpprt or .kvpasm file its configurations, and any other file nothing more. Names that come
    // twice are listed once: Default, Large, Default gives Default, Large.
    std::vector<std::wstring> names{kArxAllConfigurations};
    const auto add = [&](const std::wstring& name) {
        if (std::ranges::find(names, name) == names.end()) names.push_back(name);
    };
    if (HasExtension(path, L".kvpdrw")) {
        for (const SheetContent& sheet : document.sheets) add(sheet.name);
    } else if (HasExtension(path, L".kvpprt") || HasExtension(path, L".kvpasm")) {
        std::ranges::for_each(document.configurations, add);
    }
    return names;
}

// Reads one scenario and is then spent, since Read moves `scenario_` out.
class ScenarioReader {
public:
    Scenario Read(const ScenarioNode& root) {
        NoteKeys(root, {"description", "vault", "printers", "application", "task", "selection", "faults"});
        ReadTask(root["task"]);
        ReadVault(root["vault"]);
        for (const ScenarioNode& printer : root["printers"].Items()) ReadPrinter(printer);
        ReadApplication(root["application"]);
        for (const ScenarioNode& selected : root["selection"].Items()) ReadSelected(selected);
        for (const ScenarioNode& fault : root["faults"].Items()) ReadFault(fault);
        return std::move(scenario_);
    }

private:
    void NoteKeys(const ScenarioNode& node, std::initializer_list<std::string_view> known) {
        node.ListKeysOtherThan(known, scenario_.unknown_keys);
    }

    void ReadApplication(const ScenarioNode& node) {
        NoteKeys(node, {"saveMs", "newDocuments"});
        scenario_.application.save_ms = node["saveMs"].Number(0, 0);
        if (node["newDocuments"]) scenario_.application.new_documents = node["newDocuments"].OneOf(kListingPlaces);
    }

    void ReadTask(const ScenarioNode& node) {
        NoteKeys(node, {"name", "type", "script", "card", "variables"});
        const TaskKind kind = node["type"].OneOf(kTaskKinds);
        scenario_.template_id = kind.template_id;
        scenario_.task = {node["name"].TextOr(L"Task"), {{L"__type", kind.type}}, ReadValues(node["card"])};
        if (node["script"]) scenario_.script = node["script"].Text();
        for (const auto& [name, value] : node["variables"].Members()) {
            // null takes a variable away: Play erases it from the instance after set-up, so it can
            // remove even one that the scenario does not name elsewhere, such as `__script`.
            if (value.IsNull()) {
                scenario_.removed_variables.push_back(name);
            } else {
                scenario_.task.variables[name] = value.Variant();
            }
        }
    }

    void ReadVault(const ScenarioNode& node) {
        NoteKeys(node, {"variables", "folders", "files", "denied", "listener"});
        scenario_.variables = node["variables"].Texts();
        if (node["listener"]) scenario_.listener = node["listener"].OneOf(kListeners);
        for (const ScenarioNode& folder : node["folders"].Items()) {
            scenario_.folders.push_back(ReadPath(folder));
            NoteFolder(scenario_.folders.back(), folder);
        }
        const std::vector<ScenarioNode> files = node["files"].Items();
        for (const ScenarioNode& file : files) ReadFile(file);
        // A reference may name a file that comes later.
        for (size_t index = 0; index < files.size(); ++index) {
            for (const ScenarioNode& reference : files[index]["references"].Items()) {
                scenario_.files[index].state.references.push_back(ReadReference(reference));
            }
        }
        for (const ScenarioNode& denial : node["denied"].Items()) {
            scenario_.denials.emplace_back(denial["right"].OneOf(kRights), ReadPath(denial["path"]));
        }
    }

    void NoteFolder(std::wstring folder, const ScenarioNode& node) {
        // Notes the folder and those above it. `A\B\C` adds itself, `A\B` and `A`, then stops at
        // the empty root, which is there from the start. It may also stop at any folder already
        // known, because that one's parents were noted with it.
        for (; folders_.insert(folder).second; folder = base::ParentFolder(folder)) {
            if (versions_.contains(folder)) node.Reject(node.Quoted() + " takes a file for a folder");
        }
    }

    void ReadFile(const ScenarioNode& node) {
        NoteKeys(node, {"path", "version", "revision", "state", "card", "references", "checkedOut", "content",
                        "configurations", "sheets", "flatPatterns", "virtualComponents", "namedViews", "futureVersion",
                        "damaged"});
        const ScenarioNode path = node["path"];
        ScenarioFile file{
            {ReadPath(path), node["version"].Number(1, 1), node["revision"].TextOr(L""), node["state"].TextOr(L"")},
            ReadDocument(node),
            node["checkedOut"].Flag()};
        if (folders_.contains(file.state.path)) path.Reject(path.Quoted() + " is a folder");
        if (!versions_.emplace(file.state.path, file.state.version).second) path.Reject(path.Quoted() + " comes twice");
        // The folders above a file need no entry under "folders"; this also rejects a file whose
        // parent was given as a file.
        NoteFolder(base::ParentFolder(file.state.path), path);

        file.state.configurations = ListedConfigurations(file.state.path, *file.document);
        for (const auto& [name, values] : node["card"].Members()) {
            // An empty name stands for all configurations. merge does not overwrite, so where both
            // spellings are used the values read first stay.
            file.state.card[name.empty() ? kArxAllConfigurations : name].merge(ReadValues(values));
        }
        if (node["content"]) {
            file.state.content = base::Narrow(node["content"].Text(), CP_UTF8);
            file.document.reset();
        }
        scenario_.files.push_back(std::move(file));
    }

    Reference ReadReference(const ScenarioNode& node) {
        NoteKeys(node, {"path", "version", "configuration"});
        const ScenarioNode path = node.Main("path");
        const auto file = versions_.find(ReadPath(path));
        if (file == versions_.end()) path.Reject(path.Quoted() + " is not in the vault");
        const long version = node.Extra("version").Number(1, file->second);
        if (version > file->second) node["version"].Reject("the file has no version " + std::to_string(version));
        // The path goes back as the file spells it, not as the reference does, since the lookup
        // ignores case.
        return {file->first, version, node.Extra("configuration").TextOr(L"")};
    }

    void ReadSelected(const ScenarioNode& node) {
        // A selected folder needs its path alone; the empty path selects the root, which is always
        // in `folders_`. Whatever is no folder must be a file of the vault.
        if (const std::wstring path = ReadPath(node.Main("path")); folders_.contains(path)) {
            scenario_.selection.push_back({path});
        } else {
            const Reference file = ReadReference(node);
            scenario_.selection.push_back({file.path, file.configuration, file.version});
        }
    }

    void ReadPrinter(const ScenarioNode& node) {
        const std::wstring name = node.Text();
        // The name becomes part of a registry key, where a backslash would start a key below it.
        if (name.empty() || base::Contains(name, L"\\")) node.Reject(node.Quoted() + " is not a printer's name");
        scenario_.printers.push_back(name);
    }

    void ReadFault(const ScenarioNode& node) {
        NoteKeys(node, {"at", "call", "do", "subject"});
        const std::wstring at = node["at"].Text();
        const int call = node["call"].Number(1, 0);
        // The place decides which list the fault joins: `file` gives an interruption, a step one
        // of the application's faults, and the rest one of the scenario's own faults. At `file`
        // with call 2, `suspend` asks for a pause before the second file.
        if (at == L"file") {
            scenario_.interruptions.push_back({call, node["do"].OneOf(kRequests)});
        } else if (std::ranges::find(kApplicationSteps, at) != std::end(kApplicationSteps)) {
            scenario_.application.faults.push_back({at, call, node["do"].OneOf(kMishaps)});
        } else if (at == L"vault" || at == L"task" || IsVaultOperation(at)) {
            Fault fault{base::Narrow(at, CP_UTF8), call};
            // At `task` the word falls through to the results, which do not know it, and is
            // rejected.
            if (node["do"].Text() == kEndsHost && at != L"task") {
                fault.ends_host = true;
            } else {
                fault.result = node["do"].OneOf(kVaultMishaps);
            }
            if (node["subject"]) fault.subject = node["subject"].Text();
            scenario_.faults.push_back(std::move(fault));
        } else {
            node["at"].Reject(node["at"].Quoted() +
                              " is none of: start, macro, save, print, close, file, vault, task, an operation");
        }
    }

    Scenario scenario_;
    // The version of each file by its path. Windows ignores case in paths, so both containers do
    // too.
    std::map<std::wstring, long, base::LessNoCase> versions_;
    std::set<std::wstring, base::LessNoCase> folders_{L""};
};

}  // namespace

Scenario ParseScenario(std::string_view text) {
    try {
        const auto root = nlohmann::json::parse(text);
        // The nodes point into `root`, which must therefore stay until Read is done.
        Scenario scenario = ScenarioReader().Read(ScenarioNode(&root));
        // Kept so that a host in another process can parse the same scenario again.
        scenario.text = text;
        return scenario;
    } catch (const nlohmann::json::exception& error) {
        // The library's own code stands in brackets before the part that helps.
        const std::string_view what = error.what();
        throw BadInput("not JSON:" + std::string(what.substr(what.find(']') + 1)));
    }
}

}  // namespace sandbox
