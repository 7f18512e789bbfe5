// The add-in's localised texts. A text that only one file shows is declared in that file.
#pragma once

#include <string>

inline constexpr wchar_t kStringFile[] = L"KVTaskAddIn";

// A numbered string of the string manager, with its English default.
struct TextId {
    int id;
    const wchar_t* english;
    const wchar_t* section = L"TS";
    const wchar_t* string_file = kStringFile;
};

// English when the string manager is missing: an unattended run must still be able to say why it failed.
std::wstring Translate(const TextId& text);

// Makes the add-in's string file the current one for a scope.
class StringFileScope {
public:
    StringFileScope();
    StringFileScope(const StringFileScope&) = delete;
    StringFileScope& operator=(const StringFileScope&) = delete;
    ~StringFileScope();
};

namespace texts {

inline constexpr TextId kSelectFolder{6, L"Please select a folder:"};
inline constexpr TextId kMargins{15, L"Margins"};
inline constexpr TextId kFiles{16, L"Files"};
inline constexpr TextId kConversionSettings{19, L"Conversion Settings"};
inline constexpr TextId kFileCard{20, L"File Card"};
inline constexpr TextId kSourceFileName{23, L"Source File Name"};
inline constexpr TextId kSourceFileExtension{24, L"Source File Extension"};
inline constexpr TextId kConfigurationName{25, L"Configuration Name"};
inline constexpr TextId kSourceFolderPath{26, L"Source Folder Path"};
inline constexpr TextId kVaultRootFolderPath{27, L"Vault Root Folder Path"};
inline constexpr TextId kDxfFormat{64, L"DXF Format (*.dxf)"};
inline constexpr TextId kDwgFormat{65, L"DWG Format (*.dwg)"};
inline constexpr TextId kPrint{92, L"Print"};
inline constexpr TextId kExample{123, L"Example"};
inline constexpr TextId kLogs{135, L"Logs"};
inline constexpr TextId kExecuteScript{138, L"Execute Script"};
inline constexpr TextId kPart{146, L"Part"};
inline constexpr TextId kAssembly{147, L"Assembly"};
inline constexpr TextId k3dPdfFormat{185, L"3D PDF - MBD (*.pdf)"};
inline constexpr TextId kAdministration{188, L"KORVANE VTX Administration"};

}  // namespace texts
