// The editors of paths with placeholders: their menus, their example lines and the card variables that they use.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/api/arx.h"
#include "common/api/tessel.h"
#include "platform/ui/window.h"

// Groups variable names that follow one another and begin with the same letter into sub-menus.
class VarMenuHelper {
public:
    // The names must outlive the helper.
    explicit VarMenuHelper(const std::vector<std::wstring>& names);

    struct Entry {
        std::wstring name;
        std::wstring menu_path;  // The name, behind its sub-menu's label and a backslash if it has one.
    };

    // The entry of the name at the position, which moves on to the next name. Throws past the last.
    Entry GetNext(size_t& position) const;

private:
    // A run of names that begin with the same letter.
    struct SubMenu {
        std::wstring letter;  // A capital.
        int count = 0;
        std::wstring first;
        std::wstring last;
    };

    const std::vector<std::wstring>& names_;
    std::map<std::wstring, std::wstring> labels_;  // By capital letter.
};

// Throws when the vault has no variable manager.
std::vector<std::wstring> CardVariableNames(IArxVault& vault);

void AddBuiltInPathPatterns(TokenEdit& editor);
void AddVariablePatterns(TokenEdit& editor, const std::vector<std::wstring>& names);

// What an output path pattern gives for a sample part.
std::wstring BuildPathExample(const TokenEdit& editor, IArxVault& vault, const std::wstring& extension);

// The variables whose values the macro is given. A name that one save has found stays for the page's life.
class UsedVariables {
public:
    // The text of the task variable.
    std::wstring Update(const std::vector<std::wstring>& names, const std::wstring& path,
                        const std::wstring& second_path);

private:
    std::vector<std::wstring> used_;
};

// For the editor of a file's path, whose only placeholder is the vault's root.
void AddVaultPathPattern(TokenEdit& editor);
void OfferVaultPathPattern(const ui::Window& button, const TokenEdit& editor);
