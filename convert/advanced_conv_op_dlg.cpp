/*
 * Finds the option dialog that belongs to an output format and runs it inside a modal frame, or
 * without a window to save the stored options or just check them. One table ties formats to
 * dialogs, and both the free functions and the frame look formats up in it. Every way in first
 * builds a fresh child through CreateOptionsChild, since the child holds the option values and
 * does the loading, validating and saving.
 */
#include "convert/advanced_conv_op_dlg.h"

#include <algorithm>

#include "convert/conv_op_dwg_dxf_dlg.h"
#include "convert/format_options.h"
#include "platform/base/text.h"
#include "resources/convert_options_ids.h"

namespace {

constexpr int kNarrowestHost = 480;

constexpr TextId kTitle{22, L"Advanced Scripting Options (%s)"};

template <class Dialog>
std::unique_ptr<CConvOpDlg> Make(IArxTask& task, HWND parent) {
    return std::make_unique<Dialog>(task, parent);
}

// A format without a twin repeats itself in twin_format, so the search needs no special value for
// "none".
struct OptionDialog {
    ConvFormatId format;
    ConvFormatId twin_format;
    std::unique_ptr<CConvOpDlg> (*make)(IArxTask&, HWND);
    const wchar_t* help_topic;
};

using enum ConvFormatId;

constexpr OptionDialog kOptionDialogs[] = {
    {Pdf, Pdf, Make<CConvOpPDFDlg>, L"ConvOpPDFDlg"},
    {Lumeview, Lumeview, Make<CConvOpLumeviewDlg>, L"ConvOpLumeviewDlg"},
    {Vrml, Vrml, Make<CConvOpVRMLDlg>, L"ConvOpVRMLDlg"},
    {Acis, Acis, Make<CConvOpACISDlg>, L"ConvOpACISDlg"},
    {Parasolid, ParasolidBinary, Make<CConvOpParasolidDlg>, L"ConvOpParasolidDlg"},
    {Iges, Iges, Make<CConvOpIGESDlg>, L"ConvOpIGESDlg"},
    {Step, Step, Make<CConvOpSTEPDlg>, L"ConvOpStepDlg"},
    {Stl, Stl, Make<CConvOpSTLDlg>, L"ConvOpSTLDlg"},
    {Tif, Photoshop, Make<CConvOpTifPsdDlg>, L"ConvOpTifPsdDlg"},
    {Dwg, Dxf, Make<CConvOpDWG_DXFDlg>, L"ConvOpDWG_DXFDlg"},
};

// The label up to its extensions. Without a label, that of the format list.
std::wstring FormatName(ConvFormatId format, const std::wstring& label) {
    // "Adobe PDF (*.pdf)" gives "Adobe PDF"; a label without a parenthesis is taken whole, because
    // find then returns npos.
    const auto row = std::ranges::find(kConvFormats, format, &ConvFormat::id);
    const std::wstring text = label.empty() && row != std::end(kConvFormats) ? Translate(row->label) : label;
    return base::Trim(text.substr(0, text.find(L'(')));
}

// Null for a format without options, such as Jpeg. The result points into the table, so two
// results are equal exactly when they are the same row.
const OptionDialog* FindOptionDialog(ConvFormatId format) {
    const auto found = std::ranges::find_if(
        kOptionDialogs, [&](const OptionDialog& each) { return each.format == format || each.twin_format == format; });
    return found != std::end(kOptionDialogs) ? found : nullptr;
}

}  // namespace

bool HasOptions(ConvFormatId format) {
    return FindOptionDialog(format) != nullptr;
}

bool ShareOptions(ConvFormatId format, ConvFormatId other) {
    // The first test keeps two formats without options from counting as a pair, as null would
    // equal null.
    return FindOptionDialog(format) && FindOptionDialog(format) == FindOptionDialog(other);
}

std::vector<ConvFormatId> FormatsWithOwnOptions() {
    std::vector<ConvFormatId> formats;
    for (const OptionDialog& dialog : kOptionDialogs) formats.push_back(dialog.format);
    return formats;
}

CAdvancedConvOpDlg::CAdvancedConvOpDlg(IArxTask& task, ConvFormatId format, std::wstring label, IArxVault& vault,
                                       HWND parent)
    : LocalizedDialog(IDD_OPTIONS_HOST, L"AdvancedConvOpDlg", parent),
      task_(&task),
      vault_(&vault),
      format_(format),
      label_(std::move(label)),
      parent_(parent) {
    // A reset changes the child's values only; the task is written on OK.
    OnClick(IDC_OPTIONS_RESET, [this] { child_->LoadOptions(true); });
    OnClick(IDC_OPTIONS_HELP, [this] { ShowHelp(nullptr, FindOptionDialog(format_)->help_topic, kStringFile, 0); });
}

void CAdvancedConvOpDlg::SaveOptionsSilently(OptionReport report) {
    // The frame has no window here, so the child gets the outer parent and no window either. Its
    // OnOK then skips validation and leaves alone what it could not load, which is why the load
    // must come first.
    CreateOptionsChild(parent_);
    child_->LoadOptions(false, report);
    child_->OnOK();
}

void CAdvancedConvOpDlg::NoteUnusableOptions() {
    CreateOptionsChild(parent_);
    child_->LoadOptions(false, OptionReport::Noted);
}

void CAdvancedConvOpDlg::OnInitDialog() {
    SetText(base::Format(Translate(kTitle), FormatName(format_, label_)));
    AnchorControls({IDOK, IDCANCEL, IDC_OPTIONS_HELP}, kAnchorRight | kAnchorBottom);
    AnchorControl(IDC_OPTIONS_RESET, kAnchorLeft | kAnchorBottom);

    // The child's size is known once its window exists, so the frame is fitted around it
    // afterwards.
    CreateOptionsChild(Handle());
    child_->CreateChild(Handle());
    // On top, which is also first in the tab order.
    SetWindowPos(child_->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    FitAroundChild();
    // With TRUE the message takes a window handle instead of a direction.
    Send(WM_NEXTDLGCTL, GetNextDlgTabItem(Handle(), nullptr, FALSE), TRUE);
}

void CAdvancedConvOpDlg::OnOK() {
    child_->OnOK();
    // A refused input leaves the frame open for correction.
    if (!child_->GetValidationError()) End(IDOK);
}

void CAdvancedConvOpDlg::CreateOptionsChild(HWND parent) {
    // A format without options ends here, at Require.
    child_ = com::Require(FindOptionDialog(format_)).make(*task_, parent);
    child_->SetVault(*vault_);
    child_->SetFormatName(FormatName(format_, label_));
}

void CAdvancedConvOpDlg::FitAroundChild() const {
    const RECT host = ScreenRect(), place = GetControlRect(IDC_OPTIONS_PLACE), child = child_->Rect();
    // The frame keeps its surroundings: a host 600 high with a place of 300 and a child of 420
    // becomes 720 high.
    const int width = ui::Width(host) - ui::Width(place) + ui::Width(child);
    Resize(std::max(width, CDPIHelper::get().scaleX(kNarrowestHost)),
           ui::Height(host) - ui::Height(place) + ui::Height(child));
}
