#include "platform/ui/list_view.h"

namespace ui {
namespace {

// To the control, -1 means that it has to ask for the image.
int StoredImage(int image) {
    return image == kNoImage ? I_IMAGENONE : image;
}

}  // namespace

void ListView::SetImageList(HIMAGELIST images) const {
    ChangeStyle(0, LVS_SHAREIMAGELISTS);
    Send(LVM_SETIMAGELIST, LVSIL_SMALL, images);
}

int ListView::AddColumn(const std::wstring& title, int width, int format) const {
    const int index = ColumnCount();
    const LVCOLUMNW column{.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM,
                           .fmt = format,
                           .cx = width,
                           .pszText = const_cast<wchar_t*>(title.c_str()),
                           .iSubItem = index};
    return SendForInt(LVM_INSERTCOLUMNW, index, &column);
}

int ListView::ColumnCount() const {
    return static_cast<int>(Window(reinterpret_cast<HWND>(Send(LVM_GETHEADER))).Send(HDM_GETITEMCOUNT));
}

int ListView::AddRow(const std::wstring& text, int image) const {
    const LVITEMW item{.mask = LVIF_TEXT | LVIF_IMAGE,
                       .iItem = Count(),
                       .pszText = const_cast<wchar_t*>(text.c_str()),
                       .iImage = StoredImage(image)};
    return SendForInt(LVM_INSERTITEMW, 0, &item);
}

std::wstring ListView::CellText(int row, int column) const {
    // The control does not tell a text's length, only how much of it fitted.
    for (int capacity = MAX_PATH;; capacity *= 2) {
        std::wstring text(capacity, L'\0');
        LVITEMW item{.iSubItem = column, .pszText = text.data(), .cchTextMax = capacity};
        if (Send(LVM_GETITEMTEXTW, row, &item) < capacity - 1) return item.pszText;
    }
}

void ListView::SetCellText(int row, int column, const std::wstring& text) const {
    const LVITEMW item{.iSubItem = column, .pszText = const_cast<wchar_t*>(text.c_str())};
    Send(LVM_SETITEMTEXTW, row, &item);
}

int ListView::CellImage(int row, int column) const {
    LVITEMW item{.mask = LVIF_IMAGE, .iItem = row, .iSubItem = column, .iImage = kNoImage};
    Send(LVM_GETITEMW, 0, &item);
    return item.iImage < 0 ? kNoImage : item.iImage;
}

void ListView::SetCellImage(int row, int column, int image) const {
    const LVITEMW item{.mask = LVIF_IMAGE, .iItem = row, .iSubItem = column, .iImage = StoredImage(image)};
    Send(LVM_SETITEMW, 0, &item);
}

std::vector<int> ListView::SelectedRows() const {
    std::vector<int> rows;
    for (int row = Selection(); row >= 0; row = NextSelected(row)) rows.push_back(row);
    return rows;
}

void ListView::SelectOnly(int row) const {
    SetSelected(-1, false);
    if (row < 0) return;
    SetState(row, LVIS_SELECTED | LVIS_FOCUSED, true);
    EnsureVisible(row);
}

RECT ListView::RowRect(int row, int part) const {
    RECT rect{.left = part};
    return Send(LVM_GETITEMRECT, row, &rect) ? rect : RECT{};
}

RECT ListView::CellRect(int row, int column, int part) const {
    RECT rect{.left = part, .top = column};
    return Send(LVM_GETSUBITEMRECT, row, &rect) ? rect : RECT{};
}

int ListView::RowAt(POINT point) const {
    LVHITTESTINFO hit{.pt = point, .iItem = -1};
    Send(LVM_HITTEST, 0, &hit);
    return hit.iItem;
}

void ListView::SetState(int row, UINT state, bool set) const {
    const LVITEMW item{.state = set ? state : 0, .stateMask = state};
    Send(LVM_SETITEMSTATE, row, &item);
}

}  // namespace ui
