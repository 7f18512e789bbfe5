#include "pages/v_list_ctrl.h"

#include <shlwapi.h>

#include <algorithm>

#include "pages/icon_cache.h"

namespace {

constexpr int kComparedLength = 256;
constexpr int kMostColumns = 20;
constexpr WPARAM kControlA = 1;

constexpr std::pair<UINT, VListEventCode> kMouseEvents[] = {
    {WM_LBUTTONDOWN, kLeftButtonDown}, {WM_LBUTTONUP, kLeftButtonUp},    {WM_RBUTTONDOWN, kRightButtonDown},
    {WM_RBUTTONUP, kRightButtonUp},    {WM_LBUTTONDBLCLK, kDoubleClick},
};

}  // namespace

int VListCtrlItem::Compare(const VListCtrlItem& other, int sort_column) const {
    const int column = std::abs(sort_column) - 1;
    const int order = StrCmpNIW(GetText(column).c_str(), other.GetText(column).c_str(), kComparedLength);
    return sort_column < 0 ? -order : order;
}

VListCtrl::VListCtrl(unsigned event_mask) : event_mask_(event_mask) {
    OnReflectedNotify(LVN_GETDISPINFOW, [this](NMLVDISPINFOW& request) { OnGetDisplayInfo(request.item); });
    OnReflectedNotify(LVN_COLUMNCLICK, [this](const NMLISTVIEW& click) { OnColumnClick(click.iSubItem); });
    for (const auto& event : kMouseEvents) {
        OnMessage(event.first,
                  [this, code = event.second](const ui::Message& message) { return OnMouse(code, message); });
    }
    OnMessage(WM_CONTEXTMENU, &VListCtrl::OnContextMenu);
    OnMessage(WM_CHAR, &VListCtrl::OnChar);
    OnMessage(WM_KEYDOWN, &VListCtrl::OnKeyDown);
    AfterMessage(WM_VSCROLL, [this](const ui::Message& message) {
        if (const auto first = GetItem(0, false)) first->OnVScroll(*this, LOWORD(message.wparam));
    });
    AfterMessage(WM_MOUSEWHEEL, [this](const ui::Message& message) {
        if (const auto first = GetItem(0, false)) {
            first->OnMouseWheel(*this, GET_KEYSTATE_WPARAM(message.wparam), GET_WHEEL_DELTA_WPARAM(message.wparam));
        }
    });
    OnMessage(kRepaintMessage, [this] { Repaint(); });
    OnMessage(kIconRequestMessage, &VListCtrl::OnIconRequest);
}

void VListCtrl::InsertItem(RefPtr<VListCtrlItem> row, int position) {
    const bool is_hidden = !row->IsVisible();
    rows_.insert(rows_.begin() + std::clamp<ptrdiff_t>(position, 0, std::ssize(rows_)), std::move(row));
    if (is_hidden) ++hidden_rows_;
}

void VListCtrl::UpdateCount() const {
    SetCount(VisibleCount(), LVSICF_NOINVALIDATEALL);
    Invalidate();
}

RefPtr<VListCtrlItem> VListCtrl::GetItem(int index, bool by_visible) const {
    if (index < 0 || index >= std::ssize(rows_)) return nullptr;
    if (!by_visible || hidden_rows_ == 0) return rows_[index];
    const auto row = std::ranges::find_if(rows_, [&](const auto& each) { return each->IsVisible() && index-- == 0; });
    return row != rows_.end() ? *row : nullptr;
}

std::optional<VListCell> VListCtrl::SubItemHitTest(POINT point) const {
    if (!(Style() & LVS_REPORT)) {
        const int row = RowAt(point);
        return row >= 0 ? std::optional(VListCell{row, 0}) : std::nullopt;
    }
    const int end = std::min(VisibleCount(), TopRow() + RowsPerPage());
    for (int row = TopRow(); row < end; ++row) {
        const RECT bounds = RowRect(row);
        if (point.y < bounds.top) break;
        if (point.y >= bounds.bottom) continue;
        if (const auto column = ColumnAt(point.x, bounds.left)) return VListCell{row, *column};
    }
    return std::nullopt;
}

