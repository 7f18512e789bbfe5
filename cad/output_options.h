#pragma once

#include <string>

#include "common/task_vars.h"
#include "common/texts.h"

// What a Convert task says about the names and labels of its outputs.
class OutputOptions {
public:
    // An absent choice counts as its page shows it, as the macro takes it; an absent name as empty. A failure is
    // thrown.
    static OutputOptions Read(IUnknown* task);

    std::wstring ConfigurationLabel(const std::wstring& actual_name) const;
    std::wstring SheetLabel(const std::wstring& actual_name) const;
    // Whether those labels are the actual names: when they are not, the names need not be read.
    bool LabelsConfigurationsByName() const { return configurations_.LabelsByName(); }
    bool LabelsSheetsByName() const { return sheets_.LabelsByName(); }

    // Whether a part's DXF or DWG export writes one file for each flat pattern.
    bool ExportsFlatPatterns() const { return exports_flat_patterns_; }

private:
    // Configurations and sheets are chosen in the same way.
    struct Choice {
        long files = 0;
        long outputs = 0;
        std::wstring name;

        static Choice Read(IUnknown* task, const wchar_t* files, const wchar_t* outputs, const wchar_t* name);
        std::wstring Label(const std::wstring& actual_name, const TextId& all) const;
        bool LabelsByName() const;
    };

    Choice sheets_;
    Choice configurations_;
    bool exports_flat_patterns_ = false;
};
