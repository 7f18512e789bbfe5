// The paper sizes of a Print task. The Print macro knows them by the same ids.
#pragma once

#include <algorithm>
#include <vector>

struct PaperSizeEntry {
    int id;
    const wchar_t* name;
    const wchar_t* printer_variable = nullptr;  // Only for those that a printer can be set up for.
};

inline constexpr int kDefaultPaper = -1;
inline constexpr int kA4Paper = 10;

inline constexpr PaperSizeEntry kPaperSizes[] = {
    {kDefaultPaper, L"Default", L"__printer_papsize_DEF"},
    {0, L"A", L"__printer_papsize_A"},
    {1, L"AVertical"},
    {2, L"B", L"__printer_papsize_B"},
    {3, L"C", L"__printer_papsize_C"},
    {4, L"D", L"__printer_papsize_D"},
    {5, L"E", L"__printer_papsize_E"},
    {6, L"A0", L"__printer_papsize_A0"},
    {7, L"A1", L"__printer_papsize_A1"},
    {8, L"A2", L"__printer_papsize_A2"},
    {9, L"A3", L"__printer_papsize_A3"},
    {kA4Paper, L"A4", L"__printer_papsize_A4"},
    {11, L"A4Vertical"},
    {12, L"User Defined"},
};

// Those that a user can choose.
inline std::vector<PaperSizeEntry> ListedPaperSizes() {
    std::vector<PaperSizeEntry> listed;
    for (const PaperSizeEntry& paper : kPaperSizes) {
        if (paper.printer_variable && paper.id != kDefaultPaper) listed.push_back(paper);
    }
    return listed;
}

// The variable that holds the printer of a paper size; empty for a size that has none.
inline const wchar_t* GetPaperSizeVariable(int id) {
    const auto paper = std::ranges::find(kPaperSizes, id, &PaperSizeEntry::id);
    return paper != std::end(kPaperSizes) && paper->printer_variable ? paper->printer_variable : L"";
}

// The variable of the printer that the Print macro takes for a paper by paper size. The sizes that no printer is set
// up for go to that of the nearest that is: a vertical one to its own size's, and a size of its own to Default's.
inline const wchar_t* PrinterVariableOfPaper(int id) {
    constexpr int kAVertical = 1;
    constexpr int kA4Vertical = 11;
    constexpr int kUserDefined = 12;
    if (id == kDefaultPaper) return L"";
    if (id == kAVertical) id = 0;
    if (id == kA4Vertical) id = kA4Paper;
    if (id == kUserDefined) id = kDefaultPaper;
    return GetPaperSizeVariable(id);
}

// The id must be one of the table's.
inline const PaperSizeEntry& PaperSize(int id) {
    return *std::ranges::find(kPaperSizes, id, &PaperSizeEntry::id);
}
