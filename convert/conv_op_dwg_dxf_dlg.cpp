/*
 * Edits the DWG and DXF options, most of them through a table of variables, controls, defaults and
 * enabling rules that the base class works from. The map file path and the merging distance are
 * texts kept beside the table. The sheet metal check boxes are stored one by one and also packed
 * into a single number, which is recomputed whenever the options are described. Folding the sheet
 * metal group resizes this dialog and then the host around it.
 */
#include "convert/conv_op_dwg_dxf_dlg.h"

#include "common/state_icons.h"
#include "common/task_var_names.h"
#include "common/vault_paths.h"
#include "convert/path_patterns.h"
#include "platform/ui/message_box.h"
#include "resources/convert_options_ids.h"

namespace {

constexpr int kSheetMetalGroup = 500;
constexpr int kBoldPoints = 8;
constexpr int kCollapsedTextGap = 6;
// The strip at the right of the collapsed icon that does not react to a click.
constexpr int kCollapsedDeadWidth = 8;
// The value that a Win32 list reports when nothing is selected.
constexpr int kNoChoice = -1;

constexpr TextId kSelectEntity{192, L"Please select at least one entity to proceed with conversion."};
constexpr TextId kSheetMetalCaption{493, L"DWG\\DXF conversion of Sheet-Metal Flat-Pattern"};

constexpr wchar_t kGeometry[] = L"SheetMetalGeometry";
constexpr wchar_t kHiddenEdges[] = L"SheetMetalHiddenEdges";
constexpr wchar_t kBendLines[] = L"SheetMetalBendLines";
constexpr wchar_t kSketches[] = L"SheetMetalSketches";
constexpr wchar_t kLibraryFeatures[] = L"SheetMetalLibraryFeatures";
constexpr wchar_t kFormingTools[] = L"SheetMetalFormingTools";
constexpr wchar_t kBoundingBox[] = L"SheetMetalBoundingBox";
constexpr wchar_t kMergeCoplanar[] = L"SheetMetalMergeCoplanar";
constexpr wchar_t kPackedEntities[] = L"SheetMetalOptions";
constexpr wchar_t kMergingDistance[] = L"Dxf_End_Point_Merging";

constexpr ListItem kVersions[] = {{0, {0, L"R12"}},        {1, {0, L"R13"}},        {2, {0, L"R14"}},
                                  {3, {0, L"R2000-2002"}}, {4, {0, L"R2004-2006"}}, {5, {0, L"R2007-2009"}},
                                  {6, {0, L"R2010"}},      {7, {0, L"R2013"}},      {8, {0, L"R2018"}}};
constexpr ListItem kFonts[] = {{0, {0, L"AutoCAD STANDARD only"}}, {1, {0, L"TrueType"}}};
constexpr ListItem kLineStyles[] = {{0, {0, L"AutoCAD Standard Styles"}}, {1, {0, L"KORVANE Custom Styles"}}};

// The last column is the default, so a new task gets version 3, "R2000-2002". The two rows with an
// empty control have no place in the window: the coplanar choice keeps its loaded value, and the
// packed number is computed.
constexpr Option kOptions[] = {
    {kGeometry, VT_I4, CheckBox(IDC_DXF_GEOMETRY), 1},
    {kHiddenEdges, VT_I4, CheckBox(IDC_DXF_HIDDEN_EDGES), 1},
    {kBendLines, VT_I4, CheckBox(IDC_DXF_BEND_LINES), 1},
    {kSketches, VT_I4, CheckBox(IDC_DXF_SKETCHES), 1},
    {kLibraryFeatures, VT_I4, CheckBox(IDC_DXF_LIBRARY_FEATURES), 1},
    {kFormingTools, VT_I4, CheckBox(IDC_DXF_FORMING_TOOLS), 1},
    {kBoundingBox, VT_I4, CheckBox(IDC_DXF_BOUNDING_BOX), 1},
    {kMergeCoplanar, VT_I4, {}, 0},
    {kPackedEntities, VT_I4, {}, 0},
    {vars::kSheetMetalExportAs, VT_I4, Radios(IDC_DXF_SINGLE_FILE, 0, IDC_DXF_SEPARATE_FILES, 1), 0},
    {L"EnableMapFile", VT_I4, CheckBox(IDC_DXF_USE_MAP), 0},
    {L"Dxf_Version", VT_I4, DropList(IDC_DXF_VERSION, kVersions), 3},
    {L"Dxf_Font", VT_I4, DropList(IDC_DXF_FONT, kFonts), 0},
    {L"Dxf_Line_Style", VT_I4, DropList(IDC_DXF_LINE_STYLE, kLineStyles), 0},
    {L"Dxf_Enable_Endpoint_Merging", VT_BOOL, CheckBox(IDC_DXF_MERGE), 0},
    {L"Dxf_High_Quality", VT_BOOL, CheckBox(IDC_DXF_QUALITY), 0},
    {L"Dxf_Splines_Export", VT_I4, Radios(IDC_DXF_AS_SPLINES, 0, IDC_DXF_AS_POLYLINES, 1), 0},
};

// The three rows that depend on the geometry box match needs_geometry in kEntityBits, and the two
// have to change together.
constexpr EnablingRule kRules[] = {
    {IDC_DXF_HIDDEN_EDGES, IDC_DXF_GEOMETRY},  {IDC_DXF_LIBRARY_FEATURES, IDC_DXF_GEOMETRY},
    {IDC_DXF_FORMING_TOOLS, IDC_DXF_GEOMETRY}, {IDC_DXF_MAP_PATH, IDC_DXF_USE_MAP},
    {IDC_DXF_MAP_MENU, IDC_DXF_USE_MAP},       {IDC_DXF_MERGE_DISTANCE, IDC_DXF_MERGE},
    {IDC_DXF_QUALITY, IDC_DXF_MERGE},
};

constexpr OptionTable kTable{IDD_DXF_OPTIONS, L"ConvOpDWG_DXFDlg", kOptions, kRules};

// The bits of SheetMetalOptions.
struct EntityBit {
    const wchar_t* key;
    int bit;
    // The bit counts only while geometry is chosen too, even if the option's own variable is still
    // set.
    bool needs_geometry = false;
};

// With the defaults all seven bits are set, which makes 2159; the coplanar bit adds 16, for 2175.
constexpr EntityBit kEntityBits[] = {
    {kGeometry, 1 << 0},    {kHiddenEdges, 1 << 1, true},     {kBendLines, 1 << 2},
    {kSketches, 1 << 3},    {kLibraryFeatures, 1 << 5, true}, {kFormingTools, 1 << 6, true},
    {kBoundingBox, 1 << 11}};
// Inverted against its option: set when coplanar faces are not merged. Hence it has no row above.
constexpr int kKeepCoplanarBit = 1 << 4;

}  // namespace

