#pragma once

#include <array>

#include "common/state_icons.h"
#include "common/texts.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tab_control.h"

// A tab control with two pages, either of which may be left out.
class TabSet {
public:
    struct Tab {
        ui::Dialog* page;
        TextId title;
        const wchar_t* image;
        bool offered = false;
    };

    TabSet(int control_id, const Tab& first, const Tab& second) : control_id_(control_id), tabs_{first, second} {}

    // Makes the pages' windows, as children of `parent` beside the tab control.
    void Create(const ui::Window& parent);

    // The page in view stays in view if it is still offered. Without a tab the control is hidden.
    void Offer(bool first, bool second);
    void OnTabChange();

    // 0 or 1.
    size_t Current() const { return current_; }

private:
    void ShowCurrentPage() const;

    int control_id_;
    std::array<Tab, 2> tabs_;
    size_t current_ = 0;
    ui::TabControl control_;
    ImageListXP images_;
};
