#pragma once

#include "platform/base/handle.h"
#include "platform/ui/window.h"

// A window without a frame or a template, to which a test adds the controls that it needs.
class BareWindow : public ui::Window {
public:
    BareWindow(int width, int height)
        : owner_(CreateWindowW(WC_DIALOG, L"", WS_POPUP, 30, 50, width, height, nullptr, nullptr, nullptr, nullptr)) {
        Attach(owner_.Get());
    }

    ui::Window Add(int id, const RECT& rect = {0, 0, 100, 20}, const wchar_t* window_class = L"Button") const {
        return ui::Window(CreateWindowW(window_class, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect.left, rect.top,
                                        ui::Width(rect), ui::Height(rect), Handle(),
                                        reinterpret_cast<HMENU>(INT_PTR{id}), nullptr, nullptr));
    }

    ui::Window AddRichEdit(int id) const {
        LoadLibraryW(L"riched20.dll");
        return Add(id, {0, 0, 200, 20}, L"RichEdit20W");
    }

private:
    base::Unique<HWND, DestroyWindow> owner_;
};
