#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>

namespace com {

// Applies and undoes registry scripts (.rgs). Failures are thrown; a script that does not parse changes nothing.
//
//     HKCR {
//         NoRemove CLSID {                            never removed
//             ForceRemove '%CLSID%' = s 'A class' {   removed with all it holds before it is written
//                 val Flags = d '1'                   a named value: s is a text, d a number
//             }
//         }
//     }
class Registrar {
public:
    // %MODULE% stands for the path of this module from the start.
    Registrar();

    // Lets %name% stand for the text. A replaced text is never read as script.
    void AddReplacement(const std::wstring& name, std::wstring text);

    void Register(std::wstring_view script) const;

    // Removes the script's keys, but for those marked NoRemove and those that hold someone else's subkeys.
    void Unregister(std::wstring_view script) const;

    // The script in a "REGISTRY" resource of this module.
    static std::wstring LoadScript(int resource_id);

private:
    std::map<std::wstring, std::wstring> replacements_;
};

}  // namespace com
