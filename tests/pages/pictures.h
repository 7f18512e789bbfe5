// Plain icons for tests, and what icons look like when they are drawn.
#pragma once

#include <vector>

#include "platform/ui/gdi.h"

// A true-colour bitmap to draw into, white at first.
class Canvas {
public:
    explicit Canvas(int edge) : edge_(edge) { PatBlt(Dc(), 0, 0, edge, edge, WHITENESS); }

    HDC Dc() const { return dc_.Get(); }
    COLORREF At(int x, int y) const { return GetPixel(Dc(), x, y); }

    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> pixels;
        for (int i = 0; i < edge_ * edge_; ++i) pixels.push_back(At(i % edge_, i / edge_));
        return pixels;
    }

private:
    int edge_;
    ui::MemoryDc dc_{CreateCompatibleDC(nullptr)};
    ui::Bitmap bitmap_{CreateBitmap(edge_, edge_, 1, 32, nullptr)};
    ui::Selection selection_{Dc(), bitmap_.Get()};
};

inline constexpr int kIconEdge = 16;
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// An icon without an alpha channel: its first rows have the colour, and its mask hides the rest.
inline ui::Icon SolidIcon(COLORREF color, int rows = kIconEdge) {
    std::vector<DWORD> colors(kIconEdge * rows, RGB(GetBValue(color), GetGValue(color), GetRValue(color)));
    colors.resize(kIconEdge * kIconEdge);
    std::vector<WORD> mask(rows);
    mask.resize(kIconEdge, 0xFFFF);
    return ui::Icon(CreateIcon(nullptr, kIconEdge, kIconEdge, 1, 32, reinterpret_cast<BYTE*>(mask.data()),
                               reinterpret_cast<BYTE*>(colors.data())));
}

// The icon drawn on white, row by row.
inline std::vector<COLORREF> Picture(const ui::Icon& icon) {
    const Canvas canvas(kIconEdge);
    DrawIconEx(canvas.Dc(), 0, 0, icon.Get(), kIconEdge, kIconEdge, 0, nullptr, DI_NORMAL);
    return canvas.Pixels();
}

inline COLORREF FirstColor(const ui::Icon& icon) {
    return Picture(icon).front();
}
