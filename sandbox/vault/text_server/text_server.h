// The vault's text server. The DLL also carries the vault's type library.
#pragma once

namespace sandbox {

inline constexpr wchar_t kTextServerFile[] = L"ArxTexts.dll";

// The value of the vault client's machine key that names the file of texts. Without it the server has none. The file
// is in UTF-8, one text a line, with the language in front for any but the default one:
//
//     ArxInterface/ErrorCodes/5=No permission.
//     de/ArxInterface/ErrorCodes/5=Keine Berechtigung.
inline constexpr wchar_t kTextFileValue[] = L"ServerTexts";

}  // namespace sandbox
