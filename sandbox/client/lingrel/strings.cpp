/*
 * Finds texts by file, section and key, in files that are read at their first lookup and then
 * kept. A lookup names its file or uses the one that the calling thread pushed last; the parsed
 * texts are shared by all threads. One lock guards both, and the functions outside the unnamed
 * namespace take it themselves, so none of them may be called while it is held.
 */
#include "sandbox/client/lingrel/strings.h"

#include <map>
#include <mutex>
#include <vector>

#include "common/api/lingrel.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace sandbox {
namespace {

template <class Value>
using ByName = std::map<std::wstring, Value, base::LessNoCase>;
using Sections = ByName<ByName<std::wstring>>;

std::mutex lock;
// Entries are not removed, and a map does not move its nodes, so the pointers that FindString
// returns stay good.
ByName<Sections> files;
std::map<DWORD, std::vector<std::wstring>> pushed_files_by_thread;

std::wstring Unescape(std::wstring_view text) {
    std::wstring result;
    for (size_t i = 0; i < text.size(); ++i) {
        // Pairs are taken from the left, so two backslashes and an n become a backslash and an n,
        // not a line break. Before other characters a backslash stays.
        const bool is_escape = text.substr(i).starts_with(L"\\n") || text.substr(i).starts_with(L"\\\\");
        if (is_escape) ++i;
        result += is_escape && text[i] == L'n' ? L'\n' : text[i];
    }
    return result;
}

Sections ReadStringFile(const std::wstring& name) {
    const std::wstring folder = base::ParentFolder(base::ModulePath(base::ThisModule()));
    // A file that cannot be read counts as empty, and is remembered as such.
    const std::string bytes = base::ReadBytes(base::JoinPath(folder, name + L".strings")).value_or("");
    constexpr std::wstring_view kByteOrderMark = L"\uFEFF";

    Sections sections;
    std::wstring section;
    // Left in place, the mark would hide the bracket of a first section line.
    for (const std::wstring& line : base::Split(base::TrimLeft(base::Widen(bytes, CP_UTF8), kByteOrderMark), L"\r\n")) {
        if (line.starts_with(L'[')) {
            section = base::Trim(line, L"[] \t");
        } else if (const size_t equals = line.find(L'='); equals != line.npos) {
            // Only the first equals sign divides: "5= a=b" gives the key 5 and the text " a=b",
            // with its space.
            sections[section][base::Trim(line.substr(0, equals))] = Unescape(line.substr(equals + 1));
        }
    }
    return sections;
}

std::vector<std::wstring>& PushedFiles() {
    return pushed_files_by_thread[GetCurrentThreadId()];
}

}  // namespace

const wchar_t* FindString(const wchar_t* string_file, const wchar_t* section, const std::wstring& key) {
    const std::lock_guard guard(lock);
    if (!section || (!string_file && PushedFiles().empty())) return nullptr;

    const std::wstring name = string_file ? string_file : PushedFiles().back();
    if (!files.contains(name)) files[name] = ReadStringFile(name);
    const auto& texts = files[name][section];
    const auto text = texts.find(key);
    return text == texts.end() ? nullptr : text->second.c_str();
}

}  // namespace sandbox

const wchar_t* TranslateString(int id, const wchar_t* section, const wchar_t* string_file,
                               const wchar_t* default_text) {
    const wchar_t* const text = sandbox::FindString(string_file, section, std::to_wstring(id));
    return text ? text : default_text;
}

void PushStringFile(const wchar_t* string_file) {
    const std::lock_guard guard(sandbox::lock);
    // A null name is pushed as well, so that each push can be paired with a pop.
    sandbox::PushedFiles().emplace_back(string_file ? string_file : L"");
}

void PopStringFile() {
    const std::lock_guard guard(sandbox::lock);
    if (!sandbox::PushedFiles().empty()) sandbox::PushedFiles().pop_back();
}
