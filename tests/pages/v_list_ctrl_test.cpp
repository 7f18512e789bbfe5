#include "pages/v_list_ctrl.h"

#include <gtest/gtest.h>

#include "common/state_icons.h"
#include "platform/base/text.h"
#include "tests/support/ui_driver.h"

namespace {

using driver::Texts;

constexpr int kList = 1;
constexpr unsigned kEveryEvent = 127;

// Notes what it is told.
class Row : public VListCtrlItem {
public:
    Row(Texts cells, Texts& log, const bool& handles, bool visible)
        : VListCtrlItem(visible), cells_(std::move(cells)), log_(log), handles_(handles) {}

    std::wstring GetText(int column) const override { return cells_.at(column); }
    int GetImage(int column) const override { return column == 0 ? 7 : VListCtrlItem::GetImage(column); }

    bool OnEvent(const VListEvent& event, VListCtrl&) override {
        Note(
            base::Format(L"event %u at %d,%d keys %u", event.code, event.cell.row, event.cell.column, event.key_flags));
        return handles_;
    }
    void OnDelete() override { Note(L"delete"); }
    void OnVScroll(VListCtrl&, UINT code) override { Note(base::Format(L"scroll %u", code)); }
    void OnMouseWheel(VListCtrl&, UINT keys, short delta) override { Note(base::Format(L"wheel %u %d", keys, delta)); }

private:
    void Note(const std::wstring& what) { log_.push_back(cells_[0] + L": " + what); }

    Texts cells_;
    Texts& log_;
    const bool& handles_;
};

class VList : public testing::Test {
protected:
    VList() { reflector_.Attach(frame_.Handle()); }

    void Open(unsigned event_mask, const std::vector<Texts>& rows = {{L"b", L"10"}, {L"C", L"9"}, {L"a", L"2"}}) {
        InitCommonControls();
        list_.emplace(event_mask);
        list_->Attach(ui::CreateControl(WC_LISTVIEWW, frame_.Handle(), kList, WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA,
                                        {0, 0, 300, 200}));
        list_->AddColumn(L"Name", 100);
        list_->AddColumn(L"Number", 100);
        for (const Texts& cells : rows) Insert(cells, INT_MAX);
        list_->Focus();
    }

    void Insert(const Texts& cells, int position, bool visible = true) {
        list_->InsertItem(MakeRef<Row>(cells, log_, handles_, visible), position);
        list_->UpdateCount();
    }

    POINT At(int row, int x) const { return {x, list_->RowRect(row).top + 1}; }
    void Send(UINT message, POINT point, WPARAM keys = 0) const {
        list_->Send(message, keys, MAKELPARAM(point.x, point.y));
    }
    Texts Names() const { return driver::Items(frame_, kList); }
    Texts TakeLog() { return std::exchange(log_, {}); }

    Texts log_;
    bool handles_ = true;
    driver::HostFrame frame_;
    ui::Subclassed<ui::Window> reflector_;
    std::optional<VListCtrl> list_;
};

TEST_F(VList, ShowsItsVisibleRowsWhereTheyWereInserted) {
    Open(0);
    Insert({L"first", L""}, -5);
    Insert({L"hidden", L""}, 1, false);
    EXPECT_EQ(Names(), (Texts{L"first", L"b", L"C", L"a"}));
    EXPECT_EQ(list_->GetItem(1, false)->GetText(0), L"hidden");
    EXPECT_FALSE(list_->GetItem(4));
    EXPECT_FALSE(list_->GetItem(-1));
    EXPECT_EQ(list_->CellText(1, 1), L"10");
    EXPECT_EQ(list_->CellImage(1), 7);
}

TEST_F(VList, FillsNoMoreOfARequestThanFitsAndNothingForAMissingRow) {
    Open(0, {{L"abcdef", L""}});
    for (const auto& [row, expected] : {std::pair{0, std::wstring(L"abc\0#", 5)}, {1, L"#####"}}) {
        std::wstring buffer = L"#####";
        NMLVDISPINFOW request{{list_->Handle(), kList, LVN_GETDISPINFOW},
                              {.mask = LVIF_TEXT, .iItem = row, .pszText = buffer.data(), .cchTextMax = 4}};
        frame_.Send(WM_NOTIFY, kList, &request);
        EXPECT_EQ(buffer, expected);
    }
}

TEST_F(VList, HeaderClicksSortByTextAndStartAsIfTheFirstColumnWereSorted) {
    Open(0);
    const std::pair<int, Texts> clicks[] = {
        {0, {L"C", L"b", L"a"}}, {0, {L"a", L"b", L"C"}}, {1, {L"b", L"a", L"C"}}, {1, {L"C", L"a", L"b"}}};
    for (const auto& [column, expected] : clicks) {
        driver::ClickColumn(frame_, kList, column);
        EXPECT_EQ(Names(), expected);
    }
    Insert({L"d", L"5"}, 0);
    list_->Sort(0);
    EXPECT_EQ(Names(), (Texts{L"C", L"d", L"a", L"b"}));
}

TEST_F(VList, OnlyCellsOfWholeRowsCanBeHit) {
    Open(0, std::vector<Texts>(50, {L"a", L"1"}));
    list_->EnsureVisible(30);
    const int last = list_->TopRow() + list_->RowsPerPage() - 1;
    const auto hit = [&](POINT point) {
        const VListCell cell = list_->SubItemHitTest(point).value_or(VListCell{-1, -1});
        return std::pair(cell.row, cell.column);
    };
    EXPECT_EQ(hit(At(last, 99)), std::pair(last, 0));
    EXPECT_EQ(hit(At(last, 100)), std::pair(last, 1));
    for (const POINT miss : {At(last, 200), At(last, -1), At(last + 1, 5), At(list_->TopRow() - 1, 5)}) {
        EXPECT_EQ(hit(miss), std::pair(-1, -1));
    }
}

TEST_F(VList, MouseInputGoesToTheRowUnderThePointer) {
    Open(kEveryEvent);
    for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDBLCLK}) {
        Send(message, At(1, 150), MK_SHIFT);
    }
    EXPECT_EQ(TakeLog(), (Texts{L"C: event 1 at 1,1 keys 4", L"C: event 2 at 1,1 keys 4", L"C: event 4 at 1,1 keys 4",
                                L"C: event 8 at 1,1 keys 4", L"C: event 32 at 1,1 keys 0"}));
    EXPECT_EQ(list_->Selection(), -1) << "the row kept the click to itself";

    handles_ = false;
    driver::ClickCell(frame_, kList, 2, 0);
    EXPECT_EQ(list_->Selection(), 2);
}

