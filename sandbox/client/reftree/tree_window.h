#pragma once

#include <vector>

#include "common/api/file_ref.h"
#include "platform/com/ptr.h"
#include "platform/ui/list_view.h"
#include "platform/ui/message_target.h"

namespace sandbox {

// A tree with check boxes and columns: a list view whose rows are indented, in a frame that hears its notifications.
// It keeps nothing but the host's items, and asks them for whatever it paints.
class TreeWindow : public ui::Subclassed<ui::Window> {
public:
    using Items = std::vector<com::Ptr<IFileRefItem>>;

    TreeWindow();

    void Create(HWND parent, const RECT& place, const std::vector<long>& columns);
    void ShowRoots(const Items& roots);

private:
    struct Row {
        com::Ptr<IFileRefItem> item;
        int depth;
        bool has_children = false;
        bool expanded = false;
    };

    static std::vector<Row> RowsOf(const Items& items, int depth);

    void MakeImages();
    void Describe(LVITEMW& cell) const;
    void OnClick(POINT point);
    void OnKey(WORD key);
    void ToggleCheck(int row) const;
    void Expand(int row, bool expand);

    std::vector<long> columns_;
    std::vector<Row> rows_;
    ui::ImageList images_;
    ui::ListView list_;
};

// All the items at a position. `next` is called as IFileRefItem::GetNextChild is, without the ignored arguments.
TreeWindow::Items ItemsAt(const com::Ptr<IUnknown>& position, const auto& next) {
    TreeWindow::Items items;
    for (com::Ptr<IFileRefItem> item; com::Check(next(position.Get(), item.Put())) == S_OK;) items.push_back(item);
    return items;
}

}  // namespace sandbox
