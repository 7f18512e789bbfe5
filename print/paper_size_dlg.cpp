#include "print/paper_size_dlg.h"

#include "common/task_vars.h"
#include "platform/ui/up_down.h"
#include "print/paper_sizes.h"

CPaperSizeDlg::CPaperSizeDlg() : LocalizedDialog(IDD_PAPER, L"PaperSizeDlg"), paper_(kA4Paper) {
    OnClick(IDC_PAPER_FIT, IDC_PAPER_FIXED_SCALE, &CPaperSizeDlg::UpdateControls);
}

void CPaperSizeDlg::DoDataExchange(ui::DataExchange& exchange) {
    exchange.Bind(IDC_PAPER_SIZE, paper_combo_);
    exchange.Check(IDC_PAPER_FROM_DRAWING, use_drawing_info_);
    exchange.Check(IDC_PAPER_ALLOW_SIZE, allow_size_change_);
    exchange.Radio(IDC_PAPER_PORTRAIT, orientation_);
    exchange.Check(IDC_PAPER_ALLOW_ORIENTATION, allow_orientation_change_);
    exchange.Check(IDC_PAPER_FIT, scale_to_fit_);
    exchange.Check(IDC_PAPER_ALLOW_SCALE, allow_scale_change_);
    exchange.Number(IDC_PAPER_SCALE, scale_, kSmallestScale, kLargestScale);
    if (exchange.IsSaving()) {
        paper_ = static_cast<int>(paper_combo_.SelectedData().value_or(paper_));
    } else {
        paper_combo_.SelectData(paper_);
        SetChecked(IDC_PAPER_FIXED_SCALE, !scale_to_fit_);
    }
}

void CPaperSizeDlg::OnInitDialog() {
    for (const PaperSizeEntry& paper : ListedPaperSizes()) paper_combo_.Add(paper.name, paper.id);
    paper_combo_.SelectData(paper_);
    const auto spin = Item<ui::UpDown>(IDC_PAPER_SPIN);
    spin.SetRange(kSmallestScale, kLargestScale);
    spin.SetBuddy(Item(IDC_PAPER_SCALE));
}

HRESULT CPaperSizeDlg::Load(IArxTaskSetup& setup) {
    const HRESULT result = com::FirstFailure({
        LoadTaskVar(setup, vars::kUseDrawingInfo, use_drawing_info_),
        LoadTaskVar(setup, vars::kDefaultPaperSize, paper_),
        LoadTaskVar(setup, vars::kUserSizeChange, allow_size_change_),
        LoadTaskVar(setup, vars::kDefaultOrientation, orientation_),
        LoadTaskVar(setup, vars::kUserOrientationChange, allow_orientation_change_),
        LoadTaskVar(setup, vars::kScaleToFit, scale_to_fit_),
        LoadTaskVar(setup, vars::kScaleValue, scale_),
        LoadTaskVar(setup, vars::kUserScaleChange, allow_scale_change_),
    });
    UpdateData(false);
    UpdateControls();
    return result;
}

HRESULT CPaperSizeDlg::Save(IArxTaskSetup& setup) const {
    return TaskVarSequence(setup)
        .Save(vars::kUseDrawingInfo, use_drawing_info_)
        .Save(vars::kDefaultPaperSize, paper_)
        .Save(vars::kUserSizeChange, allow_size_change_)
        .Save(vars::kDefaultOrientation, orientation_)
        .Save(vars::kUserOrientationChange, allow_orientation_change_)
        .Save(vars::kScaleToFit, scale_to_fit_)
        .Save(vars::kScaleValue, scale_)
        .Save(vars::kUserScaleChange, allow_scale_change_)
        .Result();
}

void CPaperSizeDlg::UpdateControls() {
    EnableControls({IDC_PAPER_SCALE, IDC_PAPER_SPIN, IDC_PAPER_ALLOW_SCALE}, IsChecked(IDC_PAPER_FIXED_SCALE));
}