std::optional<int> VListCtrl::ColumnAt(LONG x, LONG row_left) const {
    if (x < row_left) return std::nullopt;
    LONG edge = row_left;
    for (int column = 0; column < std::min(ColumnCount(), kMostColumns); ++column) {
        edge += ColumnWidth(column);
        if (x < edge) return column;
    }
    MessageBeep(MB_OK);
    return std::nullopt;
}

void VListCtrl::Sort(int sort_column) {
    if (sort_column != 0) sort_column_ = sort_column;
    std::ranges::stable_sort(
        rows_, [&](const auto& left, const auto& right) { return left->Compare(*right, sort_column_) < 0; });
    Invalidate();
}

bool VListCtrl::Raise(const VListEvent& event) {
    const auto row = GetItem(event.cell.row);
    return row && row->OnEvent(event, *this);
}

void VListCtrl::OnGetDisplayInfo(LVITEMW& cell) const {
    const auto row = GetItem(cell.iItem);
    if (!row) return;
    if ((cell.mask & LVIF_TEXT) && cell.pszText && cell.cchTextMax > 0) {
        cell.pszText[row->GetText(cell.iSubItem).copy(cell.pszText, cell.cchTextMax - 1)] = L'\0';
    }
    if (cell.mask & LVIF_IMAGE) {
        // The list view keeps an image's room in front of a cell's text for any answer but "ask me", which for an
        // owner-data list is "none" as well. Only the first column always has that room.
        const int image = row->GetImage(cell.iSubItem);
        const int none = cell.iSubItem == 0 ? I_IMAGENONE : I_IMAGECALLBACK;
        cell.iImage = image == ui::kNoImage ? none : image;
    }
}

void VListCtrl::OnColumnClick(int column) {
    Sort(std::abs(sort_column_) == column + 1 ? -sort_column_ : column + 1);
}

LRESULT VListCtrl::OnMouse(VListEventCode code, const ui::Message& message) {
    const auto cell = event_mask_ & code ? SubItemHitTest(message.Point()) : std::nullopt;
    const UINT key_flags = code == kDoubleClick ? 0 : static_cast<UINT>(message.wparam);
    return cell && Raise({code, message.Point(), key_flags, *cell}) ? 0 : Default(message);
}

LRESULT VListCtrl::OnContextMenu(const ui::Message& message) {
    if (!(event_mask_ & kContextMenu)) return Default(message);
    POINT point = message.Point();
    const bool is_menu_key = point.x == -1 && point.y == -1;
    ScreenToClient(Handle(), &point);
    const auto cell = is_menu_key ? VListCell{Selection(), 0} : SubItemHitTest(point);
    return cell && Raise({kContextMenu, message.Point(), 0, *cell}) ? 0 : Default(message);
}

LRESULT VListCtrl::OnChar(const ui::Message& message) {
    if (message.wparam == kControlA && GetAsyncKeyState(VK_CONTROL) < 0) {
        SetSelected(-1);
        return 0;
    }
    if (const int row = Selection(); message.wparam == VK_SPACE && (event_mask_ & kSpaceAsClick) && row >= 0) {
        const RECT icon = RowRect(row, LVIR_ICON);
        Raise({kLeftButtonUp, {icon.left + 1, icon.top + 1}, 0, {row, 0}});
    }
    return Default(message);
}

LRESULT VListCtrl::OnKeyDown(const ui::Message& message) {
    const int repeat_count = LOWORD(message.lparam);
    if (message.wparam == VK_DELETE && repeat_count == 1) {
        if (const auto row = GetItem(Selection())) row->OnDelete();
    }
    return Default(message);
}

LRESULT VListCtrl::OnIconRequest(const ui::Message& message) const {
    const HIMAGELIST images = Images();
    if (!images) return 0;
    // The sender learns of a failure from the count that has not grown; the user is not told.
    com::Attempt([&] {
        const wchar_t* const path = &com::Require(reinterpret_cast<const wchar_t*>(message.lparam));
        if (const ui::Icon icon = IconCache().CopyListIcon(path)) ImageList_AddIcon(images, icon.Get());
    });
    return ImageList_GetImageCount(images);
}
