/*
 * Handles the assembly and part tabs of a 3D PDF task, with their theme folder and views; a
 * ViewTabKind tells the two apart. The chosen primary views are kept as bits in primary_views_,
 * and the buttons' images are redrawn from them after each change. The path and the checks stay in
 * their controls until Save reads them. Load must set the checks before it hides locked settings
 * or settles the view buttons, because both steps read them.
 */
#include "convert/view_tab.h"

#include "common/state_icons.h"
#include "common/task_vars.h"
#include "common/vault_paths.h"
#include "convert/group_frame.h"
#include "convert/path_patterns.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/button.h"
#include "resources/convert_ids.h"

struct ViewTabKind {
    int dialog;
    const wchar_t *path_variable, *checks_variable, *views_variable;
    int theme_box, path_label, path, path_menu, example, allow_theme;
    int views_box, views_label, views_3d, primary_views, first_view, allow_views;
};

namespace {

// A view button is in two groups: kButtonGroup enables it with the primary views check, and
// kViewsGroup shows and moves it with its frame.
enum Group { kButtonGroup = 1, kViewsGroup = 2, kThemeGroup = 4 };

// These bits share one task variable, separate from the one that holds the chosen primary views.
enum ThemeAndViewsChecks : long { kAllowTheme = 1, kPrimaryViews = 2, k3dViews = 4, kAllowViews = 8 };

constexpr wchar_t kSection[] = L"AsmPartTemplateDlg";
constexpr std::wstring_view kThemeFile = L"theme.xml";
constexpr int kFirstToolTip = 501;

// clang-format off
constexpr ViewTabKind kAssembly{
    IDD_ASM_TAB, vars::kAsm3DPDFThemePath, vars::kAsmThemeAndViewsChecks, vars::kAsmPrimaryViews,
    IDC_ASM_THEME, IDC_ASM_PATH_LABEL, IDC_ASM_PATH, IDC_ASM_PATH_MENU, IDC_ASM_EXAMPLE, IDC_ASM_ALLOW_THEME,
    IDC_ASM_VIEWS, IDC_ASM_VIEWS_LABEL, IDC_ASM_3D_VIEWS, IDC_ASM_PRIMARY_VIEWS, IDC_ASM_FIRST_VIEW,
    IDC_ASM_ALLOW_VIEWS};

constexpr ViewTabKind kPart{
    IDD_PART_TAB, vars::kPart3DPDFThemePath, vars::kPartThemeAndViewsChecks, vars::kPartPrimaryViews,
    IDC_PART_THEME, IDC_PART_PATH_LABEL, IDC_PART_PATH, IDC_PART_PATH_MENU, IDC_PART_EXAMPLE, IDC_PART_ALLOW_THEME,
    IDC_PART_VIEWS, IDC_PART_VIEWS_LABEL, IDC_PART_3D_VIEWS, IDC_PART_PRIMARY_VIEWS, IDC_PART_FIRST_VIEW,
    IDC_PART_ALLOW_VIEWS};
// clang-format on

struct ViewButton {
    int offset;  // Of its id, and of its tool tip's.
    long bit;
    const wchar_t* image;
    const wchar_t* chosen_image;
};

// The rows must stay in the order of their offsets, as OnViewButton uses an offset as the index.
// The bits follow another order and are what Save stores, so changing one would alter the meaning
// of existing tasks.
constexpr ViewButton kViewButtons[] = {
    {VIEW_TOP, 16, L"PNG_VIEW_ORIENT_TOP", L"PNG_VIEW_TOP"},
    {VIEW_FRONT, 4, L"PNG_VIEW_ORIENT_FRONT", L"PNG_VIEW_FRONT"},
    {VIEW_BOTTOM, 32, L"PNG_VIEW_ORIENT_BOTTOM", L"PNG_VIEW_BOTTOM"},
    {VIEW_RIGHT, 128, L"PNG_VIEW_ORIENT_RIGHT", L"PNG_VIEW_RIGHT"},
    {VIEW_ISOMETRIC, 256, L"PNG_VIEW_ORIENT_ISOMETRIC", L"PNG_VIEW_ISOMETRIC"},
    {VIEW_DIMETRIC, 512, L"PNG_VIEW_ORIENT_DIMETRIC", L"PNG_VIEW_DIMETRIC"},
    {VIEW_TRIMETRIC, 1024, L"PNG_VIEW_ORIENT_TRIMETRIC", L"PNG_VIEW_TRIMETRIC"},
    {VIEW_LEFT, 64, L"PNG_VIEW_ORIENT_LEFT", L"PNG_VIEW_LEFT"},
    {VIEW_BACK, 8, L"PNG_VIEW_ORIENT_BACK", L"PNG_VIEW_BACK"},
};

// Load and Save share this mapping, so each check is written to the bit that it is read from.
std::array<std::pair<int, long>, 4> CheckBits(const ViewTabKind& kind) {
    return {{{kind.allow_theme, kAllowTheme},
             {kind.primary_views, kPrimaryViews},
             {kind.views_3d, k3dViews},
             {kind.allow_views, kAllowViews}}};
}

}  // namespace

CAsmTemplateDlg::CAsmTemplateDlg(IArxVault& vault, PageMode mode) : ViewTab(kAssembly, vault, mode) {}

CPartTemplateDlg::CPartTemplateDlg(IArxVault& vault, PageMode mode) : ViewTab(kPart, vault, mode) {}

