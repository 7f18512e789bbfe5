#include "pages/icon_static.h"

#include <versionhelpers.h>

#include <algorithm>

#include "platform/base/scope_exit.h"
#include "platform/ui/gdi.h"

namespace {

constexpr int kTextGap = 2;

COLORREF GetIconStaticScheme() {
    static const COLORREF background = IsWindowsVistaOrGreater() ? RGB(241, 245, 251) : GetSysColor(COLOR_BTNFACE);
    return background;
}

}  // namespace

IconStatic::IconStatic() {
    OnMessage(WM_PAINT, &IconStatic::OnPaint);
}

void IconStatic::SetIcon(std::wstring text, HICON icon, SIZE icon_size, int y_offset, int text_x, HFONT font) {
    text_ = std::move(text);
    icon_size_ = icon_size;
    y_offset_ = std::max(y_offset, 0);
    text_x_ = text_x >= 0 ? text_x : icon_size.cx + kTextGap;
    font_ = font;
    images_.Create(icon_size.cx, icon_size.cy, ILC_COLOR32 | ILC_MASK, 1, 0);
    images_.Add(icon);

    const RECT place = Rect();
    Parent().Invalidate(&place);
    Invalidate();
}

RECT IconStatic::IconRect() const {
    const LONG bottom = ClientRect().bottom;
    return {0, bottom - (icon_size_.cy - y_offset_), icon_size_.cx, bottom};
}

void IconStatic::OnPaint() const {
    const ui::PaintDc paint(Handle());
    const HDC dc = paint.Get();
    const base::ScopeExit restore([dc, saved = SaveDC(dc)] { RestoreDC(dc, saved); });
    const RECT client = ClientRect();
    const RECT icon = IconRect();

    FillRect(dc, &client, ui::Brush(CreateSolidBrush(GetIconStaticScheme())).Get());
    if (images_.Count() > 0) images_.Draw(0, dc, icon.left, icon.top);

    const int length = static_cast<int>(text_.size());
    const ui::Selection own_font(dc, Font());
    SIZE extent{};
    GetTextExtentPoint32W(dc, text_.c_str(), length, &extent);

    const ui::Selection given_font(dc, font_);
    SetTextAlign(dc, TA_BOTTOM);
    SetBkMode(dc, TRANSPARENT);
    const int bottom = client.bottom - std::max((ui::Height(icon) - static_cast<int>(extent.cy)) / 2, 0);
    ExtTextOutW(dc, text_x_, bottom, ETO_CLIPPED, &client, text_.c_str(), length, nullptr);
}
