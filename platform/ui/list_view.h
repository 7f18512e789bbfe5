#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/ui/image_list.h"
#include "platform/ui/window.h"

namespace ui {

// Rows and columns count from 0; -1 is none.
class ListView : public Window {
public:
    using Window::Window;

    // Adds LVS_EX_ styles.
    void AddExtendedStyle(DWORD style) const { Send(LVM_SETEXTENDEDLISTVIEWSTYLE, style, style); }
    // The small images, which the control only borrows.
    void SetImageList(HIMAGELIST images) const;
    HIMAGELIST Images() const { return reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, LVSIL_SMALL)); }

    int AddColumn(const std::wstring& title, int width, int format = LVCFMT_LEFT) const;
    int ColumnCount() const;
    int ColumnWidth(int column) const { return SendForInt(LVM_GETCOLUMNWIDTH, column); }
    void SetColumnWidth(int column, int width) const { Send(LVM_SETCOLUMNWIDTH, column, width); }

    int Count() const { return SendForInt(LVM_GETITEMCOUNT); }
    // For an owner-data list. `flags` are LVSICF_ values.
    void SetCount(int count, UINT flags = 0) const { Send(LVM_SETITEMCOUNT, count, flags); }

    int AddRow(const std::wstring& text, int image = kNoImage) const;
    void DeleteRow(int row) const { Send(LVM_DELETEITEM, row); }
    void Clear() const { Send(LVM_DELETEALLITEMS); }

    std::wstring CellText(int row, int column = 0) const;
    void SetCellText(int row, int column, const std::wstring& text) const;
    int CellImage(int row, int column = 0) const;
    void SetCellImage(int row, int column, int image) const;

    // The first selected row, and all of them in ascending order.
    int Selection() const { return NextSelected(-1); }
    std::vector<int> SelectedRows() const;
    // Row -1 is every row.
    void SetSelected(int row, bool selected = true) const { SetState(row, LVIS_SELECTED, selected); }
    // Also gives the row the focus and brings it into view. Row -1 leaves nothing selected.
    void SelectOnly(int row) const;

    void EnsureVisible(int row) const { Send(LVM_ENSUREVISIBLE, row, FALSE); }
    int TopRow() const { return SendForInt(LVM_GETTOPINDEX); }
    int RowsPerPage() const { return SendForInt(LVM_GETCOUNTPERPAGE); }

    // In client coordinates. `part` is an LVIR_ value.
    RECT RowRect(int row, int part = LVIR_BOUNDS) const;
    RECT CellRect(int row, int column, int part = LVIR_LABEL) const;
    int RowAt(POINT point) const;

private:
    int NextSelected(int after) const { return Exists() ? SendForInt(LVM_GETNEXTITEM, after, LVNI_SELECTED) : -1; }
    void SetState(int row, UINT state, bool set) const;
};

}  // namespace ui
