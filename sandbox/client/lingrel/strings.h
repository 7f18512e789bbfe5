// The string files. One named NAME is NAME.strings beside the library, in UTF-8:
//
//     [TS]
//     123=Beispiel
//     [MenuCommandDlg]
//     title=The dialog's caption
//     417=A control's text, by its id\nand a second line
//     [Help]
//     ConvOpPDFDlg=The text of a help topic
//
// A backslash is written twice. Names are compared without regard to case.
#pragma once

#include <string>

namespace sandbox {

// Null when the file, the section or the key is missing. A text stays valid while the library is loaded.
const wchar_t* FindString(const wchar_t* string_file, const wchar_t* section, const std::wstring& key);

}  // namespace sandbox
