#pragma once

#include <deque>
#include <optional>
#include <string>

#include "common/ref_obj.h"
#include "platform/ui/list_view.h"
#include "platform/ui/message_target.h"

class VListCtrl;

// The kinds of input that reach the rows. Each is also its bit in the list's event mask.
enum VListEventCode : unsigned {
    kLeftButtonDown = 1,
    kLeftButtonUp = 2,
    kRightButtonDown = 4,
    kRightButtonUp = 8,
    kContextMenu = 16,
    kDoubleClick = 32,
    kSpaceAsClick = 64,  // Only in the mask: the space bar raises kLeftButtonUp.
};

struct VListCell {
    int row;
    int column;
};

struct VListEvent {
    VListEventCode code;
    POINT point;
    UINT key_flags;
    VListCell cell;
};

// A row of a VListCtrl.
class VListCtrlItem : public RefObj {
public:
    bool IsVisible() const { return visible_; }

    virtual std::wstring GetText(int column) const = 0;
    virtual int GetImage(int /*column*/) const { return GetRowImage(); }
    virtual int GetRowImage() const { return ui::kNoImage; }

    // By the texts of a sort column: counted from 1, and negative for descending.
    virtual int Compare(const VListCtrlItem& other, int sort_column) const;

    // True keeps the input from the list view.
    virtual bool OnEvent(const VListEvent&, VListCtrl&) { return false; }
    virtual void OnDelete() {}

    // Only the first row is told.
    virtual void OnVScroll(VListCtrl&, UINT /*scroll_code*/) {}
    virtual void OnMouseWheel(VListCtrl&, UINT /*key_flags*/, short /*delta*/) {}

protected:
    explicit VListCtrlItem(bool visible = true) : visible_(visible) {}

private:
    const bool visible_;
};

// An owner-data list view in report style. It stores no texts, but asks its rows for each cell that is painted.
class VListCtrl : public ui::Subclassed<ui::ListView> {
public:
    // What an outside window may send. The icon request takes a path in lParam, appends that file's icon to the list's
    // images and answers their count.
    static constexpr UINT kRepaintMessage = 0x7FFF;
    static constexpr UINT kIconRequestMessage = WM_USER + 101;

    explicit VListCtrl(unsigned event_mask = 0);

    // The list view shows new rows after UpdateCount.
    void InsertItem(RefPtr<VListCtrlItem> row, int position);
    void UpdateCount() const;

    // Null when there is no such row. `by_visible` counts as the list view does, without the hidden rows.
    RefPtr<VListCtrlItem> GetItem(int index, bool by_visible = true) const;
    std::vector<int> GetSelectedItems() const { return SelectedRows(); }
    std::optional<VListCell> SubItemHitTest(POINT point) const;

    // 0 sorts by the last sort column again.
    void Sort(int sort_column);

private:
    int VisibleCount() const { return static_cast<int>(rows_.size()) - hidden_rows_; }
    std::optional<int> ColumnAt(LONG x, LONG row_left) const;
    bool Raise(const VListEvent& event);

    void OnGetDisplayInfo(LVITEMW& cell) const;
    void OnColumnClick(int column);
    LRESULT OnMouse(VListEventCode code, const ui::Message& message);
    LRESULT OnContextMenu(const ui::Message& message);
    LRESULT OnChar(const ui::Message& message);
    LRESULT OnKeyDown(const ui::Message& message);
    LRESULT OnIconRequest(const ui::Message& message) const;

    unsigned event_mask_;
    std::deque<RefPtr<VListCtrlItem>> rows_;
    int hidden_rows_ = 0;
    int sort_column_ = 1;
};
