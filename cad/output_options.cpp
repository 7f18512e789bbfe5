#include "cad/output_options.h"

#include "engine/output_choices.h"

namespace {

constexpr TextId kAllConfigurations{169, L"All configurations"};
constexpr TextId kAllSheets{170, L"All sheets"};

constexpr long kExportAsFlatPatterns = 1;

}  // namespace

OutputOptions OutputOptions::Read(IUnknown* task) {
    OutputOptions options;
    options.sheets_ = Choice::Read(task, vars::kFileSheets, vars::kOutputSheets, vars::kNamedSheet);
    options.configurations_ = Choice::Read(task, vars::kFileConfs, vars::kOutputConfs, vars::kNamedConf);
    options.exports_flat_patterns_ = GetTaskInt(task, vars::kSheetMetalExportAs) == kExportAsFlatPatterns;
    return options;
}

std::wstring OutputOptions::ConfigurationLabel(const std::wstring& actual_name) const {
    return configurations_.Label(actual_name, kAllConfigurations);
}

std::wstring OutputOptions::SheetLabel(const std::wstring& actual_name) const {
    return sheets_.Label(actual_name, kAllSheets);
}

OutputOptions::Choice OutputOptions::Choice::Read(IUnknown* task, const wchar_t* files, const wchar_t* outputs,
                                                  const wchar_t* name) {
    return {GetTaskIntOrDefault(task, files), GetTaskIntOrDefault(task, outputs),
            GetTaskText(task, name).value_or(L"")};
}

std::wstring OutputOptions::Choice::Label(const std::wstring& actual_name, const TextId& all) const {
    if (!LabelsByName()) return outputs & kOutputAll ? Translate(all) : name;
    return actual_name;
}

bool OutputOptions::Choice::LabelsByName() const {
    return (files & kFilePerItem) || !(outputs & (kOutputAll | kOutputNamed));
}