ViewTab::ViewTab(const ViewTabKind& kind, IArxVault& vault, PageMode mode)
    : LocalizedDialog(kind.dialog, kSection), kind_(kind), vault_(vault), mode_(mode) {
    OnClick(kind.path_menu, &ViewTab::OnThemePathMenu);
    OnClick(kind.primary_views, &ViewTab::OnPrimaryViews);
    // One handler takes the whole range of ids, which must therefore run on without a gap.
    OnClick(kind.first_view + VIEW_TOP, kind.first_view + VIEW_BACK, &ViewTab::OnViewButton);
}

void ViewTab::DoDataExchange(ui::DataExchange& exchange) {
    theme_path_.BindControl(exchange, kind_.path);
}

void ViewTab::OnInitDialog() {
    UseTabBackground();
    AddVaultPathPattern(theme_path_);
    theme_path_.SetCallback(this);

    AddControls(kThemeGroup, {kind_.theme_box, kind_.path_label, kind_.path, kind_.path_menu, kind_.example});
    AddControls(kViewsGroup, {kind_.views_box, kind_.views_label, kind_.views_3d, kind_.primary_views});
    // Hidden at launch, these checks still hold the permissions that HideLockedSettings reads and
    // Save writes back.
    ShowControls({kind_.allow_theme, kind_.allow_views}, mode_ == PageMode::SetUp);
    for (const ViewButton& view : kViewButtons) {
        const int id = kind_.first_view + view.offset;
        AddControl(kButtonGroup, id);
        AddControl(kViewsGroup, id);
        AddToolTip(id, Translate({kFirstToolTip + view.offset, L"View", kSection}).c_str());
    }
}

void ViewTab::OnTokenEditChanged(TokenEdit& editor) {
    SetItemText(kind_.example, BuildVaultPathExample(editor, &vault_));
    NormalizeVaultPath(editor, &vault_);
}

void ViewTab::Load(IUnknown& task) {
    std::wstring folder = GetTaskText(&task, kind_.path_variable).value_or(L"");
    if (folder.ends_with(kThemeFile)) folder.resize(folder.size() - kThemeFile.size());
    theme_path_.SetText(folder);

    const auto stored = GetTaskInt(&task, kind_.checks_variable);
    // The default is 1 + 4 + 8 = 13: both permissions and the 3D view, without primary views.
    const long checks = stored.value_or(kAllowTheme | k3dViews | kAllowViews);
    for (const auto& [id, bit] : CheckBits(kind_)) SetChecked(id, checks & bit);
    // The default bits fill the checks but do not count as a permission, so a stored value is
    // needed as well.
    user_may_change_ = stored && (checks & (kAllowTheme | kAllowViews));
    if (mode_ == PageMode::Launch) HideLockedSettings();

    primary_views_ = GetTaskInt(&task, kind_.views_variable).value_or(0);
    // If the primary views check is off, this clears the bits just loaded, so no unseen choice is
    // kept.
    OnPrimaryViews();
}

void ViewTab::Save(IUnknown& task) const {
    const std::wstring folder = base::TrimRight(theme_path_.GetText());
    // An empty folder stays empty, so that theme.xml is stored alone and not behind a backslash.
    // C:\Styles gives C:\Styles\theme.xml, from which Load takes the file name off again.
    std::wstring theme = folder.empty() ? folder : base::WithTrailingBackslash(folder);
    SetTaskVar(&task, kind_.path_variable, theme.append(kThemeFile));

    long checks = 0;
    for (const auto& [id, bit] : CheckBits(kind_)) checks |= IsChecked(id) ? bit : 0;
    SetTaskVar(&task, kind_.checks_variable, checks);
    SetTaskVar(&task, kind_.views_variable, primary_views_);
}

// With primary views checked, at least one button must be chosen, even if the 3D view is checked
// too. Without them the 3D view is required.
bool ViewTab::ViewsMissing() const {
    return IsChecked(kind_.primary_views) ? primary_views_ == 0 : !IsChecked(kind_.views_3d);
}

void ViewTab::HideLockedSettings() {
    ShowGroup(kViewsGroup, IsChecked(kind_.allow_views));
    // The theme frame is refitted to end at the example line, and the views group follows by the
    // negated result.
    MoveGroup(kViewsGroup, 0, -FitGroupFrame(*this, kind_.theme_box, kind_.example));
    if (IsChecked(kind_.allow_theme)) return;
    ShowGroup(kThemeGroup, false);
    // A locked theme group gives its place to the views. With frame tops of 10 and 120 the shift
    // is -110.
    MoveGroup(kViewsGroup, 0, GetControlRect(kind_.theme_box).top - GetControlRect(kind_.views_box).top);
}

void ViewTab::OnThemePathMenu() const {
    OfferVaultPathPattern(Item(kind_.path_menu), theme_path_);
}

void ViewTab::OnPrimaryViews() {
    // Clearing the check drops the choice, so checking it again starts with no view.
    if (!IsChecked(kind_.primary_views)) primary_views_ = 0;
    EnableGroup(kButtonGroup, IsChecked(kind_.primary_views));
    ShowViewImages();
}

void ViewTab::OnViewButton(int id) {
    // Exclusive or flips the one bit and keeps the others. With top chosen, a click on front turns
    // 16 into 20, and a second click gives 16 again.
    primary_views_ ^= kViewButtons[id - kind_.first_view].bit;
    ShowViewImages();
}

void ViewTab::ShowViewImages() {
    for (const ViewButton& view : kViewButtons) {
        ui::Bitmap image = GetStateImage(primary_views_ & view.bit ? view.chosen_image : view.image);
        Item<ui::Button>(kind_.first_view + view.offset).SetImage(image.Get());
        // The button gets its new image before this assignment releases the old one, so it is
        // never left with a bitmap that is gone. The array keeps the new one alive while the
        // button shows it.
        images_.at(view.offset) = std::move(image);
    }
}
