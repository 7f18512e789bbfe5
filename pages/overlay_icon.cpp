#include "pages/overlay_icon.h"

#include <ole2.h>
// GDI+ needs the types of OLE before it.
#include <gdiplus.h>

#include <vector>

#include "platform/base/scope_exit.h"

namespace {

constexpr WORD kTrueColorDepth = 32;
constexpr DWORD kAlphaBits = 0xFF000000;

using Pixels = std::vector<DWORD>;

// Row by row from the top; empty when the bitmap cannot be read.
Pixels ReadPixels(HBITMAP bitmap, SIZE size) {
    BITMAPINFO format{{sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, kTrueColorDepth, BI_RGB}};
    Pixels pixels(static_cast<size_t>(size.cx) * size.cy);
    const int rows = GetDIBits(ui::ClientDc().Get(), bitmap, 0, size.cy, pixels.data(), &format, DIB_RGB_COLORS);
    return rows == size.cy ? pixels : Pixels();
}

// An image without an alpha channel says by its mask alone what is opaque, and GDI+ knows nothing of masks.
Pixels ReadWithAlpha(HIMAGELIST list, int image, SIZE size) {
    const ui::Icon icon(ImageList_GetIcon(list, image, ILD_NORMAL));
    ICONINFO parts{};
    if (!icon || !GetIconInfo(icon.Get(), &parts)) return {};
    const ui::Bitmap color_bitmap(parts.hbmColor);
    const ui::Bitmap mask_bitmap(parts.hbmMask);

    Pixels colors = ReadPixels(color_bitmap.Get(), size);
    const Pixels mask = ReadPixels(mask_bitmap.Get(), size);
    if (mask.size() != colors.size()) return {};
    for (size_t i = 0; i < colors.size(); ++i) {
        if (!(colors[i] & kAlphaBits) && !(mask[i] & ~kAlphaBits)) colors[i] |= kAlphaBits;
    }
    return colors;
}

Gdiplus::Bitmap BitmapOver(Pixels& pixels, SIZE size) {
    return Gdiplus::Bitmap(size.cx, size.cy, size.cx * sizeof(DWORD), PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(pixels.data()));
}

bool IsTrueColor(HIMAGELIST list, int image) {
    IMAGEINFO info{};
    BITMAP bitmap{};
    return ImageList_GetImageInfo(list, image, &info) && GetObjectW(info.hbmImage, sizeof bitmap, &bitmap) &&
           bitmap.bmBitsPixel == kTrueColorDepth;
}

ui::Icon Blend(HIMAGELIST list, int base_image, int overlay_image) {
    int width = 0;
    int height = 0;
    if (!ImageList_GetIconSize(list, &width, &height)) return {};
    Pixels base_pixels = ReadWithAlpha(list, base_image, {width, height});
    Pixels overlay_pixels = ReadWithAlpha(list, overlay_image, {width, height});
    if (base_pixels.empty() || overlay_pixels.empty()) return {};

    const Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return {};
    const base::ScopeExit shut_down([token] { Gdiplus::GdiplusShutdown(token); });

    Gdiplus::Bitmap canvas = BitmapOver(base_pixels, {width, height});
    Gdiplus::Bitmap overlay = BitmapOver(overlay_pixels, {width, height});
    if (Gdiplus::Graphics(&canvas).DrawImage(&overlay, 0, 0, width, height) != Gdiplus::Ok) return {};
    ui::Icon icon;
    canvas.GetHICON(icon.Put());
    return icon;
}

ui::Icon Merge(HIMAGELIST list, int base_image, int overlay_image) {
    const base::Unique<HIMAGELIST, ImageList_Destroy> merged(
        ImageList_Merge(list, base_image, list, overlay_image, 0, 0));
    return ui::Icon(merged ? ImageList_GetIcon(merged.Get(), 0, ILD_NORMAL) : nullptr);
}

}  // namespace

CIcon::CIcon(HIMAGELIST list, int base_image, int overlay_image) {
    if (IsTrueColor(list, base_image)) Reset(Blend(list, base_image, overlay_image).Detach());
    if (!*this) Reset(Merge(list, base_image, overlay_image).Detach());
}
