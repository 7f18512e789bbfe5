#include "print/margins_dlg.h"

#include "common/setting_rules.h"
#include "common/task_vars.h"

namespace {

// Millimetres inside the paper's edge.
void Exchange(const ui::DataExchange& exchange, int id, float& margin) {
    exchange.Number(id, margin, 0, kLargestMargin);
}

void Exchange(const ui::DataExchange& exchange, int id, std::wstring& text) {
    exchange.Text(id, text);
}

}  // namespace

CMarginsDlg::CMarginsDlg() : LocalizedDialog(IDD_MARGINS, L"MarginsDlg") {
    OnClick(IDC_MARGINS_PROMPT, IDC_MARGINS_FIXED, &CMarginsDlg::UpdateControls);
    OnClick(IDC_HEADER_NONE, IDC_HEADER_FIXED, &CMarginsDlg::UpdateControls);
    OnClick(IDC_FOOTER_NONE, IDC_FOOTER_FIXED, &CMarginsDlg::UpdateControls);
}

void CMarginsDlg::ForEachBlock(const auto& visit) {
    visit(margins_);
    visit(header_);
    visit(footer_);
}

// The three types first.
void CMarginsDlg::ForEachVariable(const auto& visit) {
    ForEachBlock([&](auto& block) { visit(block.names.type_variable, block.type); });
    ForEachBlock([&](auto& block) {
        for (size_t i = 0; i < block.values.size(); ++i) visit(block.names.variables[i], block.values[i]);
    });
}

void CMarginsDlg::DoDataExchange(ui::DataExchange& exchange) {
    ForEachBlock([&](auto& block) {
        exchange.Radio(block.first_radio, block.type);
        for (int i = 0; i < std::ssize(block.values); ++i)
            Exchange(exchange, block.names.first_edit + i, block.values[i]);
    });
}

HRESULT CMarginsDlg::Load(IArxTaskSetup& setup) {
    TaskVarSequence variables(setup);
    ForEachVariable([&](const wchar_t* name, auto& field) { variables.Load(name, field); });
    UpdateData(false);
    UpdateControls();
    return variables.Result();
}

HRESULT CMarginsDlg::Save(IArxTaskSetup& setup) {
    TaskVarSequence variables(setup);
    ForEachVariable([&](const wchar_t* name, const auto& field) { variables.Save(name, field); });
    return variables.Result();
}

void CMarginsDlg::UpdateControls() {
    ForEachBlock([this](const auto& block) {
        for (int i = 0; i < std::ssize(block.values); ++i) {
            EnableControl(block.names.first_edit + i, IsChecked(block.fixed_radio));
        }
    });
}
