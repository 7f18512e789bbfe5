/*
 * Shows a tree of reference items in a virtual list view. RowsOf flattens the tree into rows_,
 * where the descendants of a row follow it directly with a greater depth. A position in rows_ is
 * also the index in the list view, so a change of rows_ is followed by SetCount and Invalidate.
 * The list asks for what it paints, and Describe answers from the items. Clicks and keys lead to
 * ToggleCheck, which writes to an item, or to Expand, which inserts or erases rows. Create must
 * run before ShowRoots.
 */
#include "sandbox/client/reftree/tree_window.h"

#include <algorithm>

#include "platform/base/text.h"
#include "platform/com/get.h"
#include "platform/ui/gdi.h"
#include "sandbox/client/reftree/tree_ids.h"

namespace sandbox {
namespace {

// A file that is referenced in many places has a row in each. What lies beyond this many waits to be expanded.
constexpr size_t kMostExpandedRows = 50'000;

// The values are positions in the image list, so MakeImages has to add its triangles in this
// order.
enum Image { kCollapsedImage, kExpandedImage };

struct ColumnKind {
    long kind;
    const wchar_t* title;
    // A share of the width given to Create. The five add up to 147, so with all of them shown the
    // list is wider than its window and scrolls.
    int percent;
};

// The check box and the name share the first.
constexpr ColumnKind kColumnKinds[] = {
    {kRefColumnName, L"File Name", 28},  {kRefColumnConfiguration, L"Configuration", 18},
    {kRefColumnVersion, L"Version", 11}, {kRefColumnStatus, L"Status", 30},
    {kRefColumnFolder, L"Found In", 60},
};

// An item that also offers IFileRefItem2 has its drawings listed after its children.
TreeWindow::Items ChildrenOf(IFileRefItem& item) {
    auto children =
        ItemsAt(com::Get(item, &IFileRefItem::GetChildPosition, 0, 0),
                [&](IUnknown* position, IFileRefItem** next) { return item.GetNextChild(0, 0, position, next); });
    if (const auto model = com::TryAs<IFileRefItem2>(&item)) {
        const auto drawings = ItemsAt(
            com::Get(*model, &IFileRefItem2::GetDrawingPosition, 0, 0),
            [&](IUnknown* position, IFileRefItem** next) { return model->GetNextDrawing(0, 0, position, next); });
        children.insert(children.end(), drawings.begin(), drawings.end());
    }
    return children;
}

std::wstring CellText(IFileRefItem& item, long column) {
    UINT kind = 0, state = 0;
    switch (column) {
        case kRefColumnName:
            return com::Get(item, &IFileRefItem::GetName, 0);
        case kRefColumnConfiguration:
            return com::ToText(
                com::Get(*com::As<IFileRefItem3>(&item), &IFileRefItem3::GetProperty, kRefConfiguration, 0));
        case kRefColumnVersion:
            // The attached version stands first: 3 and 5 read as "3/5".
            return base::Format(L"%u/%u", com::Get(item, &IFileRefItem::GetNumber, kRefColumnAttachedVersion),
                                com::Get(item, &IFileRefItem::GetNumber, kRefColumnVersion));
        case kRefColumnStatus:
            return com::Get(item, &IFileRefItem::GetStatus, 0, &kind, &state);
        default:
            return com::Get(item, &IFileRefItem::GetFolderPath, 0);
    }
}

// As the list view numbers its state images: none, clear, checked.
int CheckImage(IFileRefItem& item) {
    UINT checked = 0;
    // 0 when the item has no check box, 1 when it is clear, 2 when it is checked.
    return com::Get(item, &IFileRefItem::GetCheckState, 0, 0, kRefColumnCheck, &checked) ? 1 + (checked != 0) : 0;
}

}  // namespace

TreeWindow::TreeWindow() {
    OnMessage(WM_SIZE, [this] { list_.Move(ClientRect()); });
    OnMessage(WM_SETFOCUS, [this] { SetFocus(list_.Handle()); });
    OnNotify(kTreeListId, LVN_GETDISPINFOW, [this](NMLVDISPINFOW& request) { Describe(request.item); });
    // The second of two quick clicks arrives as a double click. Without it, fast clicking would
    // toggle a box only once.
    for (const UINT click : {NM_CLICK, NM_DBLCLK}) {
        OnNotify(kTreeListId, click, [this](const NMITEMACTIVATE& where) { OnClick(where.ptAction); });
    }
    OnNotify(kTreeListId, LVN_KEYDOWN, [this](const NMLVKEYDOWN& key) { OnKey(key.wVKey); });
}

void TreeWindow::Create(HWND parent, const RECT& place, const std::vector<long>& columns) {
    // WS_EX_CONTROLPARENT lets the Tab key of a surrounding dialog reach the list inside the
    // frame.
    Attach(
        ui::CreateControl(WC_STATICW, parent, 0, WS_VISIBLE | WS_CLIPCHILDREN | SS_NOTIFY, place, WS_EX_CONTROLPARENT));
    list_.Attach(ui::CreateControl(
        WC_LISTVIEWW, Handle(), kTreeListId,
        WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_NOSORTHEADER,
        ClientRect()));
    list_.AddExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // Makes the list ask for the state image, and so for the check mark, instead of keeping its
    // own.
    list_.Send(LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK);
    MakeImages();
    for (const auto& [kind, title, percent] : kColumnKinds) {
        // Columns stand in the order of the table, not in that of the host, and a kind that the
        // table lacks is passed over. columns_ grows together with the list's columns, so that
        // Describe can look up a kind by iSubItem.
        if (std::ranges::find(columns, kind) == columns.end()) continue;
        columns_.push_back(kind);
        list_.AddColumn(title, ui::Width(place) * percent / 100);
    }
}

// A triangle that points right, and one that points down.
void TreeWindow::MakeImages() {
    // For a size of 16 these are 5, 8 and 11. The first triangle then has the corners (6,4),
    // (10,8) and (6,12), the second (4,6), (12,6) and (8,10).
    const int size = GetSystemMetrics(SM_CXSMICON), low = size * 5 / 16, middle = size / 2, high = size - low;
    const POINT triangles[][3] = {{{low + 1, low - 1}, {high - 1, middle}, {low + 1, high + 1}},
                                  {{low - 1, low + 1}, {high + 1, low + 1}, {middle, high - 1}}};
    images_.Create(size, size, ILC_COLOR24 | ILC_MASK, 0, 1);
    for (const auto& triangle : triangles) {
        const ui::ClientDc screen;
        const ui::Bitmap bitmap(CreateCompatibleBitmap(screen.Get(), size, size));
        {
            // The inner scope ends the selection before the image list takes the bitmap, which
            // must not be selected in a device context by then.
            const ui::MemoryDc dc(CreateCompatibleDC(screen.Get()));
            const ui::Selection target(dc.Get(), bitmap.Get()), brush(dc.Get(), GetStockObject(BLACK_BRUSH));
            PatBlt(dc.Get(), 0, 0, size, size, WHITENESS);
            Polygon(dc.Get(), triangle, std::size(triangle));
        }
        // White becomes transparent, so the row's background shows around the triangle.
        ImageList_AddMasked(images_.Get(), bitmap.Get(), RGB(255, 255, 255));
    }
    list_.SetImageList(images_.Get());
}

// Depth first, with every row expanded while there is room.
std::vector<TreeWindow::Row> TreeWindow::RowsOf(const Items& items, int depth) {
    std::vector<Row> rows, waiting;
    const auto wait = [&](const Items& siblings, int level) {
        // Pushed in reverse, because the last one in is the first one out and siblings have to
        // keep their order.
        for (auto item = siblings.rbegin(); item != siblings.rend(); ++item) waiting.push_back({*item, level});
    };
    for (wait(items, depth); !waiting.empty();) {
        Row& row = rows.emplace_back(std::move(waiting.back()));
        waiting.pop_back();
        const Items children = ChildrenOf(*row.item);
        row.has_children = !children.empty();
        // Counts the rows made and those sure to follow. With 49,990 made and 9 waiting a row
        // still expands; with 10 waiting it stays collapsed, its children not yet listed. The
        // limit also ends the walk when items refer to each other in a circle.
        row.expanded = row.has_children && rows.size() + waiting.size() < kMostExpandedRows;
        if (row.expanded) wait(children, row.depth + 1);
    }
    return rows;
}

void TreeWindow::ShowRoots(const Items& roots) {
    rows_ = RowsOf(roots, 0);
    list_.SetCount(static_cast<int>(rows_.size()));
    list_.Invalidate();
}

void TreeWindow::Describe(LVITEMW& cell) const {
    if (cell.iItem < 0 || cell.iItem >= std::ssize(rows_)) return;
    const Row& row = rows_[cell.iItem];
    if ((cell.mask & LVIF_TEXT) && cell.cchTextMax > 0) {
        // copy returns how many characters it wrote, which is where the terminator goes. A buffer
        // of 260 takes at most 259 characters of text.
        cell.pszText[CellText(*row.item, columns_.at(cell.iSubItem)).copy(cell.pszText, cell.cchTextMax - 1)] = L'\0';
    }
    // Indent, triangle and check box belong to the first column.
    if (cell.iSubItem != 0) return;
    cell.iIndent = row.depth;
    cell.iImage = !row.has_children ? I_IMAGENONE : row.expanded ? kExpandedImage : kCollapsedImage;
    // INDEXTOSTATEIMAGEMASK moves the number to bits 12 to 15: checked is 2, so 0x2000. The other
    // state bits are kept.
    cell.state = (cell.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(CheckImage(*row.item));
}

void TreeWindow::OnClick(POINT point) {
    LVHITTESTINFO hit{.pt = point};
    if (list_.Send(LVM_HITTEST, 0, &hit) < 0) return;
    const UINT part = hit.flags & LVHT_ONITEM;
    if (part == LVHT_ONITEMSTATEICON) ToggleCheck(hit.iItem);
    if (part == LVHT_ONITEMICON) Expand(hit.iItem, !rows_.at(hit.iItem).expanded);
}

void TreeWindow::OnKey(WORD key) {
    const int row = list_.Selection();
    if (row < 0) return;
    if (key == VK_SPACE) ToggleCheck(row);
    if (key == VK_ADD || key == VK_SUBTRACT) Expand(row, key == VK_ADD);
}

void TreeWindow::ToggleCheck(int row) const {
    IFileRefItem& item = *rows_.at(row).item;
    // An item without a check box is left alone; a clear one is checked, and a checked one
    // cleared.
    if (const int image = CheckImage(item)) com::Check(item.SetCheckState(0, 0, 0, kRefColumnCheck, image == 1));
    list_.Invalidate();
}

void TreeWindow::Expand(int row, bool expand) {
    Row& parent = rows_.at(row);
    // Expanding an expanded row would insert its children twice.
    if (!parent.has_children || parent.expanded == expand) return;
    // Set before the insertion, which may move the rows in memory and leave `parent` dangling.
    parent.expanded = expand;
    const auto below = rows_.begin() + row + 1;
    if (expand) {
        const std::vector<Row> children = RowsOf(ChildrenOf(*parent.item), parent.depth + 1);
        rows_.insert(below, children.begin(), children.end());
    } else {
        // The branch ends at the first row that is no deeper than its parent. With the depths 0,
        // 1, 2, 1, 0, collapsing the first row erases the next three.
        rows_.erase(below,
                    std::find_if(below, rows_.end(), [&](const Row& each) { return each.depth <= parent.depth; }));
    }
    list_.SetCount(static_cast<int>(rows_.size()), LVSICF_NOSCROLL);
    list_.Invalidate();
}

}  // namespace sandbox