TEST_F(VList, TheContextMenuIsForTheCellOrWithTheKeyForTheSelection) {
    Open(kContextMenu);
    POINT point = At(2, 150);
    ClientToScreen(list_->Handle(), &point);
    Send(WM_CONTEXTMENU, point);
    Send(WM_CONTEXTMENU, {point.x + 100, point.y});
    Send(WM_CONTEXTMENU, {-1, -1});
    list_->SelectOnly(1);
    Send(WM_CONTEXTMENU, {-1, -1});
    EXPECT_EQ(TakeLog(), (Texts{L"a: event 16 at 2,1 keys 0", L"C: event 16 at 1,0 keys 0"}));
}

TEST_F(VList, InputOutsideTheMaskReachesNoRow) {
    Open(0);
    driver::ClickCell(frame_, kList, 1, 0);
    Send(WM_CONTEXTMENU, {-1, -1});
    list_->Send(WM_CHAR, VK_SPACE);
    EXPECT_EQ(list_->Selection(), 1);
    EXPECT_EQ(TakeLog(), Texts{});
}

TEST_F(VList, KeysGoToTheFirstSelectedRowAndScrollingToTheFirstRow) {
    Open(kSpaceAsClick);
    list_->Send(WM_KEYDOWN, VK_DELETE, 1);
    list_->Send(WM_CHAR, VK_SPACE);
    EXPECT_EQ(TakeLog(), Texts{});

    driver::SelectRows(frame_, kList, {1, 2});
    list_->Send(WM_KEYDOWN, VK_DELETE, 2);
    list_->Send(WM_KEYDOWN, VK_DELETE, 1);
    list_->Send(WM_CHAR, VK_SPACE);
    list_->Send(WM_VSCROLL, SB_PAGEDOWN);
    list_->Send(WM_MOUSEWHEEL, MAKEWPARAM(MK_LBUTTON, -WHEEL_DELTA));
    EXPECT_EQ(TakeLog(), (Texts{L"C: delete", L"C: event 2 at 1,0 keys 0", L"b: scroll 3", L"b: wheel 1 -120"}));

    driver::Press('A', VK_CONTROL);
    EXPECT_EQ(list_->GetSelectedItems(), (std::vector{0, 1, 2}));
}

TEST_F(VList, AnIconRequestAppendsAnImageAndAnswersTheCount) {
    Open(0);
    EXPECT_EQ(list_->Send(VListCtrl::kIconRequestMessage, 0, L"C:\\a.txt"), 0) << "there is no image list yet";

    ImageListXP images;
    images.CreateForLists();
    list_->SetImageList(images.Get());
    EXPECT_EQ(list_->Send(VListCtrl::kIconRequestMessage, 0, L"C:\\a.txt"), 1);
    EXPECT_EQ(list_->Send(VListCtrl::kIconRequestMessage, 0, L"C:\\Readme"), 2);
    EXPECT_EQ(list_->Send(VListCtrl::kIconRequestMessage), 2);
    list_.reset();
}

}  // namespace
