/*
 * Keeps a tab control in step with its two pages, whose windows all exist from Create on. The
 * current index counts pages, not visible tabs, so it keeps its meaning when a tab is left out.
 */
#include "convert/tab_set.h"

void TabSet::Create(const ui::Window& parent) {
    control_ = parent.Item<ui::TabControl>(control_id_);
    images_.CreateForLists();
    control_.SetImageList(images_.Get());
    for (const Tab& tab : tabs_) {
        images_.AddStateIcon(tab.image);
        tab.page->Create(parent.Handle());
    }
}

void TabSet::Offer(bool first, bool second) {
    tabs_[0].offered = first;
    tabs_[1].offered = second;
    if (first != second) current_ = first ? 0 : 1;

    control_.Clear();
    for (size_t index = 0; index < tabs_.size(); ++index) {
        const Tab& tab = tabs_[index];
        if (!tab.offered) continue;
        // Images are used only if both were added; otherwise an index could name the wrong one.
        const int image = images_.Count() == std::ssize(tabs_) ? static_cast<int>(index) : ui::kNoImage;
        const int position = control_.Add(Translate(tab.title), image);
        if (index == current_) control_.Select(position);
        control_.PlacePage(*tab.page);
    }
    control_.Show(first || second);
    ShowCurrentPage();
}

void TabSet::OnTabChange() {
    // A lone tab has position 0 even when it belongs to page 1, so its position is not taken.
    if (control_.Count() == std::ssize(tabs_)) current_ = control_.Selection();
    ShowCurrentPage();
}

void TabSet::ShowCurrentPage() const {
    tabs_[1 - current_].page->Show(false);
    tabs_[current_].page->Show(tabs_[current_].offered);
}
