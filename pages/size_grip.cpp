#include "pages/size_grip.h"

#include <vsstyle.h>

#include "pages/visual_style.h"
#include "platform/ui/gdi.h"

namespace {

// One scheme's shadow colour is too dark for dots.
constexpr COLORREF kDarkShadow = 0x99A8AC;
constexpr COLORREF kSoftShadow = 0xA1B5B8;

// From the bottom right corner, and then the pixels of a dot from its place.
constexpr POINT kDots[] = {{-5, -13}, {-5, -9}, {-9, -9}, {-5, -5}, {-9, -5}, {-13, -5}};
constexpr POINT kShadowPixels[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
constexpr POINT kHighlightPixels[] = {{1, 2}, {2, 1}, {2, 2}};

Theme OpenTheme(HWND window) {
    return Theme(OpenThemeData(window, VSCLASS_STATUS));
}

void PaintDots(HDC dc, const RECT& area) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    for (const POINT& dot : kDots) {
        const auto paint = [&](const auto& pixels, COLORREF colour) {
            for (const POINT& pixel : pixels)
                SetPixel(dc, area.right + dot.x + pixel.x, area.bottom + dot.y + pixel.y, colour);
        };
        paint(kShadowPixels, shadow == kDarkShadow ? kSoftShadow : shadow);
        paint(kHighlightPixels, GetSysColor(COLOR_BTNHIGHLIGHT));
    }
}

}  // namespace

SizeGrip::SizeGrip() {
    OnMessage(WM_PAINT, &SizeGrip::OnPaint);
    OnMessage(WM_NCHITTEST, [] { return HTBOTTOMRIGHT; });
    // Left to the grip, the press would size the grip itself, which has no frame to size: it is the dialog's corner.
    OnMessage(WM_NCLBUTTONDOWN,
              [this](const ui::Message& message) { Parent().Send(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, message.lparam); });
}

void SizeGrip::Create(const ui::Window& dialog, int id) {
    Attach(ui::CreateControl(WC_STATICW, dialog.Handle(), id, WS_VISIBLE | WS_CLIPSIBLINGS, {}));
    InitTheme();
    MoveToCorner();
}

void SizeGrip::MoveToCorner() const {
    const RECT room = Parent().ClientRect();
    Move({room.right - size_.cx, room.bottom - size_.cy, room.right, room.bottom});
}

void SizeGrip::InitTheme() {
    const Theme theme = OpenTheme(Handle());
    SIZE part{};
    if (theme && SUCCEEDED(GetThemePartSize(theme.Get(), ui::ClientDc(Handle()).Get(), SP_GRIPPER, 0, nullptr, TS_TRUE,
                                            &part))) {
        size_ = {part.cx + 1, part.cy};
    }
}

void SizeGrip::OnPaint() const {
    const ui::PaintDc paint(Handle());
    const RECT area = ClientRect();
    FillRect(paint.Get(), &area, GetSysColorBrush(COLOR_BTNFACE));
    const Theme theme = OpenTheme(Handle());
    if (!theme || FAILED(DrawThemeBackground(theme.Get(), paint.Get(), SP_GRIPPER, 0, &area, nullptr)))
        PaintDots(paint.Get(), area);
}