CConvOpDWG_DXFDlg::FoldingCaption::FoldingCaption(int dead_width, std::function<void()> on_icon_click) {
    // The width and the handler are captured by value, as the constructor's parameters are gone
    // when a click arrives.
    OnMessage(WM_LBUTTONDOWN, [this, dead_width, on_icon_click = std::move(on_icon_click)](const ui::Message& click) {
        RECT icon = IconRect();
        icon.right -= dead_width;
        if (PtInRect(&icon, click.Point())) on_icon_click();
    });
}

CConvOpDWG_DXFDlg::CConvOpDWG_DXFDlg(IArxTask& task, HWND parent)
    : TableOptionsDlg(kTable, task, parent),
      collapsed_caption_(kCollapsedDeadWidth, [this] { ToggleSheetMetalGroup(true); }),
      expanded_caption_(0, [this] { ToggleSheetMetalGroup(false); }) {
    OnClick(IDC_DXF_MAP_MENU, [this] { OfferVaultPathPattern(Item(IDC_DXF_MAP_MENU), map_file_editor_); });
}

void CConvOpDWG_DXFDlg::DoDataExchange(ui::DataExchange& exchange) {
    exchange.Text(IDC_DXF_MERGE_DISTANCE, merging_distance_);
    exchange.Bind(IDC_DXF_COLLAPSED, collapsed_caption_);
    exchange.Bind(IDC_DXF_EXPANDED, expanded_caption_);
    map_file_editor_.BindControl(exchange, IDC_DXF_MAP_PATH);
    // The editor's text is only fetched here. SyncControls puts it in.
    if (exchange.IsSaving()) map_file_path_ = map_file_editor_.GetText();
}

void CConvOpDWG_DXFDlg::OnInitDialog() {
    // The pattern and the callback come before the base's set-up, so that they are in place when
    // the stored path is put into the editor.
    AddVaultPathPattern(map_file_editor_);
    map_file_editor_.SetCallback(this);
    TableOptionsDlg::OnInitDialog();

    // Relies on the resource ids from geometry to bounding box being consecutive.
    for (int entity = IDC_DXF_GEOMETRY; entity <= IDC_DXF_BOUNDING_BOX; ++entity) AddControl(kSheetMetalGroup, entity);
    AddControls(kSheetMetalGroup, {IDC_DXF_SHEET_METAL, IDC_DXF_EXPANDED, IDC_DXF_ENTITIES_LABEL, IDC_DXF_BODIES_LABEL,
                                   IDC_DXF_SINGLE_FILE, IDC_DXF_SEPARATE_FILES});
    SetUpCaptions();
    // The group starts folded, once it has its members and both captions have their icons.
    ShowSheetMetalGroup(false);
}

void CConvOpDWG_DXFDlg::OnTokenEditChanged(TokenEdit& editor) {
    // With the root "C:\Vault", typing "C:\Vault\maps\a.txt" leaves "<VaultPath>\maps\a.txt" in
    // the field, while the example shows the full path. If setting the text calls back here, the
    // second pass finds no root at the start and changes nothing.
    SetItemText(IDC_DXF_MAP_EXAMPLE, BuildVaultPathExample(editor, Vault()));
    NormalizeVaultPath(editor, Vault());
}

