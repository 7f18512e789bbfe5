// The store as a database would keep it, so that a host that starts after another has ended finds the same vault.
#include "sandbox/vault/saved_value.h"
#include "sandbox/vault/store.h"

namespace sandbox {

using nlohmann::json;

json SavedValue(const VARIANT& value) {
    switch (value.vt) {
        case VT_BSTR:
            return {{"text", com::ToText(value)}};
        case VT_I4:
            return {{"long", value.lVal}};
        case VT_R4:
            return {{"float", value.fltVal}};
        case VT_R8:
            return {{"double", value.dblVal}};
        case VT_DATE:
            return {{"date", value.date}};
        case VT_BOOL:
            return {{"bool", value.boolVal != VARIANT_FALSE}};
        case VT_EMPTY:
            return json::object();
        default:
            com::Throw(DISP_E_BADVARTYPE);
    }
}

com::Variant RestoredValue(const json& saved) {
    if (saved.contains("text")) return com::Variant(saved["text"].get<std::wstring>());
    if (saved.contains("long")) return com::Variant(saved["long"].get<long>());
    if (saved.contains("float")) return com::Variant(saved["float"].get<float>());
    if (saved.contains("double")) return com::Variant(saved["double"].get<double>());
    if (saved.contains("date")) return com::Variant::Date(saved["date"].get<DATE>());
    if (saved.contains("bool")) return com::Variant(saved["bool"].get<bool>());
    return {};
}

namespace {

json SavedCard(const Card& card) {
    json saved = json::object();
    for (const auto& [configuration, values] : card) {
        json& page = saved[base::Narrow(configuration, CP_UTF8)] = json::object();
        for (const auto& [name, value] : values) page[base::Narrow(name, CP_UTF8)] = SavedValue(value);
    }
    return saved;
}

Card RestoredCard(const json& saved) {
    Card card;
    for (const auto& [configuration, page] : saved.items()) {
        Values& values = card[base::Widen(configuration, CP_UTF8)];
        for (const auto& [name, value] : page.items()) values.emplace(base::Widen(name, CP_UTF8), RestoredValue(value));
    }
    return card;
}

json SavedState(const FileState& state) {
    json references = json::array();
    for (const Reference& reference : state.references) {
        references.push_back({reference.path, reference.version, reference.configuration});
    }
    return {{"path", state.path},
            {"version", state.version},
            {"revision", state.revision},
            {"state", state.state},
            {"configurations", state.configurations},
            {"card", SavedCard(state.card)},
            {"references", references},
            {"content", json::binary_t(std::vector<uint8_t>(state.content.begin(), state.content.end()))},
            {"comment", state.comment}};
}

FileState RestoredState(const json& saved) {
    FileState state{.path = saved["path"].get<std::wstring>(),
                    .version = saved["version"].get<long>(),
                    .revision = saved["revision"].get<std::wstring>(),
                    .state = saved["state"].get<std::wstring>(),
                    .configurations = saved["configurations"].get<std::vector<std::wstring>>(),
                    .card = RestoredCard(saved["card"]),
                    .comment = saved["comment"].get<std::wstring>()};
    for (const json& reference : saved["references"])
        state.references.push_back(
            {reference[0].get<std::wstring>(), reference[1].get<long>(), reference[2].get<std::wstring>()});
    const auto& content = saved["content"].get_binary();
    state.content.assign(content.begin(), content.end());
    return state;
}

}  // namespace

std::string Store::Saved() const {
    json files = json::array();
    for (const auto& [id, file] : files_) {
        json history = json::array();
        for (const auto& [version, state] : file.history) history.push_back({version, SavedState(state)});
        files.push_back({{"latest", SavedState(file)},
                         {"id", file.id},
                         {"folder", file.folder_id},
                         {"checkedOut", file.checked_out},
                         {"localVersion", file.local_version},
                         {"history", history}});
    }
    json folders = json::array();
    for (const auto& [id, folder] : folders_)
        folders.push_back({folder.id, folder.path, folder.file_ids, folder.folder_ids});
    json drawings = json::array();
    for (const auto& [key, ids] : drawing_ids_) drawings.push_back({key, ids});
    json denials = json::array();
    for (const auto& [right, path] : denials_) denials.push_back({static_cast<int>(right), path});
    const json saved{{"lastId", last_id_},   {"files", files},          {"folders", folders},
                     {"drawings", drawings}, {"variables", variables_}, {"denials", denials}};
    const std::vector<uint8_t> bytes = json::to_cbor(saved);
    return {bytes.begin(), bytes.end()};
}

void Store::Restore(std::string_view saved_bytes) {
    const json saved = json::from_cbor(saved_bytes);
    files_.clear();
    folders_.clear();
    file_ids_.clear();
    folder_ids_.clear();
    drawing_ids_.clear();
    last_id_ = saved["lastId"];
    for (const json& entry : saved["files"]) {
        File file;
        static_cast<FileState&>(file) = RestoredState(entry["latest"]);
        file.id = entry["id"];
        file.folder_id = entry["folder"];
        file.checked_out = entry["checkedOut"];
        file.local_version = entry["localVersion"];
        for (const json& version : entry["history"]) file.history.emplace(version[0], RestoredState(version[1]));
        file_ids_[Key(file.path)] = file.id;
        files_.emplace(file.id, std::move(file));
    }
    for (const json& entry : saved["folders"]) {
        Folder folder{entry[0].get<long>(), entry[1].get<std::wstring>(), entry[2].get<std::set<long>>(),
                      entry[3].get<std::set<long>>()};
        folder_ids_[Key(folder.path)] = folder.id;
        folders_.emplace(folder.id, std::move(folder));
    }
    for (const json& entry : saved["drawings"])
        drawing_ids_[entry[0].get<std::wstring>()] = entry[1].get<std::set<long>>();
    variables_ = saved["variables"].get<std::vector<std::wstring>>();
    denials_.clear();
    for (const json& entry : saved["denials"])
        denials_.emplace_back(static_cast<Right>(entry[0].get<int>()), entry[1].get<std::wstring>());
}

}  // namespace sandbox
