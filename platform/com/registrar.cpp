#include "platform/com/registrar.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/registry_value.h"
#include "platform/base/text.h"
#include "platform/com/error.h"

namespace com {
namespace {

using Replacements = std::map<std::wstring, std::wstring>;

constexpr HRESULT kBadScript = DISP_E_EXCEPTION;

enum class Kind { Key, NoRemove, ForceRemove, Value };

struct Entry {
    Kind kind = Kind::Key;
    std::wstring name;
    std::optional<base::RegistryValue> value;
    std::vector<Entry> children;
};

struct Tree {
    HKEY root;
    std::vector<Entry> entries;
};

class Parser {
public:
    Parser(std::wstring_view script, const Replacements& replacements) : rest_(script), replacements_(replacements) {}

    std::vector<Tree> Trees() {
        std::vector<Tree> trees;
        while (!Peek().empty()) {
            const HKEY root = Root();
            if (!Accept(L"{")) Throw(kBadScript);
            trees.push_back({root, EntriesToBrace()});
        }
        return trees;
    }

private:
    HKEY Root() {
        if (Accept(L"HKCR")) return HKEY_CLASSES_ROOT;
        if (Accept(L"HKCU")) return HKEY_CURRENT_USER;
        if (Accept(L"HKLM")) return HKEY_LOCAL_MACHINE;
        Throw(kBadScript);
    }

    std::vector<Entry> EntriesToBrace() {
        std::vector<Entry> entries;
        while (!Accept(L"}")) {
            Entry& entry = entries.emplace_back();
            entry.kind = EntryKind();
            entry.name = Text();
            // A key without a name is its parent, which a removal would take along.
            if (entry.name.empty()) Throw(kBadScript);
            if (Accept(L"=")) entry.value = Value();
            if (entry.kind == Kind::Value && !entry.value) Throw(kBadScript);
            if (Accept(L"{")) entry.children = EntriesToBrace();
        }
        return entries;
    }

    Kind EntryKind() {
        if (Accept(L"NoRemove")) return Kind::NoRemove;
        if (Accept(L"ForceRemove")) return Kind::ForceRemove;
        return Accept(L"val") ? Kind::Value : Kind::Key;
    }

    base::RegistryValue Value() {
        if (Accept(L"s")) return base::RegistryValue::Text(Text());
        if (Accept(L"d")) return base::RegistryValue::Number(base::LeadingInt(Text()));
        Throw(kBadScript);
    }

    // The next word or quoted text as it is written; empty at the end.
    std::wstring_view Peek() {
        rest_.remove_prefix(std::min(rest_.find_first_not_of(base::kWhiteSpace), rest_.size()));
        if (!rest_.starts_with(L'\'')) return rest_.substr(0, rest_.find_first_of(base::kWhiteSpace));
        const size_t end = rest_.find(L'\'', 1);
        if (end == rest_.npos) Throw(kBadScript);
        return rest_.substr(0, end + 1);
    }

    bool Accept(std::wstring_view word) {
        if (Peek() != word) return false;
        rest_.remove_prefix(word.size());
        return true;
    }

    std::wstring Text() {
        const std::wstring_view token = Peek();
        if (token.empty()) Throw(kBadScript);
        rest_.remove_prefix(token.size());
        return Expand(token.starts_with(L'\'') ? token.substr(1, token.size() - 2) : token);
    }

    std::wstring Expand(std::wstring_view text) const {
        const size_t open = text.find(L'%');
        if (open == text.npos) return std::wstring(text);
        const size_t close = text.find(L'%', open + 1);
        const auto replacement = replacements_.find(std::wstring(text.substr(open + 1, close - open - 1)));
        if (close == text.npos || replacement == replacements_.end()) Throw(kBadScript);
        return std::wstring(text.substr(0, open)) + replacement->second + Expand(text.substr(close + 1));
    }

    std::wstring_view rest_;
    const Replacements& replacements_;
};

void CheckStatus(LSTATUS status) {
    Check(HRESULT_FROM_WIN32(status));
}

// False when the thing was not there, which is all that a removal wants.
bool CheckFound(LSTATUS status) {
    if (status == ERROR_FILE_NOT_FOUND) return false;
    CheckStatus(status);
    return true;
}

void Write(HKEY parent, const Entry& entry) {
    const wchar_t* const name = entry.name.c_str();
    if (entry.kind == Kind::Value) return CheckStatus(entry.value->Write(parent, name));
    if (entry.kind == Kind::ForceRemove) CheckFound(RegDeleteTreeW(parent, name));

    base::Key key;
    CheckStatus(RegCreateKeyExW(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                                key.Put(), nullptr));
    if (entry.value) CheckStatus(entry.value->Write(key.Get(), nullptr));
    for (const Entry& child : entry.children) Write(key.Get(), child);
}

bool HasSubkeys(HKEY key) {
    DWORD count = 0;
    CheckStatus(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr));
    return count > 0;
}

void Remove(HKEY parent, const Entry& entry) {
    const wchar_t* const name = entry.name.c_str();
    base::Key key;
    if (entry.kind == Kind::Value) {
        CheckFound(RegDeleteValueW(parent, name));
    } else if (entry.kind == Kind::ForceRemove) {
        CheckFound(RegDeleteTreeW(parent, name));
    } else if (CheckFound(RegOpenKeyExW(parent, name, 0, KEY_READ | KEY_WRITE, key.Put()))) {
        for (const Entry& child : entry.children) Remove(key.Get(), child);
        if (entry.kind == Kind::Key && !HasSubkeys(key.Get())) CheckFound(RegDeleteKeyW(parent, name));
    }
}

void ForEachEntry(std::wstring_view script, const Replacements& replacements, void (&apply)(HKEY, const Entry&)) {
    for (const Tree& tree : Parser(script, replacements).Trees()) {
        for (const Entry& entry : tree.entries) apply(tree.root, entry);
    }
}

}  // namespace

Registrar::Registrar() {
    AddReplacement(L"MODULE", base::ModulePath(base::ThisModule()));
}

void Registrar::AddReplacement(const std::wstring& name, std::wstring text) {
    replacements_[name] = std::move(text);
}

void Registrar::Register(std::wstring_view script) const {
    ForEachEntry(script, replacements_, Write);
}

void Registrar::Unregister(std::wstring_view script) const {
    ForEachEntry(script, replacements_, Remove);
}

std::wstring Registrar::LoadScript(int resource_id) {
    const std::string_view bytes = base::ResourceBytes(base::ThisModule(), L"REGISTRY", resource_id);
    CheckWin32(!bytes.empty());
    return base::Widen(bytes, CP_UTF8);
}

}  // namespace com