void CConvOpDWG_DXFDlg::DescribeOptions(OptionBindings& bindings, bool reset) {
    TableOptionsDlg::DescribeOptions(bindings, reset);
    if (reset) map_file_path_ = merging_distance_ = L"";
    bindings[vars::kMapFilePath] = {VT_BSTR, &map_file_path_};
    bindings[kMergingDistance] = {VT_BSTR, &merging_distance_};
    // Has to follow the base call, which sets the defaults on a reset. A load may overwrite this
    // with the stored number, but OnOK describes the options again and so saves one that fits the
    // check boxes.
    Value(kPackedEntities) = SheetMetalOptions();
}

void CConvOpDWG_DXFDlg::SyncControls() {
    TableOptionsDlg::SyncControls();
    map_file_editor_.SetText(map_file_path_);
}

// A task may hold the position of a list in which nothing was chosen. The list then shows its default.
void CConvOpDWG_DXFDlg::AfterLoad() {
    // A save without a window keeps the stored -1, since nobody has seen the default that would
    // replace it.
    if (!Exists()) return;
    for (const Option& option : kOptions) {
        if (option.control.list && Value(option.key) == kNoChoice) Value(option.key) = option.initial;
    }
}

bool CConvOpDWG_DXFDlg::Validate() {
    // The coplanar bit is set even when no entity is chosen, so it is masked out. Hidden edges
    // without geometry give 16 alone and are refused too.
    if (SheetMetalOptions() & ~kKeepCoplanarBit) return true;
    ui::ShowMessage(Handle(), Translate(kSelectEntity), Translate(texts::kAdministration), MB_ICONEXCLAMATION);
    return false;
}

// Reads the check boxes' values from the table, not from the stored packed number.
int CConvOpDWG_DXFDlg::SheetMetalOptions() {
    int bits = Value(kMergeCoplanar) ? 0 : kKeepCoplanarBit;
    for (const auto& [key, bit, needs_geometry] : kEntityBits) {
        if (Value(key) && (!needs_geometry || Value(kGeometry))) bits |= bit;
    }
    return bits;
}

void CConvOpDWG_DXFDlg::SetUpCaptions() {
    const CDPIHelper& dpi = CDPIHelper::get();
    const LOGFONTW bold{.lfHeight = dpi.getORVXLogFontHeight(kBoldPoints),
                        .lfWeight = FW_BOLD,
                        .lfCharSet = DEFAULT_CHARSET,
                        .lfPitchAndFamily = FF_SWISS,
                        .lfFaceName = L"Segoe UI"};
    // A control does not copy the font it is given, so the member has to keep it for as long as
    // the controls use it.
    bold_font_.Reset(CreateFontIndirectW(&bold));
    for (const int id :
         {IDC_DXF_VERSION_LABEL, IDC_DXF_FONT_LABEL, IDC_DXF_LINE_STYLE_LABEL, IDC_DXF_MAP, IDC_DXF_MERGING,
          IDC_DXF_MERGE, IDC_DXF_QUALITY, IDC_DXF_SPLINES, IDC_DXF_AS_SPLINES, IDC_DXF_AS_POLYLINES}) {
        Item(id).SetFont(bold_font_.Get());
    }

    const SIZE size = dpi.getDesiredBitmapImageSize(kListImage);
    const auto set_up = [&](IconStatic& caption, const wchar_t* image, int text_x) {
        caption.SetIcon(Translate(kSheetMetalCaption), GetStateIcon(image).Get(), size, IconStatic::kDefault, text_x,
                        bold_font_.Get());
    };
    // The collapsed caption's text starts a gap further right than the expanded one's.
    set_up(collapsed_caption_, L"PNG_TREE_COLLAPSED", size.cx + kCollapsedTextGap);
    set_up(expanded_caption_, L"PNG_TREE_EXPANDED", size.cx);
}

void CConvOpDWG_DXFDlg::ShowSheetMetalGroup(bool show) {
    ShowGroup(kSheetMetalGroup, show);
    // The expanded caption belongs to the group and follows it; the collapsed one takes its place.
    collapsed_caption_.Show(!show);
    Resize(ui::Width(Rect()), GetControlRect(show ? IDC_DXF_SHEET_METAL : IDC_DXF_COLLAPSED).bottom);
}

// The host grows and shrinks with the dialog.
void CConvOpDWG_DXFDlg::ToggleSheetMetalGroup(bool show) {
    const RECT host = Parent().ScreenRect();
    // Measured before the change, as the dialog's own height is about to differ. A host of 600
    // around a dialog of 450 has a surround of 150, so folding the dialog to 250 shrinks the host
    // to 400.
    const int surround = ui::Height(host) - ui::Height(Rect());
    ShowSheetMetalGroup(show);
    Parent().Resize(ui::Width(host), surround + ui::Height(Rect()));
    Repaint();
}
