// The print launch dialog's window.
#include "print/print_ui_dlg.h"

#include "common/error_text.h"
#include "platform/com/get.h"
#include "platform/ui/button.h"
#include "platform/ui/message_box.h"
#include "platform/ui/up_down.h"
#include "print/print_settings.h"
#include "resources/pages_ids.h"

namespace {

constexpr SIZE kSmallestSize{500, 540};

constexpr TextId kAsBuiltTip{123, L"Referenced version", L"TS", L"RefDlg"};
constexpr TextId kLatestTip{124, L"Latest version", L"TS", L"RefDlg"};

}  // namespace

bool ShowPrintLaunchDialog(IArxVault& vault, const ArxCmd* command, ArxCmdDataArray items, bool show) {
    if (!command) {
        ui::ShowMessage(nullptr, L"ArxCmd struct is NULL", L"KORVANE Print Add-In", MB_SYSTEMMODAL);
        return false;
    }
    const HWND parent = FromArxWindow(command->window);
    const auto instance = com::TryAs<IArxTaskInstance>(command->object);
    if (!instance) {
        ui::ShowMessage(parent, L"Failed to get IArxTaskInstance ptr from ArxCmd");
        return false;
    }
    return PrintUIDlg(vault, *instance, com::Require(items), show, parent).DoModal() == IDOK;
}

PrintUIDlg::PrintUIDlg(IArxVault& vault, IArxTaskInstance& instance, SAFEARRAY*& items, bool show, HWND parent)
    : CDllDlg(IDD_PRINT, L"PrintUIDlg", instance, parent),
      vault_(vault),
      items_(items),
      show_(show),
      asks_version_(Setting(vars::kReferenceVersionType, kPromptForVersion) == kPromptForVersion),
      lists_latest_(Setting(vars::kReferenceVersionType, kVersionAsBuilt) != kVersionAsBuilt),
      margins_tab_(instance) {
    AfterMessage(WM_SIZE, &PrintUIDlg::OnSize);
    OnMessage(WM_ERASEBKGND, &PrintUIDlg::OnEraseBkgnd);
    OnNotify(IDC_PRINT_TABS, TCN_SELCHANGE, &PrintUIDlg::OnTabSelChange);
    OnClick(IDC_PRINT_LATEST, IDC_PRINT_AS_BUILT, &PrintUIDlg::OnVersionButton);
    OnCommand(IDC_PRINT_COPIES, EN_CHANGE, &PrintUIDlg::UpdateTotal);
    OnCommand(IDC_PRINT_PAPER, CBN_SELCHANGE, &PrintUIDlg::OnPaperSizeChange);
}

void PrintUIDlg::OnInitDialog() {
    SetItemText(IDOK, Translate(texts::kPrint));
    SetUpImages();
    ShowControls({IDC_PRINT_VERSION_LABEL, IDC_PRINT_AS_BUILT, IDC_PRINT_LATEST}, asks_version_);
    AddTabs();
    if (!CreateTreeControl()) return End(IDCANCEL);

    const auto spin = Item<ui::UpDown>(IDC_PRINT_SPIN);
    spin.SetRange(kSmallestScale, kLargestScale);
    spin.SetBuddy(Item(IDC_PRINT_SCALE));
    // Hidden, the tab is made all the same: what it writes untouched is the user's choice too.
    if (margins_tab_.IsNeeded()) margins_tab_.Create(Handle());
    if (!show_) return End(PrintsEverySelectedFile() && SaveMarginsTab() && UpdateData() ? IDOK : IDCANCEL);

    AnchorEverything();
    size_grip_.Create(*this, IDC_SIZE_GRIP);
    OnTabSelChange();
}

void PrintUIDlg::OnOK() {
    if (!SaveMarginsTab()) {
        tabs_.Select(1);
        ShowCurrentTab();
    } else if (UpdateData()) {
        End(IDOK);
    }
}

bool PrintUIDlg::SaveMarginsTab() {
    return !margins_tab_.Exists() || margins_tab_.UpdateData();
}

void PrintUIDlg::SetUpImages() {
    images_.CreateForLists();
    dialog_icon_ = GetStateIcon(L"PNG_PRINT");
    images_.Add(dialog_icon_.Get());
    images_.AddStateIcon(L"PNG_FILE");
    printer_combo_.SetImageList(images_.Get());
    paper_combo_.SetImageList(images_.Get());
    SetIcon(dialog_icon_.Get(), ICON_SMALL);

    latest_icon_ = GetStateIcon(L"PNG_REF_LATEST");
    as_built_icon_ = GetStateIcon(L"PNG_REF_AS_BUILT");
    Item<ui::Button>(IDC_PRINT_LATEST).SetImage(latest_icon_.Get());
    Item<ui::Button>(IDC_PRINT_AS_BUILT).SetImage(as_built_icon_.Get());
    AddToolTip(IDC_PRINT_LATEST, Translate(kLatestTip).c_str());
    AddToolTip(IDC_PRINT_AS_BUILT, Translate(kAsBuiltTip).c_str());
}

