// Owners of drawing objects and device contexts.
#pragma once

#include <windows.h>

#include "platform/base/handle.h"

namespace ui {

using Icon = base::Unique<HICON, DestroyIcon>;
using Bitmap = base::Unique<HBITMAP, DeleteObject>;
using Font = base::Unique<HFONT, DeleteObject>;
using Pen = base::Unique<HPEN, DeleteObject>;
using Brush = base::Unique<HBRUSH, DeleteObject>;
using MemoryDc = base::Unique<HDC, DeleteDC>;

// The device context of a window's client area, or of the screen.
class ClientDc {
public:
    explicit ClientDc(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
    ClientDc(const ClientDc&) = delete;
    ClientDc& operator=(const ClientDc&) = delete;
    ~ClientDc() { ReleaseDC(window_, dc_); }

    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// The device context for answering WM_PAINT.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window) { BeginPaint(window, &paint_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    ~PaintDc() { EndPaint(window_, &paint_); }

    HDC Get() const { return paint_.hdc; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

// Keeps a font, pen, brush or bitmap selected for a scope. A null object changes nothing.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() {
        if (previous_) SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace ui