// The version buttons stand in the row of the tabs, which is made high enough for them.
void PrintUIDlg::AddTabs() const {
    tabs_.Add(Translate(texts::kFiles));
    if (margins_tab_.IsNeeded()) tabs_.Add(Translate(texts::kMargins));
    tabs_.SetTabHeight(GetControlRect(IDC_PRINT_LATEST).bottom - tabs_.Rect().top);
}

// The tree is the tab control's sibling: the Tab key stops either on a control or on its children, never on both.
bool PrintUIDlg::CreateTreeControl() {
    ShowControl(IDC_PRINT_TREE_PLACE, false);
    const RECT place = GetControlRect(IDC_PRINT_TREE_PLACE);

    const HRESULT result = com::Attempt([&] {
        com::Ptr<IUnknown> object;
        com::Check(CoCreateInstance(CLSID_XRefTreeListCtrl, nullptr, CLSCTX_ALL, IID_IUnknown, object.PutVoid()));
        com::Check(OleRun(object.Get()));
        tree_control_ = com::As<IXRefTreeListCtrl>(object);
        com::Check(tree_control_->Create(ToArxWindow(Handle()), place.left, place.top, ui::Width(place),
                                         ui::Height(place), this, com::Bstr(L"PrintUIDlg")));
        tree_window_.Attach(FromArxWindow(com::Get(*tree_control_, &IXRefTreeListCtrl::GetWindow)));
        return tree_control_->Refresh();
    });
    if (FAILED(result)) {
        ui::ShowMessage(Handle(), L"Could not create the IXRefTreeListCtrl control.\n" + ErrorText(result),
                        L"Print Task", MB_ICONERROR);
    }
    return SUCCEEDED(result);
}

void PrintUIDlg::AnchorEverything() {
    AnchorControls({IDC_PRINT_TABS, IDC_PRINT_TREE_PLACE}, kAnchorAll);
    AnchorControls({IDC_PRINT_VERSION_LABEL, IDC_PRINT_AS_BUILT, IDC_PRINT_LATEST}, kAnchorTop | kAnchorRight);
    AnchorControls({IDC_PRINT_ORIENTATION_BOX, IDC_PRINT_PORTRAIT, IDC_PRINT_LANDSCAPE, IDC_PRINT_PRINTER_LABEL,
                    IDC_PRINT_PAPER_LABEL, IDC_PRINT_SCALE_LABEL, IDC_PRINT_SCALE, IDC_PRINT_SPIN, IDC_NONE,
                    IDC_PRINT_COPIES_LABEL, IDC_PRINT_COPIES},
                   kAnchorLeft | kAnchorBottom);
    AnchorControls({IDC_PRINT_PRINTER, IDC_PRINT_PAPER, IDC_PRINT_TOTAL}, kAnchorLeft | kAnchorRight | kAnchorBottom);
    AnchorControls({IDOK, IDCANCEL, IDC_HELP_BUTTON}, kAnchorRight | kAnchorBottom);

    // The controls grow with the screen's DPI, so the room that they need does too.
    const CDPIHelper& dpi = CDPIHelper::get();
    SetMinimumSize(dpi.scaleX(kSmallestSize.cx), dpi.scaleX(kSmallestSize.cy));
}

void PrintUIDlg::PlaceCurrentTab() const {
    if (ShowsMargins()) {
        tabs_.PlacePage(margins_tab_);
    } else {
        tabs_.PlacePage(tree_window_, GetControlRect(IDC_PRINT_TREE_PLACE));
    }
}

void PrintUIDlg::ShowCurrentTab() const {
    PlaceCurrentTab();
    tree_window_.Show(!ShowsMargins());
    margins_tab_.Show(ShowsMargins());
}

void PrintUIDlg::OnTabSelChange() const {
    ShowCurrentTab();
    SetFocus(ShowsMargins() ? margins_tab_.Handle() : tree_window_.Handle());
}

void PrintUIDlg::OnSize() const {
    PlaceCurrentTab();
    size_grip_.MoveToCorner();
    Invalidate();
}

// The page in view paints all of itself, and would flicker.
LRESULT PrintUIDlg::OnEraseBkgnd(const ui::Message& message) const {
    RECT page = ShowsMargins() ? margins_tab_.ScreenRect() : tree_window_.ScreenRect();
    MapWindowPoints(HWND_DESKTOP, Handle(), reinterpret_cast<POINT*>(&page), 2);
    ExcludeClipRect(reinterpret_cast<HDC>(message.wparam), page.left, page.top, page.right, page.bottom);
    return Default(message);
}
